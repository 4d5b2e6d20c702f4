/*
 * Checks a typed key-value store in memory and on disk: defaults, reopening, a damaged file and a
 * process killed between writes. The store is reached through static calls, so the file tests work
 * in a folder of their own and go back to memory before deleting it. The crash test starts this
 * same binary again with a filter and an environment variable that switch on the writer test. The
 * writer reports each finished write through a pipe; the parent kills it, reopens the file and
 * looks for every reported key.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

namespace fs = std::filesystem;

namespace {

// The process id and test name make the folder unique, so test processes running side by side do
// not share a store.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("turf-settings-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override {
        // Lets go of the file before its folder is removed, and leaves the next test a store that
        // does not point there.
        Settings::UseMemory();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

TEST(Settings, TypedReadsAndDefaults) {
    Settings::UseMemory();
    Settings::SetInt("i", 7);
    Settings::SetFloat("f", 2.5f);
    Settings::SetString("s", "texte 中文");
    EXPECT_EQ(Settings::GetInt("i"), 7);
    EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 2.5f);
    EXPECT_EQ(Settings::GetString("s"), "texte 中文");
    // Read as another type than written: the default.
    EXPECT_EQ(Settings::GetInt("f", -1), -1);
    EXPECT_EQ(Settings::GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(Settings::GetString("i", "none"), "none");
    EXPECT_EQ(Settings::GetInt("missing", 42), 42);
    Settings::SetString("i", "now text");  // a key changes type with its last write
    EXPECT_EQ(Settings::GetInt("i", -1), -1);
    Settings::DeleteKey("s");
    EXPECT_FALSE(Settings::HasKey("s"));
    Settings::DeleteAll();
    // "f" was not deleted by name, so only DeleteAll can have removed it.
    EXPECT_FALSE(Settings::HasKey("f"));
}

TEST_F(SettingsFileTest, ValuesSurviveReopening) {
    ASSERT_TRUE(Settings::Open(path));
    Settings::SetInt("COINS", 120);
    Settings::SetFloat("PLAYER_PREFS_BEST_SCORE", 12.34f);
    Settings::SetString("CURRENT_SKIN", "CUBE");
    Settings::SetInt("gone", 1);
    // Deleted before closing, so the reopened file has to remember the deletion as well as the
    // values.
    Settings::DeleteKey("gone");
    Settings::Close();
    ASSERT_TRUE(Settings::Open(path));
    EXPECT_EQ(Settings::GetInt("COINS"), 120);
    EXPECT_EQ(Settings::GetFloat("PLAYER_PREFS_BEST_SCORE"), 12.34f);  // exact: 32-bit float round trip
    EXPECT_EQ(Settings::GetString("CURRENT_SKIN"), "CUBE");
    EXPECT_FALSE(Settings::HasKey("gone"));
}

TEST_F(SettingsFileTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    {
        std::ofstream junk(path, std::ios::binary);
        junk << "this is not a database, just some bytes that happen to sit where the settings were";
        // 37 is odd, so the low byte steps through all 256 values, zero included, before it
        // repeats.
        for (int i = 0; i < 2000; ++i) junk << char(i * 37);
    }
    LogCapture log;
    EXPECT_TRUE(Settings::Open(path));
    EXPECT_TRUE(Settings::IsPersistent());
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Settings::HasKey("anything"));
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("settings.db.corrupt-") == 0) ++aside;
    EXPECT_EQ(aside, 1) << "the damaged file is kept, not deleted";
    Settings::SetInt("fresh", 1);
    Settings::Close();
    // Reading back from disk shows that the replacement is a working file, not just values held in
    // memory.
    ASSERT_TRUE(Settings::Open(path));
    EXPECT_EQ(Settings::GetInt("fresh"), 1);
}

// Child side of the crash test: writes keys forever, reporting each one after its write returned.
TEST(SettingsCrashChild, Writer) {
    const char* target = std::getenv("TURF_SETTINGS_CRASH_CHILD");
    // In an ordinary run the variable is unset, and the skip keeps the endless loop below from
    // starting.
    if (!target) GTEST_SKIP() << "only runs inside the crash test";
    Settings::Open(target);
    for (int i = 0;; ++i) {
        Settings::SetInt("k" + std::to_string(i), i);
        std::printf("ACK %d\n", i);
        // A pipe is fully buffered by default; without the flush the reports would sit in this
        // process and die with it.
        std::fflush(stdout);
    }
}

TEST_F(SettingsFileTest, EveryAcknowledgedWriteSurvivesKillNine) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        setenv("TURF_SETTINGS_CRASH_CHILD", path.c_str(), 1);
        char self[4096];
        // readlink adds no terminator, hence the spare byte. On failure n is -1, the path becomes
        // empty and execl fails.
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        self[n > 0 ? n : 0] = 0;
        execl(self, self, "--gtest_filter=SettingsCrashChild.Writer", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // While the parent kept its own write end open, fgets would never see end of file if the child
    // died early.
    close(pipefd[1]);
    FILE* in = fdopen(pipefd[0], "r");
    int last = -1, value;
    char line[256];
    while (last < 300 && std::fgets(line, sizeof line, in))
        if (std::sscanf(line, "ACK %d", &value) == 1) last = value;
    kill(pid, SIGKILL);
    int status = 0;
    // The child must be gone, and its file locks with it, before the store is opened here.
    waitpid(pid, &status, 0);
    fclose(in);
    ASSERT_GE(last, 300) << "the writer did not get going";
    ASSERT_TRUE(Settings::Open(path));
    // The child may have written beyond `last`; only keys whose report was read are required.
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(Settings::GetInt("k" + std::to_string(i), -1), i) << "lost key " << i;
}

}  // namespace
