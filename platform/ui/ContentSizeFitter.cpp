/*
 * Resizes an element along its PreferredSize axes to what its layout group asks for, or its text
 * when no enabled group exists. With neither, the element keeps its size.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void ContentSizeFitter::Fit() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    Vector2 size;
    // Both lookups are cached under the tree version, and a component found missing stays null
    // until that version changes.
    if (uint64_t tree = transform()->treeVersion(); _partsTree != tree) {
        _group = GetComponent<LayoutGroup>();
        _text = GetComponent<Text>();
        _partsTree = tree;
    }
    if (LayoutGroup* g = _group; g && g->enabled()) {
        size = g->PreferredSize();
    } else if (Text* t = _text; t && t->enabled()) {
        size = {t->preferredWidth(), 0.f};
        if (verticalFit == FitMode::PreferredSize) {
            // Height for the width the text will have.
            if (horizontalFit == FitMode::PreferredSize)
                RectTransform::Kept(gameObject(), _rect, _rectTree)->SetWidth(size.x);
            size.y = t->preferredHeight();
        }
    } else {
        return;
    }
    RectTransform* rt = RectTransform::Kept(gameObject(), _rect, _rectTree);
    Rect r = rt->rect();
    // Writing only on a difference leaves an element that already fits untouched.
    if (horizontalFit == FitMode::PreferredSize && r.width != size.x) rt->SetWidth(size.x);
    if (verticalFit == FitMode::PreferredSize && r.height != size.y) rt->SetHeight(size.y);
}
