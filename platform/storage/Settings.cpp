/*
 * Serves key/value settings from memory and writes changes through to an SQLite file. Getters read
 * only the cache; setters and deletions alter the cache, note the change as pending and go through
 * AfterChange to Flush. When the file cannot take them, changes stay pending and a later change or
 * Flush tries again, with Reconnect reopening the file and merging its values if no writable
 * connection exists. Open decides the starting state: writable, only readable, replaced by a fresh
 * file, or unavailable. The functions share one Store, and while its path is empty nothing is
 * written.
 */
#include "platform/storage/Settings.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <variant>

#include "platform/log/Log.h"
#include "platform/storage/SettingsFaults.h"

namespace {

using Value = std::variant<int, float, std::string>;
using Values = std::unordered_map<std::string, Value>;
// These numbers are stored in the kind column, so changing one would make existing rows load as
// another type or be skipped.
enum Kind { KindInt = 0, KindFloat = 1, KindText = 2 };

constexpr int kBusyMs = 250;  // a short wait for another writer; longer would stall a frame
constexpr auto kRetryEvery = std::chrono::seconds(1);

struct Store {
    Values cache;  // what the game sees; reads never touch disk
    // Changes the file has not taken yet, in key order; an empty value is a deletion.
    std::map<std::string, std::optional<Value>> pending;
    // The table is to be emptied before the pending entries are applied. Those entries are newer
    // than the clear, because DeleteAll drops the older ones.
    bool pendingClear = false;
    sqlite3* db = nullptr;
    // The values came from a file that could only be read. db stays null in that state, and Flush
    // has to reconnect before it writes.
    bool readOnly = false;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::string path;       // empty: memory only, nothing to write
    bool troubled = false;  // a problem was reported and not yet resolved
    std::string trouble;    // its plain words
    // Earliest moment at which AfterChange tries a troubled file again; Open resets it so that the
    // first try is not held back.
    std::chrono::steady_clock::time_point nextRetry{};

    ~Store() { CloseDb(); }

    // Statements are finalized first, because sqlite3_close refuses a connection that still has
    // some. The pointers are nulled, so a second call, such as the destructor's, does nothing.
    void CloseDb() {
        if (upsert) sqlite3_finalize(upsert);
        if (erase) sqlite3_finalize(erase);
        if (db) sqlite3_close(db);
        upsert = erase = nullptr;
        db = nullptr;
        readOnly = false;
    }
};

Store& S() {
    static Store s;
    return s;
}

// Extended result codes carry detail in the higher bits and the basic code in the low byte.
// SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff gives 8, which is SQLITE_READONLY.
int Primary(int rc) {
    return rc & 0xff;
}
bool IsDamage(int rc) {
    return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

// What went wrong, in words a player can act on.
std::string Reason(sqlite3* db, int rc) {
    // The system error tells cases apart that share one SQLite code, such as a full disk behind an
    // I/O error. Without a connection it counts as 0 and rc alone decides.
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys == ENOSPC || Primary(rc) == SQLITE_FULL) return "the disk is full";
    if (sys == EFBIG) return "the file has reached the size limit set for the game";
    if (sys == EROFS) return "the file system is read-only";
    if (sys == EACCES || sys == EPERM || Primary(rc) == SQLITE_PERM || Primary(rc) == SQLITE_AUTH)
        return "permission denied";
    if (Primary(rc) == SQLITE_READONLY) return "the file or its folder is read-only";
    if (Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED) return "another program is using it";
    if (Primary(rc) == SQLITE_CANTOPEN) return "it cannot be opened or created there";
    if (Primary(rc) == SQLITE_IOERR) return "a disk error";
    return sqlite3_errstr(rc);
}

int OpenDb(const std::string& name, int flags, sqlite3** out) {
    int rc = sqlite3_open_v2(name.c_str(), out, flags, SettingsFaults::VfsName());
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when the open fails, and that one has to be
        // closed too.
        if (*out) sqlite3_close(*out);
        *out = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(*out, 1);
    sqlite3_busy_timeout(*out, kBusyMs);
    return SQLITE_OK;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

enum class Health { Ok, Missing, Damaged, WrongShape, Unavailable };
struct Probe {
    Health health;
    int rc = SQLITE_OK;
};

// Tells a healthy store from a damaged file, a table of another shape and a file that cannot be
// read right now. quick_check reads every page: it is what finds damage.
Probe Inspect(sqlite3* db) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(q);
    // A sound file gives one row with the text "ok"; a row with other text describes a problem, so
    // getting a row is not enough.
    bool ok = rc == SQLITE_ROW && sqlite3_column_text(q, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
    sqlite3_finalize(q);
    // Damage can also arrive as an error code before there is a row. Other errors, such as a lock,
    // say nothing about the contents and become Unavailable, which keeps Open from moving the file
    // aside because of them.
    if (IsDamage(rc)) return {Health::Damaged, rc};
    if (rc != SQLITE_ROW) return {Health::Unavailable, rc};
    if (!ok) return {Health::Damaged, SQLITE_CORRUPT};

    rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'settings'", -1, &q, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(q);
    std::string type = rc == SQLITE_ROW && sqlite3_column_text(q, 0)
                           ? reinterpret_cast<const char*>(sqlite3_column_text(q, 0))
                           : "";
    sqlite3_finalize(q);
    // No entry of that name: a new or empty file, or a database without this table. TryWritable
    // then creates it.
    if (rc == SQLITE_DONE) return {Health::Missing};
    if (rc != SQLITE_ROW) return {IsDamage(rc) ? Health::Damaged : Health::Unavailable, rc};
    if (type != "table") return {Health::WrongShape};

    // Exactly key (the primary key), kind and value: anything else makes our writes fail or
    // throws away columns we know nothing about.
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &q, nullptr);
    std::set<std::string> columns;
    bool keyIsPrimary = false, otherPrimary = false;
    // Each row describes one column: field 1 is its name, field 5 its place in the primary key, 0
    // when it has none. The body sets rc back to SQLITE_OK because the condition tests it before
    // the next step; a complete read ends with SQLITE_DONE.
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        std::string column = name ? name : "";
        bool pk = sqlite3_column_int(q, 5) != 0;
        columns.insert(column);
        if (column == "key")
            keyIsPrimary = pk;
        else if (pk)
            otherPrimary = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return {IsDamage(rc) ? Health::Damaged : Health::Unavailable, rc};
    // Column order does not matter, but a missing or extra column does. A primary key made of key
    // and kind together is refused through otherPrimary, since INSERT OR REPLACE would then keep
    // several rows for one key.
    if (columns != std::set<std::string>{"key", "kind", "value"} || !keyIsPrimary || otherPrimary)
        return {Health::WrongShape};
    return {Health::Ok};
}

// Reads every row the game understands into `into`; rows it does not are skipped with a warning.
int LoadRows(sqlite3* db, Values& into) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &q, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        if (sqlite3_column_type(q, 0) == SQLITE_NULL) {
            Log::Warning("Settings: skipped a row without a key");
            continue;
        }
        // The byte count is passed along so that text with a zero byte inside is not cut short.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(q, 0)));
        // A kind that is not stored as an integer becomes -1, which matches no case and ends in
        // the warning.
        int kind = sqlite3_column_type(q, 1) == SQLITE_INTEGER ? sqlite3_column_int(q, 1) : -1;
        switch (kind) {
            case KindInt:
                into[key] = sqlite3_column_int(q, 2);
                break;
            case KindFloat:
                into[key] = static_cast<float>(sqlite3_column_double(q, 2));
                break;
            case KindText: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
                into[key] =
                    t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(q, 2))) : std::string();
                break;
            }
            default:
                Log::Warning("Settings: skipped key of unknown kind: " + key);
        }
    }
    sqlite3_finalize(q);
    // SQLITE_DONE is the normal end. With another code, `into` may already hold the rows read
    // before the error.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// When the second statement fails, the first one stays set; Attach then calls CloseDb, which
// finalizes whichever exists.
bool Prepare(Store& s) {
    return sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)",
                              -1, &s.upsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(s.db, "DELETE FROM settings WHERE key = ?1", -1, &s.erase, nullptr) ==
               SQLITE_OK;
}

// The outcome of opening a file for writing.
struct Attempt {
    Health health = Health::Unavailable;
    int rc = SQLITE_OK;
    std::string reason;
    Values values;          // what the file holds (or, for a table of another shape, what it could give)
    sqlite3* db = nullptr;  // open for writing when health is Ok
};

// Opens or creates the file, judges it with Inspect, creates a missing table and loads the values.
// The connection is handed out in `a.db` only when health ends as Ok; otherwise it is closed here,
// so Replace can move a file that this code no longer holds open.
Attempt TryWritable(const std::string& path) {
    Attempt a;
    sqlite3* db = nullptr;
    a.rc = OpenDb(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    if (a.rc != SQLITE_OK) {
        a.health = IsDamage(a.rc) ? Health::Damaged : Health::Unavailable;
        // OpenDb has already closed the connection, so the reason comes from the code alone.
        a.reason = Reason(nullptr, a.rc);
        return a;
    }
    Probe p = Inspect(db);
    a.health = p.health;
    a.rc = p.rc;
    int rc = SQLITE_OK;
    switch (p.health) {
        case Health::Missing:
            rc = Exec(db, "PRAGMA journal_mode=WAL");
            if (rc == SQLITE_OK)
                rc = Exec(
                    db,
                    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
            break;
        case Health::Ok: {
            // Switching an old file to WAL is a write; a file already in WAL needs none.
            sqlite3_stmt* q = nullptr;
            std::string mode;
            if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &q, nullptr) == SQLITE_OK &&
                sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
                mode = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            sqlite3_finalize(q);
            if (mode != "wal") rc = Exec(db, "PRAGMA journal_mode=WAL");
            if (rc == SQLITE_OK) rc = LoadRows(db, a.values);
            break;
        }
        case Health::WrongShape:
            // Best effort: the result is ignored, and a table lacking one of the queried columns
            // simply gives no values.
            LoadRows(db, a.values);
            break;
        default:
            break;
    }
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    // A file that passed inspection can still fail at the steps after it; that failure overrides
    // the earlier verdict.
    if (rc != SQLITE_OK) {
        a.health = IsDamage(rc) ? Health::Damaged : Health::Unavailable;
        a.rc = rc;
    }
    // Still Missing at this point means that the table was created just now.
    if (a.health == Health::Missing) a.health = Health::Ok;
    // The system may hand out a read-only file when asked for a writable one (a read-only mount).
    if (a.health == Health::Ok && sqlite3_db_readonly(db, "main") == 1) {
        a.health = Health::Unavailable;
        a.rc = SQLITE_READONLY;
    }
    if (a.health != Health::Ok) {
        // Taken before the close, because Reason asks the connection for the system error.
        a.reason = Reason(db, a.rc);
        sqlite3_close(db);
        return a;
    }
    a.db = db;
    return a;
}

// A file that cannot be written may still be read: plainly, or as a file nobody changes (a
// read-only folder where the WAL index cannot be made).
std::optional<Values> TryReadOnly(const std::string& path, Health& health) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string uri = "file:" + path + "?immutable=1";
    // The plain open goes first: immutable makes SQLite skip locking and change detection, which
    // only suits a file that nobody is writing.
    for (auto [name, flags] :
         {std::pair{path, SQLITE_OPEN_READONLY}, std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        sqlite3* db = nullptr;
        if (OpenDb(name, flags, &db) != SQLITE_OK) continue;
        Probe p = Inspect(db);
        Values values;
        if (p.health == Health::Ok && LoadRows(db, values) == SQLITE_OK) {
            sqlite3_close(db);
            health = Health::Ok;
            return values;
        }
        sqlite3_close(db);
        // These verdicts are about the contents, which the second way of opening would not change,
        // so the search ends. An unavailable file moves on to the next way, and `health` keeps the
        // caller's value if neither can read it.
        if (p.health == Health::Damaged || p.health == Health::WrongShape) {
            health = p.health;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Moves the file (and its journal) to a name no earlier backup uses; the new name, or nothing
// with `error` filled when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::error_code ec;
    std::string base = path + ".corrupt-" + stamp, target = base;
    // Journal names count as taken too, so that the move does not land on an older backup's -wal
    // or -shm. A second backup within the same second gets "-2" at the end, the next one "-3".
    auto taken = [&](const std::string& t) {
        for (const char* suffix : {"", "-wal", "-shm"})
            if (std::filesystem::exists(t + suffix, ec)) return true;
        return false;
    };
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // SQLite finds a journal by the database's name, so one left behind would sit beside the new
    // file at the old path. A failure is only logged, since the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, target + suffix, ec);
        if (ec) Log::Error("Settings: could not move " + from + " along with it: " + ec.message());
    }
    return target;
}

// Says once what is wrong, in plain words; `reason` is kept for the closing report.
void Report(Store& s, const std::string& reason, const std::string& words) {
    // Flush resets `troubled` after a successful write, so a later problem is reported again;
    // until then the first reason stands.
    if (s.troubled) return;
    s.troubled = true;
    s.trouble = reason;
    Log::Warning("Settings: " + words);
}

// Takes over `db`. If the statements cannot be prepared it is closed and s.db ends up null, which
// sends the next Flush with changes through Reconnect.
void Attach(Store& s, sqlite3* db) {
    s.CloseDb();
    s.db = db;
    if (!Prepare(s)) {
        Log::Error(std::string("Settings: cannot prepare writes: ") + sqlite3_errmsg(db));
        s.CloseDb();
    }
}

// Writes the pending changes in one transaction; SQLITE_OK when the file took them all.
int WritePending(Store& s) {
    // A single change is a transaction of its own in autocommit mode and needs no BEGIN. With
    // several, BEGIN IMMEDIATE takes the write lock up front, so a busy file is noticed before any
    // row is written.
    bool many = s.pendingClear || s.pending.size() > 1;
    int rc = many ? Exec(s.db, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc == SQLITE_OK && s.pendingClear) rc = Exec(s.db, "DELETE FROM settings");
    for (auto it = s.pending.begin(); rc == SQLITE_OK && it != s.pending.end(); ++it) {
        const std::string& key = it->first;
        // A deletion binds only the key; kind and value are bound for the upsert alone.
        sqlite3_stmt* st = it->second ? s.upsert : s.erase;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it->second) {
            const Value& v = *it->second;
            if (auto* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, KindInt);
                sqlite3_bind_int(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, KindFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                auto& t = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, KindText);
                sqlite3_bind_text(st, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (many && rc == SQLITE_OK) rc = Exec(s.db, "COMMIT");
    // After some errors SQLite rolls back by itself and autocommit is on again. Otherwise the
    // transaction would stay open, keep its lock and make the next BEGIN fail. The pending entries
    // are not touched here, so they can all be tried again.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
    return rc;
}

// Opens the file for writing again after trouble; the file's values with the pending changes on
// top become what the game sees.
bool Reconnect(Store& s) {
    Attempt a = TryWritable(s.path);
    if (a.health != Health::Ok) {
        Report(s, a.reason,
               "cannot write " + s.path + " (" + a.reason +
                   "); changes are kept and written when it works again");
        return false;
    }
    // Pending changes win over the file. With a=1 and b=2 in the file, and b=5 and a deletion of a
    // pending, the cache becomes just b=5. After a DeleteAll the file's values are left out
    // altogether.
    Values merged = s.pendingClear ? Values{} : std::move(a.values);
    for (auto& [key, v] : s.pending) {
        if (v)
            merged[key] = *v;
        else
            merged.erase(key);
    }
    // The cache is replaced, not added to: a value neither in the file nor pending disappears
    // here, so a value that must survive has to be queued, as Replace does.
    s.cache = std::move(merged);
    Attach(s, a.db);
    return s.db != nullptr;
}

void AfterChange(Store& s) {
    // Without a file nothing will ever take these entries, and they would only pile up.
    if (s.path.empty()) {
        s.pending.clear();
        s.pendingClear = false;
        return;
    }
    // While the file is in trouble, a retry at most every second keeps a stream of writes cheap.
    if (!s.db || s.readOnly || s.troubled) {
        auto now = std::chrono::steady_clock::now();
        // A change 0.4 s after a retry stays pending and returns at once; one 1.2 s after it sets
        // off the next retry. No timer runs here, so it takes another change or a direct Flush to
        // try again.
        if (now < s.nextRetry) return;
        s.nextRetry = now + kRetryEvery;
    }
    Settings::Flush();
}

void Write(const std::string& key, const Value& v) {
    auto& s = S();
    // The cache takes the value whatever the file does, so a getter sees it at once. Pending holds
    // one entry per key: ten changes to a key while the file is in trouble end as one write of the
    // last value.
    s.cache[key] = v;
    s.pending[key] = v;
    AfterChange(s);
}

// A damaged file, or a table of another shape, gives way to a fresh store; `carried` are the
// values saved from it.
bool Replace(Store& s, const std::string& path, const std::string& what, Values carried) {
    std::string error;
    auto backup = MoveAside(path, error);
    if (!backup) {
        Log::Error("Settings: " + path + " " + what + " and could not be moved aside (" + error +
                   "); it is left as it is, and changes are kept only until the game closes");
        // An empty path means memory only from here on, which keeps later changes away from the
        // file left in place.
        s.path.clear();
        s.cache = std::move(carried);
        return false;
    }
    Log::Error("Settings: " + path + " " + what + "; it was moved to " + *backup +
               (carried.empty() ? " and settings start empty"
                                : " and the " + std::to_string(carried.size()) +
                                      " values read from it are carried over"));
    Attempt a = TryWritable(path);
    s.cache = std::move(carried);
    // The new file holds none of the carried values, so each is queued. If the file cannot be
    // created now, they wait here and Reconnect merges them back into the cache.
    for (auto& [key, v] : s.cache) s.pending[key] = v;
    if (a.health == Health::Ok) {
        Attach(s, a.db);
        Settings::Flush();
    } else {
        Report(s, a.reason,
               "cannot create " + path + " (" + a.reason +
                   "); changes are kept and written when it works again");
    }
    // True only when the new file is open and has taken the carried values.
    return s.db != nullptr && s.pending.empty();
}

}  // namespace

// Starts over: changes still pending for an earlier file are dropped, so Flush or Close has to
// come first if they matter. True means open for writing. False may still mean that saved values
// were read, or that changes are being kept for later.
bool Settings::Open(const std::string& databasePath) {
    auto& s = S();
    s.CloseDb();
    s.cache.clear();
    s.pending.clear();
    s.pendingClear = false;
    s.troubled = false;
    s.nextRetry = {};
    s.path = databasePath;
    std::error_code ec;
    auto parent = std::filesystem::path(databasePath).parent_path();
    // The error is not looked at, because opening the file below fails and is reported if the
    // folder is missing.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    Attempt a = TryWritable(databasePath);
    if (a.health == Health::Ok) {
        s.cache = std::move(a.values);
        Attach(s, a.db);
        return s.db != nullptr;
    }
    if (a.health == Health::Damaged) return Replace(s, databasePath, "is damaged", {});
    if (a.health == Health::WrongShape)
        return Replace(s, databasePath, "holds a settings table of another shape", std::move(a.values));

    // Cannot write it now: read what it holds and keep trying.
    Health seen = Health::Unavailable;
    if (auto values = TryReadOnly(databasePath, seen)) {
        s.cache = std::move(*values);
        s.readOnly = true;
        Report(
            s, a.reason,
            "cannot write " + databasePath + " (" + a.reason +
                "); saved settings are read from it, and changes are kept and written when it works again");
        return false;
    }
    // The read-only way can get far enough to find damage where the writable one only saw a file
    // it could not use.
    if (seen == Health::Damaged) return Replace(s, databasePath, "is damaged", {});
    Report(s, a.reason,
           "cannot open " + databasePath + " (" + a.reason +
               "); starting with default settings, and changes are kept and written when it works again");
    return false;
}

bool Settings::Flush() {
    auto& s = S();
    if (s.path.empty()) {
        s.pending.clear();
        s.pendingClear = false;
        return true;
    }
    if (s.pending.empty() && !s.pendingClear) return true;
    // Reconnect merges the pending entries into the cache but does not write them; that still
    // happens below.
    if ((!s.db || s.readOnly) && !Reconnect(s)) return false;
    // During trouble a lock is not waited for, as retries come along with ordinary changes and
    // would stall them. The normal wait is restored right after the write.
    if (s.troubled) sqlite3_busy_timeout(s.db, 0);
    int rc = WritePending(s);
    sqlite3_busy_timeout(s.db, kBusyMs);
    if (rc != SQLITE_OK) {
        std::string reason = Reason(s.db, rc);
        Report(
            s, reason,
            "cannot write " + s.path + " (" + reason + "); changes are kept and written when it works again");
        return false;
    }
    size_t written = s.pending.size();
    s.pending.clear();
    s.pendingClear = false;
    if (s.troubled) {
        s.troubled = false;
        Log::Info("Settings: " + s.path + " takes changes again; " + std::to_string(written) +
                  " kept changes were written");
    }
    return true;
}

size_t Settings::PendingCount() {
    auto& s = S();
    // A pending DeleteAll counts as one change, however many rows it will remove.
    return s.pending.size() + (s.pendingClear ? 1 : 0);
}

// Pending changes are dropped without being written; Close is the call that flushes first.
void Settings::UseMemory() {
    auto& s = S();
    s.CloseDb();
    s.cache.clear();
    s.pending.clear();
    s.pendingClear = false;
    s.troubled = false;
    s.path.clear();
}

void Settings::Close() {
    auto& s = S();
    // One last try, not held back by the spacing of retries, which only AfterChange applies. The
    // message is built before UseMemory, which clears both the path and the pending changes it
    // mentions.
    if (!s.path.empty() && !Flush())
        Log::Error("Settings: " + std::to_string(PendingCount()) + " changes could not be written to " +
                   s.path + " (" + s.trouble + ") and are lost now that the game closes");
    UseMemory();
}

bool Settings::IsPersistent() {
    return S().db != nullptr && !S().readOnly;
}
// Also true when the file could not be opened at all, not just when its values were read.
bool Settings::IsReadOnly() {
    return !S().path.empty() && !IsPersistent();
}
const std::string& Settings::Path() {
    return S().path;
}

int Settings::GetInt(const std::string& key, int def) {
    auto& c = S().cache;
    auto it = c.find(key);
    if (it == c.end()) return def;
    // Types are not converted: a key stored with SetFloat gives `def` here, although HasKey is
    // true for it. The other getters do the same.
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

void Settings::SetInt(const std::string& key, int value) {
    Write(key, value);
}
void Settings::SetFloat(const std::string& key, float value) {
    Write(key, value);
}
void Settings::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}
bool Settings::HasKey(const std::string& key) {
    return S().cache.count(key) > 0;
}

void Settings::DeleteKey(const std::string& key) {
    auto& s = S();
    s.cache.erase(key);
    // Queued even when the cache has no such key. It also takes the place of an unwritten value
    // for that key, which then does not reach the file.
    s.pending[key] = std::nullopt;
    AfterChange(s);
}

void Settings::DeleteAll() {
    auto& s = S();
    s.cache.clear();
    // Unwritten changes go too, since the clear would remove them anyway; changes made from now on
    // are applied after it.
    s.pending.clear();
    s.pendingClear = true;
    AfterChange(s);
}
