/*
 * Keeps a radius of zero or more and maps it with the offset to a world-space circle.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <string>

#include "platform/log/Log.h"

void CircleCollider2D::SetRadius(float value) {
    // The negated test also catches NaN, which a plain value < 0 would let through.
    if (!(value >= 0.f)) {
        Log::Warning("CircleCollider2D: negative radius " + std::to_string(value) + ", using 0");
        value = 0.f;
    }
    if (value == _radius) return;
    _radius = value;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(Shape2D& shape, const Affine2D& m) const {
    shape.SetCircle(m.Apply(offset()), _radius * m.RadiusScale());
}
