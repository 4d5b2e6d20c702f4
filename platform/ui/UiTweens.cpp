/*
 * Builds tweens that carry one visual property of a UI element to an end value. Each method checks
 * its pointer, then hands Tween::To the component as target, a getter, a setter, the end value and
 * the duration. The lambdas hold the raw component pointer, so they rely on the tween ending with
 * its target. Positions and sizes travel as Vector3 and are cut back to two components in the
 * setter.
 */
#include "platform/ui/UiTweens.h"

#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// On null, logs the calling method's name, as in "UiTweens.DOFade => no element to tween", and the
// caller then returns a default Tween.
bool Check(const void* p, const char* what) {
    if (p) return true;
    Log::Error(std::string("UiTweens.") + what + " => no element to tween");
    return false;
}
Vector3 V3(Vector2 v) {
    return {v.x, v.y, 0.f};
}
}  // namespace

Tween UiTweens::DOFade(Graphic* g, float endAlpha, float duration) {
    if (!Check(g, "DOFade")) return {};
    // Writes the alpha alone, so a change other code makes to red, green or blue during the fade
    // is kept.
    return Tween::To(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration);
}

Tween UiTweens::DOFade(CanvasGroup* group, float endAlpha, float duration) {
    if (!Check(group, "DOFade")) return {};
    return Tween::To(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration);
}

Tween UiTweens::DOColor(Graphic* g, Color end, float duration) {
    if (!Check(g, "DOColor")) return {};
    // Writes all four channels, so a DOFade running on the same graphic competes with it for the
    // alpha.
    return Tween::To(
        g, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

Tween UiTweens::DOFillAmount(Image* image, float end, float duration) {
    if (!Check(image, "DOFillAmount")) return {};
    return Tween::To(
        image, [image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, end,
        duration);
}

Tween UiTweens::DOAnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (!Check(rect, "DOAnchorPos")) return {};
    return Tween::To(
        rect, [rect] { return V3(rect->anchoredPosition()); },
        [rect](Vector3 v) {
            rect->SetAnchoredPosition({v.x, v.y});
        },
        V3(end), duration);
}

Tween UiTweens::DOAnchorPosX(RectTransform* rect, float end, float duration) {
    if (!Check(rect, "DOAnchorPosX")) return {};
    return Tween::To(
        rect, [rect] { return rect->anchoredPosition().x; },
        [rect](float x) {
            // Y is read afresh at each write, so this can run beside DOAnchorPosY on one rect: at
            // (10, 40), a step to 25 writes (25, 40).
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        },
        end, duration);
}

Tween UiTweens::DOAnchorPosY(RectTransform* rect, float end, float duration) {
    if (!Check(rect, "DOAnchorPosY")) return {};
    return Tween::To(
        rect, [rect] { return rect->anchoredPosition().y; },
        [rect](float y) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        },
        end, duration);
}

Tween UiTweens::DOSizeDelta(RectTransform* rect, Vector2 end, float duration) {
    if (!Check(rect, "DOSizeDelta")) return {};
    return Tween::To(
        rect, [rect] { return V3(rect->sizeDelta()); },
        [rect](Vector3 v) {
            rect->SetSizeDelta({v.x, v.y});
        },
        V3(end), duration);
}
