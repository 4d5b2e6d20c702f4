#pragma once
#include <string>

// A file layer under the settings store that fails on demand, so tests can show what the store
// does on a full disk, a read-only folder or a lock held by another program. Nothing changes
// until a test calls Set: the store then opens its files through this layer, which passes every
// call to the system's own layer unless a fault is switched on.
class SettingsFaults {
public:
    enum class Fault {
        None,
        DiskFull,  // every write fails as on a full disk
        ReadOnly,  // files open read-only and new files cannot be made, as in a read-only folder
    };
    static void Set(Fault fault);
    static Fault Current();

    // Another connection takes the store's write lock and keeps it until ReleaseLock, as another
    // program with the file open in a transaction would.
    static bool HoldLock(const std::string& databasePath);
    static void ReleaseLock();

    // The name of the layer for sqlite3_open_v2, or nullptr while no test asked for it.
    static const char* VfsName();
};
