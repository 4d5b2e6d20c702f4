/*
 * Puts a thin SQLite VFS in front of the system's default one, so that chosen file operations fail
 * while the rest go straight through. Set registers the layer on first use and stores the fault.
 * From then on a file opened through the layer is a FaultFile that answers by way of kMethods, and
 * the calls that can fail read the fault at the moment they run, so it can be switched while files
 * are open. HoldLock and ReleaseLock work apart from this, with a second connection on the default
 * VFS that occupies the write lock.
 */
#include "platform/storage/SettingsFaults.h"

#include <sqlite3.h>

#include <atomic>

namespace {

constexpr const char* kName = "turf-faults";

// Atomic, so that a test can switch the fault while SQLite does file work on another thread.
std::atomic<SettingsFaults::Fault> g_fault{SettingsFaults::Fault::None};
// SQLite keeps a pointer to this struct once it is registered, so it must live as long as the
// program does.
sqlite3_vfs g_vfs;
bool g_installed = false;
sqlite3* g_lockHolder = nullptr;

// The wrapped system layer. Valid only after Install has filled pAppData.
sqlite3_vfs* Real() {
    return static_cast<sqlite3_vfs*>(g_vfs.pAppData);
}

// Our file: the system layer's file follows right after it in the same allocation.
struct FaultFile {
    // Must stay the first member: SQLite only knows a pointer to this base, and RealOf casts it
    // back to the whole FaultFile.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* RealOf(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real();
}

int Close(sqlite3_file* f) {
    sqlite3_file* r = RealOf(f);
    // Without a method table the system file was never opened, and there is nothing to close.
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return RealOf(f)->pMethods->xRead(RealOf(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    switch (g_fault.load()) {
        // The faults return before the system file is touched, so its content stays as it was.
        // DiskFull stops only this call; Truncate and Sync still go through.
        case SettingsFaults::Fault::DiskFull:
            return SQLITE_FULL;
        case SettingsFaults::Fault::ReadOnly:
            return SQLITE_READONLY;
        default:
            return RealOf(f)->pMethods->xWrite(RealOf(f), buf, n, at);
    }
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g_fault.load() == SettingsFaults::Fault::ReadOnly) return SQLITE_READONLY;
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xLock(RealOf(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealOf(f)->pMethods->xSectorSize(RealOf(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    RealOf(f)->pMethods->xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return RealOf(f)->pMethods->xFetch(RealOf(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return RealOf(f)->pMethods->xUnfetch(RealOf(f), at, p);
}

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory calls, which WAL needs, and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    // SQLite calls xClose after a failed open if pMethods is set. Clearing both tables first means
    // that an early return leaves nothing to close.
    ff->base.pMethods = nullptr;
    ff->real()->pMethods = nullptr;
    if (g_fault.load() == SettingsFaults::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        int exists = 0;
        // A temporary file has no name, so exists stays 0 and the open is refused like that of a
        // new file.
        if (name) Real()->xAccess(Real(), name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) return SQLITE_CANTOPEN;
        // Only the access bits change; the bits that give the file type are kept. The system layer
        // reports the access it really gave through outFlags, which is how SQLite learns that the
        // file is read-only.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = Real()->xOpen(Real(), name, ff->real(), flags, outFlags);
    // Follows the system file's table rather than rc: if the system layer set one despite an
    // error, Close has to reach it.
    if (ff->real()->pMethods) ff->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (g_fault.load() == SettingsFaults::Fault::ReadOnly) return SQLITE_IOERR_DELETE;
    return Real()->xDelete(Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = Real()->xAccess(Real(), name, flags, out);
    // Only the question whether the file can be written is answered with no. Existence checks keep
    // their true answer.
    if (flags == SQLITE_ACCESS_READWRITE && g_fault.load() == SettingsFaults::Fault::ReadOnly) *out = 0;
    return rc;
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Real()->xFullPathname(Real(), name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return Real()->xDlOpen(Real(), name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    Real()->xDlError(Real(), n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return Real()->xDlSym(Real(), h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
    Real()->xDlClose(Real(), h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return Real()->xRandomness(Real(), n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return Real()->xSleep(Real(), us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return Real()->xGetLastError(Real(), n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return Real()->xCurrentTimeInt64(Real(), out);
}

// Must run once only: a second run would clear g_vfs while SQLite has it in its list.
void Install() {
    if (g_installed) return;
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file, which gives FaultFile::real() its room
    // behind our own part.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    g_vfs.mxPathname = real->mxPathname;
    g_vfs.zName = kName;
    g_vfs.pAppData = real;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps the system layer as the default, so connections that name no VFS, such as the
    // one in HoldLock, never meet the faults.
    sqlite3_vfs_register(&g_vfs, 0);
    g_installed = true;
}

}  // namespace

// Set(Fault::None) installs the layer as well, and it stays installed. A file opened during
// ReadOnly remains read-only in the system layer after the fault is cleared, until it is opened
// again.
void SettingsFaults::Set(Fault fault) {
    Install();
    g_fault = fault;
}

SettingsFaults::Fault SettingsFaults::Current() {
    return g_fault.load();
}

const char* SettingsFaults::VfsName() {
    return g_installed ? kName : nullptr;
}

// Lets go of an earlier lock first, so at most one is held. Without SQLITE_OPEN_CREATE a missing
// database makes this fail instead of creating one.
bool SettingsFaults::HoldLock(const std::string& databasePath) {
    ReleaseLock();
    if (sqlite3_open_v2(databasePath.c_str(), &g_lockHolder, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it still has to be
        // closed.
        ReleaseLock();
        return false;
    }
    // IMMEDIATE takes the write lock now, where a plain BEGIN would wait for the first write.
    if (sqlite3_exec(g_lockHolder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ReleaseLock();
        return false;
    }
    return true;
}

void SettingsFaults::ReleaseLock() {
    if (!g_lockHolder) return;
    // Also reached when no transaction was begun; the error this gives is ignored.
    sqlite3_exec(g_lockHolder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(g_lockHolder);
    g_lockHolder = nullptr;
}
