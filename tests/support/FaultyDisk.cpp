/*
 * Wraps SQLite's default VFS in one that can refuse work on demand. The constructor registers the
 * wrapper as the default, FaultyOpen opens the real file behind a record of its own, and the
 * method table checks the codes in the shared disk state before passing reads, writes and the like
 * on to the real file. The Fail methods only set those codes, so a change takes effect at the next
 * call, on files already open too. The destructor clears the codes and makes the real VFS the
 * default again.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testing_support {

namespace {

struct DiskState
{
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // A connection opened on this disk may outlive it: its files keep reaching the real VFS.
    bool active = false;
    int writeCode = SQLITE_OK;
    int readCode = SQLITE_OK;
    int shmCode = SQLITE_OK;
    int refusedWrites = 0;
};
// SQLite calls plain function pointers, which can carry no object, so the state is global. Being
// static, the VFS record also stays valid for a connection that outlives its FaultyDisk.
DiskState disk;

// Our file record, with the real VFS's file right after it.
struct FaultyFile
{
    // Must stay first: SQLite holds a pointer to this member, and Real casts it back to the whole
    // record.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

// Counts refused syncs and truncates as well as writes.
int RefuseWrite()
{
    ++disk.refusedWrites;
    return disk.writeCode;
}

// Version 3 of the table includes the shared memory calls and the two memory-mapping calls at its
// end.
const sqlite3_io_methods FAULTY_METHODS = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return disk.readCode != SQLITE_OK ? disk.readCode : Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
    },
    [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        return disk.writeCode != SQLITE_OK ? RefuseWrite() : Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
        return disk.writeCode != SQLITE_OK ? RefuseWrite() : Real(f)->pMethods->xTruncate(Real(f), size);
    },
    [](sqlite3_file* f, int flags) {
        return disk.writeCode != SQLITE_OK ? RefuseWrite() : Real(f)->pMethods->xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
    [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
    [](sqlite3_file* f, int* reserved) { return Real(f)->pMethods->xCheckReservedLock(Real(f), reserved); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** memory) {
        return disk.shmCode != SQLITE_OK ? disk.shmCode
                                         : Real(f)->pMethods->xShmMap(Real(f), region, size, extend, memory);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    // No memory-mapped reads: every read goes through xRead, where it can fail.
    [](sqlite3_file*, sqlite3_int64, int, void** memory) {
        *memory = nullptr;
        // OK with a null pointer means no mapping is on offer, and SQLite falls back to xRead.
        return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

int FaultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // The real file's record lies in the tail of the block SQLite allocated, for which szOsFile
    // below makes room.
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->base.pMethods = nullptr;
    const int code = disk.real->xOpen(disk.real, name, faulty->real, flags, outFlags);
    // SQLite may call xClose on a file whose methods are set even after a failed open, so ours are
    // set just when the real VFS set its own.
    if (faulty->real->pMethods)
        faulty->base.pMethods = &FAULTY_METHODS;
    return code;
}

} // namespace

FaultyDisk::FaultyDisk()
{
    if (disk.active)
        throw std::logic_error("one FaultyDisk at a time");
    // Looked up once, then kept for later disks and for files still open from an earlier one.
    if (!disk.real)
        disk.real = sqlite3_vfs_find(nullptr);
    disk.active = true;
    disk.writeCode = SQLITE_OK;
    disk.readCode = SQLITE_OK;
    disk.shmCode = SQLITE_OK;
    disk.refusedWrites = 0;
    // Copying first keeps the fields not replaced below, such as the longest path length.
    disk.vfs = *disk.real;
    disk.vfs.zName = "faulty-disk";
    disk.vfs.pNext = nullptr;
    disk.vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + disk.real->szOsFile;
    disk.vfs.xOpen = FaultyOpen;
    // The real VFS's own calls still take the real VFS.
    disk.vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return disk.real->xDelete(disk.real, name, sync); };
    disk.vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
        return disk.real->xAccess(disk.real, name, flags, result);
    };
    disk.vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return disk.real->xFullPathname(disk.real, name, size, out);
    };
    disk.vfs.xDlOpen = nullptr;
    disk.vfs.xDlError = nullptr;
    disk.vfs.xDlSym = nullptr;
    disk.vfs.xDlClose = nullptr;
    disk.vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return disk.real->xRandomness(disk.real, n, out); };
    disk.vfs.xSleep = [](sqlite3_vfs*, int micro) { return disk.real->xSleep(disk.real, micro); };
    disk.vfs.xCurrentTime = [](sqlite3_vfs*, double* now) { return disk.real->xCurrentTime(disk.real, now); };
    disk.vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return disk.real->xGetLastError(disk.real, n, out); };
    disk.vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
        return disk.real->xCurrentTimeInt64(disk.real, now);
    };
    disk.vfs.xSetSystemCall = nullptr;
    disk.vfs.xGetSystemCall = nullptr;
    disk.vfs.xNextSystemCall = nullptr;
    // Version 2 ends at xCurrentTimeInt64, so SQLite does not look for the system call methods,
    // which are null here.
    disk.vfs.iVersion = 2;
    sqlite3_vfs_register(&disk.vfs, 1);
}

FaultyDisk::~FaultyDisk()
{
    sqlite3_vfs_unregister(&disk.vfs);
    sqlite3_vfs_register(disk.real, 1);
    // A connection still open from here on has its calls passed through again.
    disk.writeCode = SQLITE_OK;
    disk.readCode = SQLITE_OK;
    disk.shmCode = SQLITE_OK;
    disk.active = false;
}

void FaultyDisk::FailWrites(int code)
{
    disk.writeCode = code;
}

void FaultyDisk::FailReads(int code)
{
    disk.readCode = code;
}

void FaultyDisk::FailSharedMemory(int code)
{
    disk.shmCode = code;
}

int FaultyDisk::RefusedWrites() const
{
    return disk.refusedWrites;
}

} // namespace testing_support
