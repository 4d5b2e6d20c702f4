#pragma once
#include <string>
#include <vector>

#include "core/types/Vector3.h"

class Camera;

// Stateless helpers for the screens.
class UIUtils {
public:
    // Is any UI element under this screen point?
    static bool IsPointerOverUIObject(Vector3 mousePosition);
    // Letterboxes the cameras to a width:height picture when the screen is narrower than that.
    static void ForceRatio(const std::vector<Camera*>& cameras, float width, float height);
    // "m : ss" with minutes, "0s" under ten seconds, "ss" otherwise, and an empty text at zero.
    static std::string GetCountDownText(float time);
};
