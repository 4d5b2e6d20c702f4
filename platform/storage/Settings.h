#pragma once
#include <memory>
#include <string>

// The settings store: ints, floats and texts by key. Reading a key as another type than it was
// written gives the default. Backed by SQLite (WAL journal) in the persistent data folder, or by
// memory in tests. Every write is committed before it returns, so it survives a crash of the game.
class Settings {
public:
    // Opens (or creates) the store at `databasePath`. A corrupted or unreadable file is moved aside
    // (never deleted) with an error in the log, and the store starts empty. False only when not
    // even a fresh file can be made; the store then runs in memory.
    static bool Open(const std::string& databasePath);
    static void UseMemory();  // a fresh, empty in-memory store
    static void Close();      // back to an empty in-memory store
    static bool IsPersistent();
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
    // Writes are committed as they happen; kept for callers that want to say "now".
    static void Save() {}
};
