/*
 * Turns a size and offset into four mapped corners, so rotation and uneven scale carry over.
 */
#include "platform/physics2d/BoxCollider2D.h"

#include <cmath>

void BoxCollider2D::SetSize(Vector2 value) {
    // Dropping the sign first means -2 over a current 2 is no edit.
    value = {std::fabs(value.x), std::fabs(value.y)};
    if (value.ExactlyEquals(_size)) return;
    _size = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(Shape2D& shape, const Affine2D& m) const {
    Vector2 o = offset(), h = _size * 0.5f;
    shape.SetRegion({{m.Apply({o.x - h.x, o.y - h.y}), m.Apply({o.x + h.x, o.y - h.y}),
                      m.Apply({o.x + h.x, o.y + h.y}), m.Apply({o.x - h.x, o.y + h.y})}});
}
