#pragma once
#include "platform/physics2d/Collider2D.h"

// A disc of `radius` around the offset; the radius scales with the larger axis of the object.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void SetRadius(float value);

protected:
    void BuildShape(Shape2D& shape, const Affine2D& m) const override;

private:
    float _radius = 0.5f;
};
