/*
 * Checks the countdown text against a table of times, and the camera rects that ForceRatio sets on
 * a screen narrower than the asked ratio and on one that matches it.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "screens/UIUtils.h"
#include "tests/support/EngineFixture.h"

namespace {

TEST(UIUtilsTest, CountDownTexts) {
    // Fractions are cut, not rounded (7.9 gives "07"), anything under one second is empty, and
    // minutes appear from 60 up.
    struct Case {
        float time;
        const char* text;
    } cases[] = {
        {65.f, "1 : 05"}, {0.f, ""},         {7.f, "07"},        {7.9f, "07"},
        {0.5f, ""},       {10.f, "10"},      {59.99f, "59"},     {60.f, "1 : 00"},
        {70.f, "1 : 10"}, {125.f, "2 : 05"}, {600.f, "10 : 00"}, {-3.f, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UIUtils::GetCountDownText(c.time), c.text) << c.time;
}

class ForceRatioTest : public EngineFixture {
protected:
    // The tests resize the shared Screen, so 540 x 960 is put back for whichever test runs next.
    void TearDown() override {
        Screen::SetSize(540, 960);
        EngineFixture::TearDown();
    }
};

TEST_F(ForceRatioTest, NarrowScreensGetACentredBandAndWiderOnesStayAsTheyAre) {
    auto* a = Engine::CreateObject("a")->AddComponent<Camera>();
    auto* b = Engine::CreateObject("b")->AddComponent<Camera>();
    Screen::SetSize(500, 1000);  // 0.5 wide per unit of height, narrower than 9:16
    UIUtils::ForceRatio({a, b}, 9.f, 16.f);
    // 0.5 / 0.5625 is about 0.889 of the height, leaving about 0.056 below and above the band.
    float k = 0.5f / (9.f / 16.f);
    for (Camera* c : {a, b}) {
        EXPECT_FLOAT_EQ(c->rect.x, 0.f);
        EXPECT_FLOAT_EQ(c->rect.width, 1.f);
        EXPECT_FLOAT_EQ(c->rect.height, k);
        EXPECT_FLOAT_EQ(c->rect.y, (1.f - k) / 2.f);
    }
    // The first half left this rect shortened; starting from full height shows that a matching
    // screen changes nothing.
    a->rect = Rect{0.f, 0.f, 1.f, 1.f};
    Screen::SetSize(900, 1600);  // exactly the ratio: unchanged
    UIUtils::ForceRatio({a}, 9.f, 16.f);
    EXPECT_FLOAT_EQ(a->rect.height, 1.f);
}

}  // namespace
