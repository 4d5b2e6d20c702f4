// The game's executable as a player or a script runs it: bad options, pictures, debug lines,
// the demo's own store, and the game installed under a prefix of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder of its own and runs the game there through the shell, handing
// back exit code and both output streams.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("turf-cli-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Result {
        // Stays -1 for a command that did not exit normally, which no test accepts.
        int code = -1;
        std::string out, err;
    };
    // A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs `exe args` in `cwd` with `env` (VAR=value ... or -u VAR) and a display-less SDL.
    Result Run(const std::string& args, const std::string& env = "", const std::string& exe = TURFLINE_EXE,
               const fs::path& cwd = {}) {
        // The shell parses args and env unquoted, so a test can pass several options, quotes or
        // $(...) in one string. Any -u in env has to come before its assignments, as env reads
        // options first. The output files are named by their full path and land in dir even when
        // cwd is another folder.
        std::string cmd = "cd '" + (cwd.empty() ? dir : cwd).string() + "' && env " + env +
                          " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + exe + "' " + args + " >'" +
                          (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        int status = std::system(cmd.c_str());
        Result r;
        // system gives a wait status, not an exit code. A crash of the game shows as -1 or as the
        // shell's 128 plus the signal number, so it cannot pass for the 0, 1 or 2 the tests
        // expect.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The next Run overwrites both files, so their text is copied into the result now.
        r.out = Read(dir / "out");
        r.err = Read(dir / "err");
        return r;
    }
    fs::path dir;
};

TEST_F(CommandLineTest, BadOptionsGetOneLineNamingWhatIsAcceptedAndExitCodeTwo) {
    // A 1 and 300 zeros: 301 digits, far beyond any 64-bit integer though still finite as a
    // double.
    const std::string huge = "1" + std::string(300, '0');
    // Several cases sit just past a limit: 18446744073709551616 is 2 to the 64th, one more than a
    // 64-bit seed holds, and 8193 is one over the widest window. Others are well-formed only in
    // part, such as 12abc or a list with an empty entry.
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--frames 0", "--frames wants a number of frames from 1 to 100000000"},
        {"--frames -5", "--frames wants a number of frames from 1 to 100000000"},
        {"--frames " + huge, "--frames wants a number of frames from 1 to 100000000"},
        {"--seed -1", "--seed wants a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "--seed wants a whole number from 0 to 18446744073709551615"},
        {"--seed 12abc", "--seed wants a whole number"},
        {"--window 1x1", "--window wants WIDTHxHEIGHT with each side from 64 to 8192"},
        {"--window 8193x960", "--window wants WIDTHxHEIGHT with each side from 64 to 8192"},
        {"--window 540", "--window wants WIDTHxHEIGHT"},
        {"--scene nosuch", "--scene wants one of game, health, showcase, icon"},
        {"--png x.jpg", "--png wants a file name ending in .png"},
        {"--png nofolder/x.png", "--png wants a file in an existing folder"},
        {"--chart x.svg", "--chart wants a file name ending in .png"},
        {"--chart nofolder/x.png", "--chart wants a file in an existing folder"},
        {"--lang fr", "--lang wants zh or en"},
        {"--server nohost", "--server wants HOST:PORT"},
        {"--redirect-hosts a.example,,b.example", "--redirect-hosts wants host names or addresses"},
        {"--redirect-hosts 10.0.0.7:27315", "--redirect-hosts wants host names or addresses"},
        {"--no-such-option", "--no-such-option"},
        // An echoed argument cannot forge a second line.
        {"\"$(printf -- '--x\\nturfline: fine')\"", "--x?turfline: fine"},
        {"--png \"$(printf 'a\\nb')/x.png\"", "a?b is not one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The shell expands the printf cases here, so the game receives an argument with a real
        // newline inside.
        Result r = Run("--headless " + c.args);
        // Code 2 is for options refused up front; a picture or chart that fails at writing gives
        // 1.
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Echoing the 301-digit number would pass this bound by itself.
        EXPECT_LT(r.err.size(), 200u) << "no 300-digit echo";
        EXPECT_EQ(r.out, "") << "nothing ran";
    }
}

TEST_F(CommandLineTest, HostsARoomServerMaySendTheGameToAreTakenAsAList) {
    // Two frames are enough, as only the reading of the option is in question.
    Result r = Run("--headless --frames 2 --data-dir data --redirect-hosts rooms2.example.org,10.0.0.7");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("--redirect-hosts"), std::string::npos) << r.err;
}

// Outside trouble the game plays through, saying once what is wrong and keeping what it finds.
TEST_F(CommandLineTest, AMissingAssetsFolderOrADataFolderThatIsAFileIsNamedAndTheRunGoesOn) {
    Result r = Run("--headless --frames 30 --data-dir data", "TURF_ASSETS=/nonexistent/assets");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("TURF_ASSETS is not a folder (/nonexistent/assets)"), std::string::npos) << r.err;

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game starts.
    std::ofstream(dir / "plain") << "keep me";
    r = Run("--headless --autopilot --seed 7 --frames 2400 --data-dir plain");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("cannot open plain/settings.db"), std::string::npos) << r.err;
    // The path plain/settings.db needs a folder where this file stands; the game must not clear
    // the file away to make one.
    EXPECT_EQ(Read(dir / "plain"), "keep me");
}

TEST_F(CommandLineTest, APictureThatCannotBeWrittenFailsTheRun) {
    fs::create_directories(dir / "taken.png");  // a folder where the file should go
    // The name passes the option check, ending in .png in an existing folder, so the failure comes
    // only at writing and gives 1, not 2. A folder in the way stops even root, which file
    // permissions would not.
    Result r = Run("--headless --frames 2 --data-dir data --png taken.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Could not write the picture"), std::string::npos) << r.err;

    // The ending is accepted in capitals too.
    r = Run("--headless --frames 2 --data-dir data --png shot.PNG");
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream png(dir / "shot.PNG", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the step over the first
    // byte. If the file is missing, magic stays zero and the comparison fails.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// The share chart is written at the end of the run and changes nothing in it; one that cannot be
// written fails the run with one line, after the run has played out.
TEST_F(CommandLineTest, TheShareChartIsWrittenWithoutChangingTheRun) {
    // The fixed seed makes the two runs comparable line by line.
    const std::string run = "--headless --autopilot --seed 5 --frames 900 --data-dir data";
    Result plain = Run(run);
    Result charted = Run(run + " --chart shares.png");
    ASSERT_EQ(charted.code, 0) << charted.err;
    const std::string said = "chart of the shares: shares.png\n";
    ASSERT_NE(charted.out.find(said), std::string::npos) << charted.out;
    // Compares everything printed before the chart line with as much of the plain run: if that
    // line starts at character 1200, the first 1200 characters of both must agree.
    EXPECT_EQ(charted.out.substr(0, charted.out.find(said)), plain.out.substr(0, charted.out.find(said)));
    std::ifstream png(dir / "shares.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    fs::create_directories(dir / "taken.png");  // a folder where the file should go
    Result taken = Run(run + " --chart taken.png");
    EXPECT_EQ(taken.code, 1);
    EXPECT_NE(taken.err.find("Could not write the chart taken.png"), std::string::npos) << taken.err;
    // The summary on standard output shows that the failure came after play, not instead of it.
    EXPECT_NE(taken.out.find("== summary"), std::string::npos) << "the run itself played out";
}

TEST_F(CommandLineTest, DebugLinesShowOnlyWithVerboseAndSayTheAnswerGiven) {
    Result quiet = Run("--headless --frames 30 --data-dir data");
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    // These words mark debug lines; without --verbose none may reach standard error.
    for (const char* line : {"Constant Start", "getChannel", "getAge", "changeState"})
        EXPECT_EQ(quiet.err.find(line), std::string::npos) << line << " in\n" << quiet.err;

    Result verbose = Run("--headless --frames 30 --data-dir data --verbose");
    ASSERT_EQ(verbose.code, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("getChannel none"), std::string::npos) << verbose.err;
    EXPECT_EQ(verbose.err.find("getChannel xiaomi"), std::string::npos) << "the answer, not a cached value";
    EXPECT_NE(verbose.err.find("getAge 18"), std::string::npos) << verbose.err;
}

TEST_F(CommandLineTest, AHeadlessDemoWithoutADataFolderLeavesThePlayersStoreAlone) {
    fs::create_directories(dir / "home");
    // No --data-dir here, on purpose. HOME and XDG_DATA_HOME both point into the scratch folder,
    // since a set XDG_DATA_HOME overrides the default under HOME; even a failing run then stays
    // out of the tester's real store.
    Result r = Run("--headless --autopilot --seed 7 --frames 120",
                   "HOME='" + (dir / "home").string() + "' XDG_DATA_HOME='" +
                       (dir / "home/.local/share").string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "home/.local/share/Brassfen"))
        << "the demo wrote into the player's data folder";
}

TEST_F(CommandLineTest, TheInstalledGameFindsItsAssetsFromItsPrefix) {
    fs::path prefix = dir / "prefix";
    std::string install = "'" + std::string(TURF_CMAKE) + "' --install '" + TURF_BINARY_DIR + "' --prefix '" +
                          prefix.string() + "' >'" + (dir / "install.log").string() + "' 2>&1";
    // A failed install stops the test here with its log, as the checks below need the installed
    // files.
    ASSERT_EQ(std::system(install.c_str()), 0) << Read(dir / "install.log");
    for (const char* f :
         {"bin/turfline", "share/turfline/assets/My/lang.txt", "share/applications/turfline.desktop",
          "share/icons/hicolor/256x256/apps/turfline.png"})
        EXPECT_TRUE(fs::exists(prefix / f)) << f;

    // From another folder, with no hint where the sources are.
    fs::create_directories(dir / "elsewhere");
    // Dropping TURF_ASSETS leaves the game to find its assets by itself. The executable is given
    // by its full path because the command first changes to another folder.
    Result r = Run("--headless --frames 60 --seed 1 --verbose --data-dir data --png last.png",
                   "-u TURF_ASSETS", (prefix / "bin/turfline").string(), dir / "elsewhere");
    ASSERT_EQ(r.code, 0) << r.err;
    // The expected path has its symbolic links resolved, because the temporary folder may itself
    // be reached through one.
    EXPECT_NE(r.err.find("assets from " + fs::weakly_canonical(prefix / "share/turfline/assets").string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("missing"), std::string::npos) << r.err;
    // Relative file names count from the folder the game was started in, not from its prefix.
    EXPECT_TRUE(fs::exists(dir / "elsewhere/last.png"));
}

}  // namespace

// Under a Chinese locale fontconfig names the face in Chinese first; the game must still know
// its font, or it falls back to whatever "sans-serif" is and Chinese may not show.
TEST_F(CommandLineTest, TheChineseFontIsFoundUnderEveryLocale) {
    // The test means something only where this font exists, so elsewhere it is skipped, not
    // failed.
    if (!fs::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) GTEST_SKIP() << "font not installed";
    for (const char* lang : {"zh_CN.UTF-8", "zh_TW.UTF-8", "en_US.UTF-8", "C"}) {
        // LC_ALL would override LANG, and LANGUAGE can change the choice of messages, so both are
        // removed before LANG is set.
        Result r = Run("--headless --frames 2 --data-dir '" + (dir / "data").string() + "'",
                       std::string("-u LC_ALL -u LANGUAGE LANG=") + lang);
        EXPECT_EQ(r.code, 0) << lang;
        EXPECT_EQ(r.err.find("not found"), std::string::npos) << lang << ": " << r.err;
    }
}
