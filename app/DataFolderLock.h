#pragma once

#include <filesystem>
#include <string>

namespace app {

// One copy of the game to a data folder: an exclusive lock on <data dir>/lock, held until this is destroyed (or
// the process ends, however it ends). Copies on different folders (--data-dir) do not meet.
class DataFolderLock
{
public:
    static constexpr const char* FILE_NAME = "lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False with a one-line reason when another copy holds the folder. A folder where no lock can be taken at all
    // (read-only, no locking) is let through with a Warning: the store then says what it can keep.
    bool Take(const std::filesystem::path& dataDir, std::string& error);
    // Why no lock is held though Take let the run through; empty when it holds one.
    const std::string& Warning() const { return _warning; }

private:
    // Unused in the browser, where a page owns its storage.
    [[maybe_unused]] int _fd = -1;
    std::string _warning;
};

} // namespace app
