/*
 * Runs the UI tween shortcuts over simulated frames of 1/60 s and checks the values they leave on
 * an image, a canvas group and a rect transform. A second test covers a target destroyed during
 * its tween and one that was null from the start.
 */
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"
#include "tests/platform/ui/UiTestFixture.h"

class UiTweensTest : public UiTest {};

TEST_F(UiTweensTest, ShortcutsReachTheirEndValues) {
    Canvas* c = PixelCanvas();
    Image* img = UiFactory::CreateImage("Bar", c->transform(), {100.f, 20.f}, Color::white());
    img->type = Image::Type::Filled;
    img->SetFillAmount(0.f);
    auto* group = c->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* rt = img->rectTransform();
    bool done = false;
    UiTweens::DOFillAmount(img, 0.599f, 0.2f).OnComplete([&] { done = true; });
    UiTweens::DOFade(img, 0.25f, 0.3f);
    UiTweens::DOFade(group, 0.f, 0.3f);
    UiTweens::DOAnchorPosX(rt, -650.f, 0.2f);
    UiTweens::DOSizeDelta(rt, {200.f, 40.f}, 0.2f);
    // Six frames are 0.1 s, half of the 0.2 s fill, so the amount must lie strictly between its
    // two ends.
    Step(6);
    EXPECT_GT(img->fillAmount(), 0.f);
    EXPECT_LT(img->fillAmount(), 0.599f);
    // 26 frames in all, about 0.43 s, outlast the longest tween here (0.3 s).
    Step(20);
    EXPECT_TRUE(done);
    EXPECT_NEAR(img->fillAmount(), 0.599f, 1e-4f);
    EXPECT_NEAR(img->color.a, 0.25f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.f, 1e-4f);
    EXPECT_NEAR(rt->anchoredPosition().x, -650.f, 1e-3f);
    EXPECT_TRUE(rt->sizeDelta() == Vector2(200.f, 40.f));
}

TEST_F(UiTweensTest, DestroyedTargetsEndQuietlyAndNullIsRefused) {
    Canvas* c = PixelCanvas();
    Image* img = UiFactory::CreateImage("Gone", c->transform(), {10.f, 10.f}, Color::white());
    UiTweens::DOColor(img, Color::red(), 0.5f);
    Engine::Destroy(img->gameObject());
    Step(40);  // no crash touching the dead image
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    LogCapture log;
    // DOFade also takes a CanvasGroup, so the cast picks the Image overload.
    EXPECT_FALSE(UiTweens::DOFade(static_cast<Image*>(nullptr), 0.f, 1.f).IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
