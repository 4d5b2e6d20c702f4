/*
 * Stateless screen helpers: a pointer test, camera letterboxing and countdown text.
 */
#include "screens/UIUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

bool UIUtils::IsPointerOverUIObject(Vector3 mousePosition) {
    return EventSystem::current().IsPointerOverUI({mousePosition.x, mousePosition.y});
}

// Wider screens leave the cameras' rects untouched. For a 9:16 target (0.5625) on a 0.45 screen, k
// is 0.8, so the picture starts at y = 0.1 and is 0.8 high.
void UIUtils::ForceRatio(const std::vector<Camera*>& cameras, float width, float height) {
    if (height <= 0.f) return;
    float target = width / height;
    float screen = Screen::aspect();
    if (screen >= target) return;
    float k = screen / target;
    for (Camera* cam : cameras)
        if (cam) cam->rect = Rect{0.f, (1.f - k) / 2.f, 1.f, k};
}

// Seconds are rounded down: 65.4 gives "1 : 05", 9.9 gives "09" and 0.5 gives an empty text.
// Negative or non-finite times count as zero.
std::string UIUtils::GetCountDownText(float time) {
    if (!std::isfinite(time) || time < 0.f) time = 0.f;
    int s = std::min(static_cast<int>(std::floor(std::fmod(time, 60.f))), 59);
    int m = static_cast<int>(std::floor(time / 60.f));
    if (m > 0) return std::to_string(m) + (s < 10 ? " : 0" : " : ") + std::to_string(s);
    if (s == 0) return "";
    if (s < 10) return "0" + std::to_string(s);
    return std::to_string(s);
}
