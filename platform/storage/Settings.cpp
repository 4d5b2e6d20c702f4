#include "platform/storage/Settings.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <variant>

#include "platform/log/Log.h"

namespace {

using Value = std::variant<int, float, std::string>;
enum Kind { KindInt = 0, KindFloat = 1, KindText = 2 };

struct Store {
    std::unordered_map<std::string, Value> cache;  // mirror of the table; reads never touch disk
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string path;

    ~Store() { CloseDb(); }

    void CloseDb() {
        if (upsert) sqlite3_finalize(upsert);
        if (erase) sqlite3_finalize(erase);
        if (db) sqlite3_close(db);
        upsert = erase = nullptr;
        db = nullptr;
    }
};

Store& S() {
    static Store s;
    return s;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("Settings: ") + sql + " failed: " + (err ? err : sqlite3_errstr(rc)));
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the file and loads every row; false when the file is not a healthy store.
bool TryOpen(Store& s, const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error("Settings: cannot open " + path + ": " + (s.db ? sqlite3_errmsg(s.db) : "out of memory"));
        s.CloseDb();
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    // quick_check reads every page: it is what tells a damaged file from a healthy one.
    sqlite3_stmt* check = nullptr;
    bool healthy = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                   sqlite3_step(check) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy || !Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=NORMAL") ||
        !Exec(s.db,
              "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
        Log::Error("Settings: " + path + " is not a readable settings store");
        s.CloseDb();
        return false;
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM settings", -1, &q, nullptr) != SQLITE_OK) {
        s.CloseDb();
        return false;
    }
    s.cache.clear();
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        switch (sqlite3_column_int(q, 1)) {
            case KindInt: s.cache[key] = sqlite3_column_int(q, 2); break;
            case KindFloat: s.cache[key] = static_cast<float>(sqlite3_column_double(q, 2)); break;
            case KindText: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
                s.cache[key] = std::string(t ? t : "");
                break;
            }
            default: Log::Warning("Settings: skipping key of unknown kind: " + key);
        }
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) {
        s.cache.clear();
        s.CloseDb();
        return false;
    }
    sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                       &s.upsert, nullptr);
    sqlite3_prepare_v2(s.db, "DELETE FROM settings WHERE key = ?1", -1, &s.erase, nullptr);
    s.path = path;
    return s.upsert && s.erase;
}

void MoveAside(const std::string& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string base = path + ".corrupt-" + stamp;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string from = path + suffix;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, base + suffix, ec);
        if (ec) Log::Error("Settings: could not move " + from + " aside: " + ec.message());
    }
    Log::Error("Settings: the damaged store was moved to " + base + "; starting with empty settings");
}

void Write(const std::string& key, const Value& v) {
    auto& s = S();
    s.cache[key] = v;
    if (!s.db) return;
    sqlite3_reset(s.upsert);
    sqlite3_bind_text(s.upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(s.upsert, 2, KindInt);
        sqlite3_bind_int(s.upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(s.upsert, 2, KindFloat);
        sqlite3_bind_double(s.upsert, 3, *f);
    } else {
        auto& t = std::get<std::string>(v);
        sqlite3_bind_int(s.upsert, 2, KindText);
        sqlite3_bind_text(s.upsert, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(s.upsert);
    if (rc != SQLITE_DONE) Log::Error("Settings: could not store " + key + ": " + sqlite3_errmsg(s.db));
}

}  // namespace

bool Settings::Open(const std::string& databasePath) {
    auto& s = S();
    s.CloseDb();
    s.cache.clear();
    s.path.clear();
    std::error_code ec;
    auto parent = std::filesystem::path(databasePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (TryOpen(s, databasePath)) return true;
    if (std::filesystem::exists(databasePath, ec)) {
        MoveAside(databasePath);
        if (TryOpen(s, databasePath)) return true;
    }
    Log::Error("Settings: running without a settings file; nothing will be remembered");
    s.CloseDb();
    s.cache.clear();
    return false;
}

void Settings::UseMemory() {
    auto& s = S();
    s.CloseDb();
    s.cache.clear();
    s.path.clear();
}

void Settings::Close() { UseMemory(); }
bool Settings::IsPersistent() { return S().db != nullptr; }
const std::string& Settings::Path() { return S().path; }

int Settings::GetInt(const std::string& key, int def) {
    auto& c = S().cache;
    auto it = c.find(key);
    if (it == c.end()) return def;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Settings::GetFloat(const std::string& key, float def) {
    auto& c = S().cache;
    auto it = c.find(key);
    if (it == c.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Settings::GetString(const std::string& key, const std::string& def) {
    auto& c = S().cache;
    auto it = c.find(key);
    if (it == c.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Settings::SetInt(const std::string& key, int value) { Write(key, value); }
void Settings::SetFloat(const std::string& key, float value) { Write(key, value); }
void Settings::SetString(const std::string& key, const std::string& value) { Write(key, value); }
bool Settings::HasKey(const std::string& key) { return S().cache.count(key) > 0; }

void Settings::DeleteKey(const std::string& key) {
    auto& s = S();
    s.cache.erase(key);
    if (!s.db) return;
    sqlite3_reset(s.erase);
    sqlite3_bind_text(s.erase, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.erase) != SQLITE_DONE) Log::Error("Settings: could not delete " + key);
}

void Settings::DeleteAll() {
    auto& s = S();
    s.cache.clear();
    if (s.db) Exec(s.db, "DELETE FROM settings");
}
