/*
 * Exercises DataFolder against a real temporary directory: which paths count as inside the folder,
 * what a failed write leaves behind, how the read limit works and where failure reasons go. Each
 * test gets a fresh tree with "data" as the configured folder and "outside" as its neighbour. The
 * configured path and the injected fault are set through static calls and last beyond a test, so
 * the fixture puts both back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's tree;
        // the remove_all below clears anything left by an earlier process that had the same id.
        root = fs::temp_directory_path() / ("turf-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data" / "screenshots");
        fs::create_directories(root / "outside");
        DataFolder::SetPath((root / "data").string());
    }
    void TearDown() override {
        // Fault and path outlive the fixture, so both are reset here; a fault left on would make
        // writes fail in whichever test runs next.
        DataFolder::SetFault(DataFolder::Fault::None);
        DataFolder::SetPath("");
        fs::remove_all(root);
    }
    std::string In(const std::string& name) const { return (root / "data" / name).string(); }
    fs::path root;
};

TEST_F(DataFolderTest, ContainsResolvesDotDotAndLinksBeforeDeciding) {
    // The link sits inside the folder but points at its neighbour, so a check on the text of the
    // path alone would accept screenshots/away/a.png.
    fs::create_directory_symlink(root / "outside", root / "data" / "screenshots" / "away");
    struct Case {
        std::string path;
        bool inside;
    } cases[] = {
        {In("screenshots/a.png"), true},
        {In("a.png"), true},
        {In("screenshots/../a.png"), true},
        {In("screenshots/../../outside/a.png"), false},
        {In("screenshots/away/a.png"), false},  // a link out of the folder
        {In(""), false},                        // the folder itself
        {(root / "database").string(), false},  // a neighbour whose name starts the same
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DataFolder::Contains(c.path), c.inside) << c.path;
    DataFolder::SetPath("");
    EXPECT_FALSE(DataFolder::Contains(In("a.png")));  // no folder, nothing inside it
}

TEST_F(DataFolderTest, AFailedWriteLeavesTheOlderFileAndNoPartialOne) {
    const std::string file = In("screenshots/a.png");
    ASSERT_TRUE(DataFolder::WriteFile(file, {1, 2, 3}));
    std::vector<uint8_t> back;
    ASSERT_TRUE(DataFolder::ReadFile(file, back));
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));

    // Each fault must stop both the write of {9, 9} and the folder creation; it is lifted before
    // the read, so the comparison with {1, 2, 3} looks at what is really on disk.
    for (DataFolder::Fault fault : {DataFolder::Fault::DiskFull, DataFolder::Fault::ReadOnly}) {
        DataFolder::SetFault(fault);
        EXPECT_FALSE(DataFolder::WriteFile(file, {9, 9}));
        EXPECT_FALSE(DataFolder::CreateFolder(In("more")));
        DataFolder::SetFault(DataFolder::Fault::None);
        ASSERT_TRUE(DataFolder::ReadFile(file, back));
        EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_FALSE(fs::exists(file + ".part"));
    }
    // A read-only folder keeps its files; a full disk still lets old files go.
    DataFolder::SetFault(DataFolder::Fault::ReadOnly);
    EXPECT_FALSE(DataFolder::RemoveFile(file));
    EXPECT_TRUE(fs::exists(file));
    DataFolder::SetFault(DataFolder::Fault::DiskFull);
    EXPECT_TRUE(DataFolder::RemoveFile(file));
    EXPECT_FALSE(DataFolder::RemoveFile(file));  // already gone: false, no throw
}

TEST_F(DataFolderTest, AFileLongerThanTheReaderTakesIsNotRead) {
    const std::string file = In("screenshots/huge.png");
    { std::ofstream(file) << "x"; }
    fs::resize_file(file, (uintmax_t(1) << 30) + 5);  // sparse: nothing is written
    // Starts non-empty so that the check below shows a refused read clears the caller's vector
    // instead of leaving old bytes in it.
    std::vector<uint8_t> bytes{7};
    EXPECT_FALSE(DataFolder::ReadFile(file, bytes, 1 << 20));
    EXPECT_TRUE(bytes.empty());
    fs::resize_file(file, 3);
    // The limit is inclusive: 3 bytes with a limit of 3 are read in full.
    EXPECT_TRUE(DataFolder::ReadFile(file, bytes, 3));
    EXPECT_EQ(bytes.size(), 3u);
}

TEST_F(DataFolderTest, AFolderInTheWayOfTheFileFailsCleanly) {
    // A real failure even for root: the target name is taken by a folder.
    fs::create_directories(In("screenshots/b.png"));
    EXPECT_FALSE(DataFolder::WriteFile(In("screenshots/b.png"), {1}));
    EXPECT_FALSE(fs::exists(In("screenshots/b.png.part")));
    std::ofstream(In("plain")) << "x";
    EXPECT_FALSE(DataFolder::CreateFolder(In("plain/sub")));
}

TEST_F(DataFolderTest, ACallerThatAsksForTheReasonGetsItInsteadOfALogLine) {
    fs::create_directories(In("screenshots/b.png"));
    std::ofstream(In("plain")) << "x";
    // Capturing starts before the first failure, so the empty check further down covers all three
    // calls that pass &why.
    LogCapture log;
    std::string why;
    EXPECT_FALSE(DataFolder::WriteFile(In("screenshots/b.png"), {1}, &why));
    EXPECT_NE(why.find("cannot write " + In("screenshots/b.png")), std::string::npos) << why;
    EXPECT_FALSE(DataFolder::CreateFolder(In("plain/sub"), &why));
    EXPECT_NE(why.find("cannot create " + In("plain/sub")), std::string::npos) << why;
    DataFolder::SetFault(DataFolder::Fault::DiskFull);
    EXPECT_FALSE(DataFolder::WriteFile(In("c.png"), {1}, &why));
    EXPECT_NE(why.find("no space left"), std::string::npos) << why;
    DataFolder::SetFault(DataFolder::Fault::None);
    EXPECT_TRUE(log.Entries().empty());
    // Without the question, the folder logs the reason itself.
    EXPECT_FALSE(DataFolder::WriteFile(In("screenshots/b.png"), {1}));
    EXPECT_EQ(log.CountContaining("cannot write"), 1);
}

}  // namespace
