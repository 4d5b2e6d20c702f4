// The game's own face in the assets is optional and outside data: a damaged one is named once
// in the log and the system's face takes over, so text still measures and draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/SdlFonts.h"

namespace fs = std::filesystem;

namespace {

class FontFaceTest : public ::testing::Test {
protected:
    // The root is swapped before the skip, since TearDown runs for a skipped test too and has to
    // find oldRoot filled in. The process id in the folder name keeps test runs going on side by
    // side from sharing files.
    void SetUp() override {
        oldRoot = Resources::Root();
        root = fs::temp_directory_path() / ("turf-fonts-" + std::to_string(getpid()));
        fs::create_directories(root / "fonts");
        Resources::SetRoot(root.string());
        system = SdlFonts::SystemFace(systemIndex);
        if (system.empty()) GTEST_SKIP() << "no system font face (tools/setup installs one)";
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The stream is a temporary, so it is flushed and closed when the statement ends and the file
    // is complete before a test builds SdlFonts. Opening it truncates, so a shorter case leaves no
    // tail of the one before.
    void Face(const std::vector<char>& bytes) {
        std::ofstream(root / "fonts/game.ttf", std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::vector<char> SystemBytes() const {
        std::ifstream in(system, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The face with its line metrics (hhea's ascender and line gap) blown up: every glyph still
    // there, but each line a few hundred times too tall.
    std::vector<char> TallBytes() const {
        std::vector<char> b = SystemBytes();
        // Font files are big-endian: bytes 0x01 0x02 read as 258. The cast to uint8_t matters
        // where char is signed, as a byte of 0x80 or more would otherwise spread its sign over the
        // high bits.
        auto u16 = [&](size_t at) { return size_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); };
        auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
        // A collection starts with "ttcf" and holds the offset of its first face at byte 12; a
        // plain font has its table directory at the start of the file.
        size_t dir = std::string(b.data(), 4) == "ttcf" ? u32(12) : 0;
        for (size_t i = 0, n = u16(dir + 4); i < n; ++i) {
            size_t rec = dir + 12 + 16 * i;
            if (std::string(b.data() + rec, 4) != "hhea") continue;
            // The offset in a table record counts from the start of the file, in a collection too,
            // so dir is not added here.
            size_t at = u32(rec + 8);
            b[at + 4] = b[at + 8] = char(0x7d);  // ascender and line gap: 32,000 units
            b[at + 5] = b[at + 9] = 0;
        }
        return b;
    }

    std::string oldRoot, system;
    int systemIndex = 0;
    fs::path root;
};

TEST_F(FontFaceTest, ADamagedGameFaceIsNamedOnceAndTheSystemFaceTakesOver) {
    std::vector<char> good = SystemBytes();
    // Guarantees that the 2048-byte case below stays within the data and really cuts the file
    // short.
    ASSERT_GT(good.size(), 4096u);
    std::vector<char> scrambled = good;
    // Starting at 12 leaves the file's leading signature as it was, and XOR with a nonzero value
    // is sure to change each byte it touches: 12, 19, 26 and so on.
    for (size_t i = 12; i < scrambled.size(); i += 7) scrambled[i] = char(scrambled[i] ^ 0x5a);
    const struct {
        const char* what;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a face at all", std::vector<char>(3000, 'x')},
        {"cut short", std::vector<char>(good.begin(), good.begin() + 2048)},
        {"its tables scrambled", scrambled},
        {"lines hundreds of times too tall", TallBytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Face(c.bytes);
        LogCapture log;
        SdlFonts fonts;
        EXPECT_EQ(fonts.path(), system);
        EXPECT_EQ(log.CountContaining("game.ttf is damaged"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        ASSERT_TRUE(fonts.Face(24));
        EXPECT_GT(fonts.MeasureWidth("Turf", 24), 10.f);
        EXPECT_GT(fonts.LineHeight(24), 20.f);
        EXPECT_LT(fonts.LineHeight(24), 24.f * SdlFonts::kMaxLineRatio);
    }
}

TEST_F(FontFaceTest, AWholeGameFaceIsUsedAsItIs) {
    // The copy is a whole file and its name carries no face index, so the test needs the system
    // face to be the one at index 0.
    if (systemIndex != 0) GTEST_SKIP() << "the system face is not the first of its file";
    Face(SystemBytes());
    LogCapture log;
    SdlFonts fonts;
    EXPECT_EQ(fonts.path(), (root / "fonts/game.ttf").string());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_GT(fonts.MeasureWidth("Turf", 24), 10.f);
}

}  // namespace
