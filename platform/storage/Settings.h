#pragma once
#include <cstddef>
#include <memory>
#include <string>

// The settings store: ints, floats and texts by key. Reading a key as another type than it was
// written gives the default. Backed by SQLite (WAL journal) in the persistent data folder, or by
// memory in tests. Every write is committed before it returns, so it survives a crash of the game.
//
// A saved game is never thrown away for a reason that is not the file's own fault: only a file
// SQLite itself finds damaged (or not a database at all) is moved aside, under a name no earlier
// backup uses. A store whose table has another shape is moved aside too, after the values this
// game can read from it are copied into the fresh one. A full disk, a read-only folder, a lock held
// by another program or a permission error leave the file as it is: the saved values are still
// read (read-only when that is all the file allows), the problem is reported once, and changes
// are kept in memory and written as soon as the file takes them again.
class Settings {
public:
    // Opens (or creates) the store at `databasePath`. True when changes can be written to the file
    // now; false when the store runs read-only or in memory for the moment (it keeps trying).
    static bool Open(const std::string& databasePath);
    static void UseMemory();     // a fresh, empty in-memory store
    static void Close();         // writes what it still can, then back to an empty in-memory store
    static bool IsPersistent();  // backed by a file that takes writes right now
    static bool IsReadOnly();    // backed by a file that is read but not written for the moment
    static const std::string& Path();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Changes not yet in the file (a full disk, a lock, a read-only folder).
    static size_t PendingCount();
    // Tries to write the pending changes now; true when none is left.
    static bool Flush();
    // Writes are committed as they happen; this retries what could not be written yet.
    static void Save() { Flush(); }
};
