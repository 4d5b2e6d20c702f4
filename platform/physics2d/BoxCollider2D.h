#pragma once
#include "platform/physics2d/Collider2D.h"

// A solid rectangle of `size` centred on the offset, turned and scaled with the object.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void SetSize(Vector2 value);

protected:
    void BuildShape(Shape2D& shape, const Affine2D& m) const override;

private:
    Vector2 _size{1.f, 1.f};
};
