#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestFixture.h"

// With the built-in metrics a Latin character is half an em wide, a Chinese one a full em, and
// a line is 1.2 em tall.
class TextLayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        text = UiFactory::CreateText("T", PixelCanvas()->transform(), "", 20, Color::black(),
                                     TextAnchor::UpperLeft, {55.f, 200.f});
    }
    std::vector<std::string> Lines(float scale = 1.f) {
        std::vector<std::string> out;
        for (const Text::Line& l : text->LayoutFor(scale).lines)
            out.push_back(text->text.substr(l.begin, l.end - l.begin));
        return out;
    }
    Text* text = nullptr;
};

TEST_F(TextLayoutTest, LinesBreakAtSpacesBetweenChineseCharactersAndInsideOverlongWords) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aa bb cc", {"aa bb", "cc"}},
        {"你好世界", {"你好", "世界"}},
        {"ab你好吗", {"ab你", "好吗"}},
        {"abcdefghijkl", {"abcde", "fghij", "kl"}},
        {"one\ntwo", {"one", "two"}},
        {"", {""}},
        // Punctuation stays with its word: never "！" alone at a line's start, never "（" at its end.
        {"你好！", {"你", "好！"}},
        {"你好!!", {"你", "好!!"}},
        {"你好，世界", {"你", "好，", "世界"}},
        {"你（好", {"你", "（好"}},
    };
    for (const Case& c : cases) {
        text->text = c.text;
        EXPECT_EQ(Lines(), c.lines) << c.text;
    }
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->text = "aa bb cc";
    EXPECT_EQ(Lines(), std::vector<std::string>{"aa bb cc"});
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    text->text = "ab";  // 20 wide, 24 tall at 20 px
    text->rectTransform()->SetSizeDelta({100.f, 100.f});
    struct Case {
        TextAnchor anchor;
        float x, y;  // top-left of the line, local (rect is -50..50)
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -50.f, 50.f},
        {TextAnchor::UpperRight, 30.f, 50.f},
        {TextAnchor::MiddleCenter, -10.f, 12.f},
        {TextAnchor::LowerCenter, -10.f, -26.f},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        const Text::Layout& l = text->LayoutFor(1.f);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].topLeft.x, c.x, 1e-3f) << int(c.anchor);
        EXPECT_NEAR(l.lines[0].topLeft.y, c.y, 1e-3f) << int(c.anchor);
    }
}

TEST_F(TextLayoutTest, FontIsSizedForTheScreenAndBestFitShrinksToFit) {
    text->text = "aa bb cc";
    // Twice the pixels per unit: the font is rasterised at 40 px, the layout is unchanged.
    const Text::Layout& l = text->LayoutFor(2.f);
    EXPECT_EQ(l.pixelSize, 40);
    EXPECT_EQ(Lines(2.f), (std::vector<std::string>{"aa bb", "cc"}));

    text->rectTransform()->SetSizeDelta({100.f, 30.f});
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 60;
    // "aa bb cc" on one line at size s is 4 s wide and 1.2 s tall: 25 is the largest that fits.
    EXPECT_EQ(text->LayoutFor(1.f).pixelSize, 25);
    text->verticalOverflow = VerticalWrapMode::Truncate;
    text->resizeTextForBestFit = false;
    text->fontSize = 20;
    text->rectTransform()->SetSizeDelta({55.f, 30.f});
    EXPECT_EQ(Lines(), std::vector<std::string>{"aa bb"});  // the second line does not fit
}

// A text no screen could show (a million-character name) is cut before layout, on a code point
// boundary, with a warning; normal texts are left alone.
TEST_F(TextLayoutTest, AbsurdLengthsAreCutBeforeLayout) {
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    struct Case {
        std::string text;
        size_t kept;  // bytes
        int warnings;
    } cases[] = {
        {std::string(1000000, 'x'), Text::kMaxCodePoints, 1},
        {"a" +
             [] {
                 std::string s;
                 for (int i = 0; i < 20000; ++i) s += "龙";
                 return s;
             }(),
         1 + 3 * (Text::kMaxCodePoints - 1), 1},
        {std::string(Text::kMaxCodePoints, 'y'), Text::kMaxCodePoints, 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        text->text = c.text;
        const Text::Layout& l = text->LayoutFor(1.f);
        EXPECT_EQ(text->text.size(), c.kept);
        EXPECT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(log.CountContaining("too long to lay out"), c.warnings);
        text->LayoutFor(1.f);  // cut once, not every frame
        EXPECT_EQ(log.CountContaining("too long to lay out"), c.warnings);
    }
}
