#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace app {

DataFolderLock::~DataFolderLock()
{
#ifndef __EMSCRIPTEN__
    if (_fd >= 0)
        ::close(_fd);
#endif
}

bool DataFolderLock::Take(const std::filesystem::path& dataDir, std::string& error)
{
#ifdef __EMSCRIPTEN__
    // A page owns its storage; there is no second process to keep out.
    (void)dataDir;
    (void)error;
    return true;
#else
    const std::filesystem::path file = dataDir / FILE_NAME;
    // Close-on-exec: a program the game starts must not keep the folder locked after the game has gone.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        _warning = "cannot lock the data folder " + dataDir.string() + ": " + file.string() + " (" +
                   std::strerror(errno) + ")";
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        _fd = fd;
        return true;
    }
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) {
        error = "another copy of Tobble Rush is running on the data folder " + dataDir.string() +
                "; close it first (or give this one its own --data-dir)";
        return false;
    }
    _warning = "cannot lock the data folder " + dataDir.string() + " (" + std::strerror(reason) + ")";
    return true;
#endif
}

} // namespace app
