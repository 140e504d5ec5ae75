#pragma once

namespace testing_support {

// Puts a disk that fails under SQLite: while one lives it is the default VFS, and each file read or write (and
// sync, truncate) answers the code it was told, e.g. SQLITE_FULL or SQLITE_IOERR_READ; SQLITE_OK lets them through.
class FaultyDisk
{
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void FailWrites(int code);
    void FailReads(int code);
    // The write-ahead log's index (the -shm file), which a full disk cannot grow.
    void FailSharedMemory(int code);
    // Writes the disk refused since it was made.
    int RefusedWrites() const;
};

} // namespace testing_support
