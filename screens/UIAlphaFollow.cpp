/*
 * Copies only the alpha, each LateUpdate: 0.8 times a factor of 1.5 is clamped to 1.
 */
#include "screens/UIAlphaFollow.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

void UIAlphaFollow::LateUpdate() {
    Graphic* t = target.get();
    Graphic* own = GetComponent<Graphic>();
    if (t && own) own->color.a = std::clamp(t->color.a * factor, 0.f, 1.f);
}
