/*
 * Each frame, places a shadow image at its target's anchored position plus an offset, and makes it
 * transparent while the target is missing or inactive.
 */
#include "screens/UIRankShadow.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void UIRankShadow::Start() {
    _rectTransform = GetComponent<RectTransform>();
}

void UIRankShadow::Update() {
    RectTransform* target = Target.get();
    bool shown = target && target->gameObject()->activeInHierarchy();
    if (shown)
        if (RectTransform* own = _rectTransform.get())
            own->SetAnchoredPosition(target->anchoredPosition() + Offset);
    // Hiding by alpha keeps the component itself active, so a later Update can show it again.
    if (Image* image = GetComponent<Image>()) image->color.a = shown ? kAlpha : 0.f;
}
