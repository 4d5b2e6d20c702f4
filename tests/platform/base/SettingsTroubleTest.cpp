// The store in trouble: damaged files, tables of another shape, rows it cannot read, and a disk
// that is full, read-only or locked by another program. No value acknowledged before the trouble
// may be lost, and nothing healthy is moved aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsFaults.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own and a store with no fault set. The fault layer and the store
// are both reached through static calls, so whatever a test leaves behind has to be undone here.
class SettingsTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("turf-trouble-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
        SettingsFaults::Set(SettingsFaults::Fault::None);  // the store opens through the fault layer
    }
    void TearDown() override {
        // Lock and fault are lifted first, so a test that stopped halfway does not hand its
        // trouble to the next one.
        SettingsFaults::ReleaseLock();
        SettingsFaults::Set(SettingsFaults::Fault::None);
        Settings::UseMemory();
        fs::remove_all(dir);
    }

    // Builds a file with the sqlite3 client, as a user poking at the store would.
    void Sql(const std::string& script) {
        FILE* p = popen(("sqlite3 '" + path + "' >/dev/null 2>&1").c_str(), "w");
        ASSERT_NE(p, nullptr);
        std::fputs(script.c_str(), p);
        // pclose waits for the client to exit, so the file is complete before a test opens it.
        ASSERT_EQ(pclose(p), 0) << "sqlite3 client failed on: " << script;
    }

    // Lists the databases moved aside, as full paths so that callers can read them. The -wal and
    // -shm files SQLite keeps beside a database are left out, so one backup counts once.
    std::vector<std::string> Backups() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.find("settings.db.corrupt-") == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                out.push_back(e.path().string());
        }
        return out;
    }

    static std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
    std::string path;
};

// The seed goes into the text and into the bytes, so files differ throughout: at i = 1, 'a' (97)
// gives 128 and 'b' gives 129.
void WriteJunk(const std::string& file, char seed) {
    std::ofstream junk(file, std::ios::binary);
    junk << "not a database at all, seed " << seed;
    for (int i = 0; i < 3000; ++i) junk << char(i * 31 + seed);
}

TEST_F(SettingsTroubleTest, EveryDamagedFileGetsItsOwnBackup) {
    // Three damaged stores within a second: each is kept under a name of its own.
    std::vector<std::string> contents;
    for (char seed : {'a', 'b', 'c'}) {
        WriteJunk(path, seed);
        // Read before Open, which moves the file away. The next round then writes its junk over
        // the fresh store left at the same path.
        contents.push_back(Bytes(path));
        LogCapture log;
        EXPECT_TRUE(Settings::Open(path));
        EXPECT_EQ(log.CountContaining("is damaged; it was moved to"), 1);
        Settings::Close();
    }
    auto backups = Backups();
    ASSERT_EQ(backups.size(), 3u);
    for (const std::string& c : contents) {
        bool found = false;
        // Directory order is unspecified, so each original is looked for among all backups.
        for (const std::string& b : backups) found |= Bytes(b) == c;
        EXPECT_TRUE(found) << "a damaged file was overwritten by a later backup";
    }
}

TEST_F(SettingsTroubleTest, RowsItCannotReadAreSkippedAndTheRestIsKept) {
    // SQLite lets a text primary key be NULL unless the column says NOT NULL.
    Sql("CREATE TABLE settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
        "INSERT INTO settings VALUES (NULL, 0, 5), ('COINS', 0, 120), ('odd', 9, 'x'), ('NAME', 2, 'Ann');"
        "PRAGMA journal_mode=WAL;");
    // Two of the four rows are unusable: one has a NULL key, and "odd" has kind 9. COINS with kind
    // 0 must still read as an integer and NAME with kind 2 as text.
    LogCapture log;
    EXPECT_TRUE(Settings::Open(path));
    EXPECT_EQ(Settings::GetInt("COINS"), 120);
    EXPECT_EQ(Settings::GetString("NAME"), "Ann");
    EXPECT_FALSE(Settings::HasKey("odd"));
    EXPECT_EQ(log.CountContaining("skipped a row without a key"), 1);
    EXPECT_EQ(log.CountContaining("skipped key of unknown kind: odd"), 1);
    EXPECT_TRUE(Backups().empty()) << "a readable store is not moved aside";
    // Skipping rows must not leave the store read-only: the new value has to replace 120 in the
    // same file and survive reopening.
    Settings::SetInt("COINS", 121);
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path));
    EXPECT_EQ(Settings::GetInt("COINS"), 121);
}

TEST_F(SettingsTroubleTest, StoresOfAnotherShapeAreMovedAsideWithTheirValuesCarriedOver) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // All three can be read but not written the usual way. A three-column insert fails for want of
    // an owner, a SQLite view takes no inserts without a trigger, and without a primary key a
    // repeated key raises no conflict to replace on.
    const Case cases[] = {
        {"extra NOT NULL column",
         "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, owner TEXT NOT "
         "NULL);"
         "INSERT INTO settings VALUES ('COINS', 0, 120, 'me'), ('NAME', 2, 'Ann', 'me');"},
        {"view",
         "CREATE TABLE t (key, kind, value); INSERT INTO t VALUES ('COINS', 0, 120), ('NAME', 2, 'Ann');"
         "CREATE VIEW settings AS SELECT * FROM t;"},
        {"no primary key",
         "CREATE TABLE settings (key TEXT, kind INTEGER, value);"
         "INSERT INTO settings VALUES ('COINS', 0, 120), ('NAME', 2, 'Ann');"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's backup would otherwise be counted in this one, where exactly one is
        // expected.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Sql(c.sql);
        {
            LogCapture log;
            EXPECT_TRUE(Settings::Open(path));
            EXPECT_EQ(log.CountContaining("holds a settings table of another shape"), 1);
        }
        EXPECT_EQ(Settings::GetInt("COINS"), 120);
        EXPECT_EQ(Settings::GetString("NAME"), "Ann");
        auto backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        // The moved file is closed: no descriptor of this process points at it.
        for (auto& fd : fs::directory_iterator("/proc/self/fd")) {
            // With an error code, a descriptor that has vanished since it was listed yields an
            // empty path instead of an exception.
            std::error_code ec;
            auto target = fs::read_symlink(fd.path(), ec);
            EXPECT_EQ(target.string().find(".corrupt-"), std::string::npos) << "still open: " << target;
        }
        // Writes now land, and the carried values are in the new file.
        Settings::SetInt("BEST", 9);
        // Zero pending means the write has already reached the new file and is not waiting in
        // memory.
        EXPECT_EQ(Settings::PendingCount(), 0u);
        Settings::Close();
        ASSERT_TRUE(Settings::Open(path));
        EXPECT_EQ(Settings::GetInt("COINS"), 120);
        EXPECT_EQ(Settings::GetString("NAME"), "Ann");
        EXPECT_EQ(Settings::GetInt("BEST"), 9);
        Settings::Close();
    }
}

// How a test brings trouble on and takes it away again.
struct Trouble {
    const char* name;
    // Returns false when the trouble could not be brought on, which stops the test. The path
    // matters only to the lock, which is taken on the file itself.
    std::function<bool(const std::string& path)> begin;
    std::function<void()> end;
    const char* words;  // what the player reads
};

// The first two are simulated by the fault layer and end when the fault is set to None. The lock
// is a separate thing and ends only with ReleaseLock, so each entry carries its own way out.
std::vector<Trouble> Troubles() {
    return {
        {"disk full",
         [](const std::string&) {
             SettingsFaults::Set(SettingsFaults::Fault::DiskFull);
             return true;
         },
         [] { SettingsFaults::Set(SettingsFaults::Fault::None); }, "the disk is full"},
        {"read-only folder",
         [](const std::string&) {
             SettingsFaults::Set(SettingsFaults::Fault::ReadOnly);
             return true;
         },
         [] { SettingsFaults::Set(SettingsFaults::Fault::None); }, "read-only"},
        {"locked by another program", [](const std::string& p) { return SettingsFaults::HoldLock(p); },
         [] { SettingsFaults::ReleaseLock(); }, "another program is using it"},
    };
}

// Each trouble strikes twice: first while the store is open, with changes made during it, then
// across a close and reopen. After each, the changes must land once it ends, and the last
// reopening reads everything back from a healthy disk.
TEST_F(SettingsTroubleTest, NothingWrittenBeforeTroubleIsLostAndChangesLandWhenItEnds) {
    for (const Trouble& t : Troubles()) {
        SCOPED_TRACE(t.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(Settings::Open(path));
        Settings::SetFloat("PLAYER_PREFS_BEST_SCORE", 42.5f);
        Settings::SetString("PLAYER_NAME", "Ann");
        Settings::SetInt("TUTORIAL_DONE", 1);
        Settings::SetInt("gone", 1);
        // A finished deletion counts as saved too: "gone" must not come back after the restart.
        Settings::DeleteKey("gone");

        LogCapture log;
        ASSERT_TRUE(t.begin(path));
        Settings::SetInt("COINS", 300);
        Settings::SetString("PLAYER_NAME", "Bea");
        Settings::DeleteKey("TUTORIAL_DONE");
        // Five writes to one key while nothing can be stored; the last, 4, is the value expected
        // on disk at the end.
        for (int i = 0; i < 5; ++i) Settings::SetInt("spam", i);
        EXPECT_EQ(Settings::GetInt("COINS"), 300) << "unwritten values still show";
        EXPECT_EQ(Settings::GetString("PLAYER_NAME"), "Bea");
        EXPECT_GT(Settings::PendingCount(), 0u);
        EXPECT_FALSE(Settings::Flush());
        // Eight changes and a failed Flush have met the trouble by now, yet only one warning may
        // appear.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the trouble is told once";
        EXPECT_EQ(log.CountContaining(t.words), 1);
        // A disk that refuses writes must not be taken for a damaged file, which would move a
        // healthy store aside.
        EXPECT_EQ(log.CountContaining("moved"), 0);
        EXPECT_EQ(log.CountContaining("damaged"), 0);

        t.end();
        EXPECT_TRUE(Settings::Flush());
        EXPECT_EQ(Settings::PendingCount(), 0u);
        EXPECT_EQ(log.CountContaining("takes changes again"), 1);

        // Starting again while the trouble is back: the saved values are read, nothing is moved.
        ASSERT_TRUE(t.begin(path));
        // Nothing is pending after the successful Flush, so closing under the renewed trouble
        // loses no change.
        Settings::Close();
        // Forgets the first round's messages, so the error count below covers just the close and
        // the restart.
        log.Clear();
        // The result is left unchecked; what counts is that the saved values can be read.
        Settings::Open(path);
        EXPECT_FLOAT_EQ(Settings::GetFloat("PLAYER_PREFS_BEST_SCORE"), 42.5f);
        EXPECT_EQ(Settings::GetString("PLAYER_NAME"), "Bea");
        EXPECT_EQ(Settings::GetInt("COINS"), 300);
        EXPECT_FALSE(Settings::HasKey("TUTORIAL_DONE"));
        EXPECT_FALSE(Settings::HasKey("gone"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(Backups().empty());
        // A store opened during trouble must still take changes, show them at once and hold them
        // until the Flush below.
        Settings::SetInt("LEVEL", 4);
        EXPECT_EQ(Settings::GetInt("LEVEL"), 4);

        t.end();
        EXPECT_TRUE(Settings::Flush());
        Settings::Close();
        // Reopening drops whatever was in memory, so the values below can only come from the file.
        ASSERT_TRUE(Settings::Open(path));
        EXPECT_FLOAT_EQ(Settings::GetFloat("PLAYER_PREFS_BEST_SCORE"), 42.5f);
        EXPECT_EQ(Settings::GetString("PLAYER_NAME"), "Bea");
        EXPECT_EQ(Settings::GetInt("COINS"), 300);
        EXPECT_EQ(Settings::GetInt("spam"), 4);
        EXPECT_EQ(Settings::GetInt("LEVEL"), 4);
        EXPECT_FALSE(Settings::HasKey("TUTORIAL_DONE"));
        Settings::Close();
    }
}

TEST_F(SettingsTroubleTest, AFreshStoreOnAFullDiskIsCreatedWhenSpaceReturns) {
    SettingsFaults::Set(SettingsFaults::Fault::DiskFull);
    LogCapture log;
    // The file cannot be created, so Open reports failure, yet the store goes on taking and
    // showing values in memory.
    EXPECT_FALSE(Settings::Open(path));
    EXPECT_EQ(log.CountContaining("the disk is full"), 1);
    Settings::SetInt("COINS", 5);
    EXPECT_EQ(Settings::GetInt("COINS"), 5);
    SettingsFaults::Set(SettingsFaults::Fault::None);
    // Flush alone has to create the file and write the waiting value; there is no second Open
    // before it.
    EXPECT_TRUE(Settings::Flush());
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path));
    EXPECT_EQ(Settings::GetInt("COINS"), 5);
}

TEST_F(SettingsTroubleTest, ClosingWithChangesStillUnwrittenSaysTheyAreLost) {
    ASSERT_TRUE(Settings::Open(path));
    Settings::SetInt("COINS", 1);
    SettingsFaults::Set(SettingsFaults::Fault::DiskFull);
    Settings::SetInt("COINS", 2);
    // Starts after the failed write, so it captures what Close says and not the earlier warning.
    LogCapture log;
    Settings::Close();
    // COINS = 1 was saved before the fault, so only the change to 2 is counted as lost.
    EXPECT_EQ(log.CountContaining("1 changes could not be written"), 1);
    // Lifted before reopening, so the read below shows what the file holds: 1, not 2.
    SettingsFaults::Set(SettingsFaults::Fault::None);
    ASSERT_TRUE(Settings::Open(path));
    EXPECT_EQ(Settings::GetInt("COINS"), 1) << "the acknowledged value is still there";
}

}  // namespace
