#pragma once
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"

class RectTransform;

// Screen points and UI rectangles, through the canvas that shows the rectangle (so overlay and
// camera canvases need no camera argument).
class RectTransformUtility {
public:
    // The screen point in the rectangle's local space; false when it has no canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, Vector2& local);
    // The screen point on the rectangle's canvas plane, in world units.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen, Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen);
    // Where a world point of the rectangle's canvas is on the screen.
    static Vector2 WorldToScreenPoint(const RectTransform* rect, Vector3 world);
};
