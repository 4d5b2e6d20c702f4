/*
 * Lays out the home screen at three window shapes in two languages, opens the settings bar and
 * checks that its entries and the title do not overlap. SetUp picks the shape and language from
 * the test parameter, and the test then shows the optional entry, taps the gear and waits before
 * measuring. Rectangles are compared in screen pixels, so elements with different parents can be
 * tested against each other. Texts are measured by their letters rather than by their box, which
 * may be much larger than what is drawn.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/SettingsBar.h"
#include "tests/screens/ScreensFixture.h"

namespace {

struct Shape {
    int width, height;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Shape. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

// The home screen with its settings bar open, on a phone, a narrow phone and a landscape window,
// in both languages: every entry of the bar stays clear of the title and on the screen.
class HomeLayoutTest : public ScreensFixture,
                       public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {
protected:
    void SetUp() override {
        render = true;
        // The size goes in before the base SetUp, so that whatever it builds from width and height
        // already has this shape.
        width = std::get<0>(GetParam()).width;
        height = std::get<0>(GetParam()).height;
        ScreensFixture::SetUp();
        LocalizationManager::GetInstance().setLang(std::get<1>(GetParam()));
        Frame();
        ui->Home();
        Frames(2);
    }
    // An element's rectangle on the screen (pixels, origin bottom-left).
    static Rect OnScreen(Component* element) {
        auto* rt = element->GetComponent<RectTransform>();
        UiAffine a = Canvas::Of(element->gameObject())->LocalToScreen(rt->transform());
        Rect r = rt->rect();
        // Two opposite corners describe the whole rectangle as long as the element is not rotated.
        // The min and abs below keep the result well formed when the transform mirrors an axis:
        // corners at x 300 and 100 give x 100, width 200.
        Vector2 lo = a.Apply({r.x, r.y}), hi = a.Apply({r.xMax(), r.yMax()});
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    // What a text's letters cover: its line centred in its rectangle.
    static Rect Letters(Text* t) {
        auto* rt = t->GetComponent<RectTransform>();
        UiAffine a = Canvas::Of(t->gameObject())->LocalToScreen(rt->transform());
        // For a line of 200 by 40 units this takes the local corners 100 left and 20 below the
        // centre, and 100 right and 20 above it.
        Vector2 c = rt->rect().center(), half{t->preferredWidth() * 0.5f, t->preferredHeight() * 0.5f};
        Vector2 lo = a.Apply(c - half), hi = a.Apply(c + half);
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    // The comparisons are strict, so rectangles that only share an edge do not meet: one ending at
    // x 10 and one starting at x 10 are clear of each other.
    static bool Meet(const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
};

TEST_P(HomeLayoutTest, TheOpenSettingsBarStaysClearOfTheTitle) {
    SettingsBar* bar = R().SettingsBar.get();
    ASSERT_TRUE(bar);
    // The privacy entry too, as on the channels whose publisher button it carries: four entries.
    bar->references.PolicyImage->gameObject()->SetActive(true);
    ui->ShowGDPRButton(true);
    Tap(bar->references.SettingsButton.get());
    // The rectangles are read once, so the bar gets time to open before they are measured.
    Seconds(0.4f);
    ASSERT_TRUE(bar->IsOpened());
    const auto& s = bar->references;
    std::vector<std::pair<const char*, Component*>> entries = {{"gear", s.SettingsButton.get()},
                                                               {"vibration", s.VibrationButton.get()},
                                                               {"music", s.MusicButton.get()},
                                                               {"language", s.LanguageImage.get()},
                                                               {"policy", s.PolicyImage.get()}};
    Transform* home = R().Home->transform();
    Text* title = home->Find("Title")->gameObject()->GetComponent<Text>();
    Text* subtitle = home->Find("Subtitle")->gameObject()->GetComponent<Text>();
    Rect letters = Letters(title), sub = Letters(subtitle);
    for (auto [name, entry] : entries) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->gameObject()->activeInHierarchy());
        Rect r = OnScreen(entry);
        EXPECT_FALSE(Meet(r, letters))
            << "entry " << r.x << "," << r.y << " " << r.width << "x" << r.height << " title " << letters.x
            << "," << letters.y << " " << letters.width << "x" << letters.height;
        EXPECT_FALSE(Meet(r, sub));
        EXPECT_GE(r.x, 0.f);
        // With the origin at the bottom, yMax is the entry's top edge; reaching the window's edge
        // exactly still passes.
        EXPECT_LE(r.yMax(), float(height));
    }
    Snapshot(std::string("home_settings_open_") + std::get<0>(GetParam()).name + "_" +
             std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, HomeLayoutTest,
                         ::testing::Combine(::testing::Values(Shape{540, 960, "540x960"},
                                                              Shape{432, 960, "432x960"},
                                                              Shape{960, 640, "960x640"}),
                                            ::testing::Values("en", "zh")),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique; shape and language together give for
                             // example 540x960_en.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
