#pragma once
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/tween/Tween.h"

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

// Tween shortcuts for UI elements. Each tween targets its component: destroying the element
// ends it quietly, and Tweens::Kill(component) stops it. A null element logs an error and gives
// an empty handle.
class UiTweens {
public:
    // Alpha of the colour (images, texts, any graphic) or of a canvas group.
    static Tween DOFade(Graphic* graphic, float endAlpha, float duration);
    static Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
    static Tween DOColor(Graphic* graphic, Color end, float duration);
    static Tween DOFillAmount(Image* image, float end, float duration);
    static Tween DOAnchorPos(RectTransform* rect, Vector2 end, float duration);
    static Tween DOAnchorPosX(RectTransform* rect, float end, float duration);
    static Tween DOAnchorPosY(RectTransform* rect, float end, float duration);
    static Tween DOSizeDelta(RectTransform* rect, Vector2 end, float duration);
};
