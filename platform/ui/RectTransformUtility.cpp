/*
 * Maps screen points into a rectangle's local or world space, and world points back to the screen,
 * through the canvas found from the rectangle's object; the world conversion and the hit test
 * build on the local one and pass on its failure.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              Vector2& local) {
    if (!rect) return false;
    Canvas* c = Canvas::Of(rect->gameObject());
    if (!c) return false;
    // A failed inversion also returns false, so read local only after true.
    return c->LocalToScreen(rect->transform()).Invert(screen, local);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              Vector3& world) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    world = rect->transform()->TransformPoint({local.x, local.y, 0.f});
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    Rect r = rect->rect();
    // Edges are inclusive: a point on a border shared by two rectangles hits both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const RectTransform* rect, Vector3 world) {
    Canvas* c = rect ? Canvas::Of(rect->gameObject()) : nullptr;
    // Without a canvas, x and y come back unchanged.
    return c ? c->WorldToScreen(world) : Vector2(world.x, world.y);
}
