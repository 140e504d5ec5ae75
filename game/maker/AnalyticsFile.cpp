/*
 * Keeps a log file made of whole lines by opening, rotating, writing and, where needed, cutting it
 * back through one file descriptor. Append drives it all: it opens the file if none is open, lets
 * RotateBefore make room, then has WriteWhole write the line. The helpers report failure by
 * returning false with a text in `problem`, which Append passes to Fail. `_size` mirrors the
 * file's length without asking the system again, so each step that changes the file has to keep it
 * right.
 */
#include "game/maker/AnalyticsFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Brackenfly::Scripts {

namespace {
constexpr mode_t OWNER_ONLY = 0600;
constexpr std::size_t TAIL_CHUNK = 4096;

std::string SystemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}
} // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path path, std::uintmax_t rotateBytes)
    : _path(std::move(path)), _rotateBytes(rotateBytes)
{
}

AnalyticsFile::~AnalyticsFile()
{
    Close();
}

std::filesystem::path AnalyticsFile::OldPath(const std::filesystem::path& path)
{
    return std::filesystem::path(path.string() + ".1");
}

bool AnalyticsFile::Append(std::string_view line)
{
    std::string problem;
    if (_fd < 0 && !Open(problem)) {
        Fail(problem);
        return false;
    }
    // The extra byte is the newline added below, so the limit counts what really lands in the
    // file.
    if (!RotateBefore(line.size() + 1, problem)) {
        Fail(problem);
        return false;
    }
    std::string bytes(line);
    bytes += '\n';
    if (!WriteWhole(bytes, problem)) {
        Fail(problem);
        return false;
    }
    // Moved on only after a whole line is written; until then `_size` is the length WriteWhole
    // cuts back to.
    _size += bytes.size();
    _failing = false;
    return true;
}

bool AnalyticsFile::Open(std::string& problem)
{
    // Reading is needed as well as writing because CutTornTail looks through the same descriptor.
    // O_APPEND puts each write at the current end, so no seek is needed after a truncation.
    _fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, OWNER_ONLY);
    if (_fd < 0) {
        problem = SystemError("open");
        return false;
    }
    struct stat status = {};
    if (::fstat(_fd, &status) != 0) {
        problem = SystemError("stat");
        // A closed descriptor makes the next Append try the whole opening again.
        Close();
        return false;
    }
    // A file left by an older build may be readable by others; what it holds is the player's.
    if (S_ISREG(status.st_mode) && (status.st_mode & 0777) != OWNER_ONLY)
        ::fchmod(_fd, OWNER_ONLY);
    _size = static_cast<std::uintmax_t>(status.st_size);
    if (!CutTornTail(problem)) {
        Close();
        return false;
    }
    return true;
}

// A line cut short by a kill or a full disk is not JSON; the lines before it are kept.
bool AnalyticsFile::CutTornTail(std::string& problem)
{
    std::uintmax_t end = _size;
    std::vector<char> chunk(TAIL_CHUNK);
    while (end > 0) {
        // Searches backwards in chunks for the last newline. With 5000 bytes the first read starts
        // at 904; a newline at chunk index 95 gives an end of 904 + 96 = 1000, and the 4000 bytes
        // after it are cut. Without any newline `end` reaches 0 and the file is emptied.
        const std::size_t bytes = static_cast<std::size_t>(std::min<std::uintmax_t>(end, TAIL_CHUNK));
        const off_t from = static_cast<off_t>(end - bytes);
        if (::pread(_fd, chunk.data(), bytes, from) != static_cast<ssize_t>(bytes)) {
            problem = SystemError("read");
            return false;
        }
        // A read shorter than the chunk fills only its front, so the reverse search skips the
        // unused back part, which may hold bytes of the previous read.
        const auto last =
            std::find(chunk.rbegin() + static_cast<std::ptrdiff_t>(TAIL_CHUNK - bytes), chunk.rend(), '\n');
        if (last != chunk.rend()) {
            end = static_cast<std::uintmax_t>(from) + static_cast<std::uintmax_t>(chunk.rend() - last);
            break;
        }
        end = static_cast<std::uintmax_t>(from);
    }
    if (end == _size)
        return true;
    if (::ftruncate(_fd, static_cast<off_t>(end)) != 0) {
        problem = SystemError("cut a torn line");
        return false;
    }
    engine::Log::Info("Analytics backend: cut a torn last line of {} bytes from {}", _size - end,
                      engine::Log::Printable(_path.string()));
    _size = end;
    return true;
}

bool AnalyticsFile::RotateBefore(std::size_t lineBytes, std::string& problem)
{
    // A line that fills the file exactly still fits. An empty file is never rotated, so a line
    // longer than the limit is written on its own instead of rotating for ever.
    if (_size == 0 || _size + lineBytes <= _rotateBytes)
        return true;
    // An open descriptor would follow the renamed file, so it is closed first and Open then
    // creates a new one under the old name.
    Close();
    std::error_code error;
    std::filesystem::rename(_path, OldPath(_path), error);
    if (error) {
        problem = "rotate: " + error.message();
        return false;
    }
    return Open(problem);
}

bool AnalyticsFile::WriteWhole(std::string_view bytes, std::string& problem)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(_fd, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            problem = result < 0 ? SystemError("write") : "write: nothing written";
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    if (written == bytes.size())
        return true;
    // Take back the part that did land; when even that fails, the next open cuts it.
    if (written > 0 && ::ftruncate(_fd, static_cast<off_t>(_size)) != 0)
        Close();
    return false;
}

void AnalyticsFile::Close()
{
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
}

void AnalyticsFile::Fail(const std::string& problem)
{
    if (!_failing)
        engine::Log::Warning("Analytics backend: cannot write {} ({}); its lines are dropped until a write succeeds",
                             engine::Log::Printable(_path.string()), problem);
    _failing = true;
}

} // namespace Brackenfly::Scripts
