/*
 * Appends the four diagonal sign combinations of effectDistance, with alpha 1 for each.
 */
#include "platform/ui/Outline.h"

void Outline::Offsets(std::vector<Vector2>& offsets, float& alphaEach) const {
    alphaEach = 1.f;
    Vector2 d = effectDistance;
    offsets.insert(offsets.end(), {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}});
}
