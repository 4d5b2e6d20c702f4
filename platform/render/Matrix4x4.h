#pragma once
#include "core/types/Bounds.h"
#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"

class Transform;

// An affine transform (the bottom row is always 0 0 0 1), row-major.
struct Matrix4x4 {
    float m[3][4] = {{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The object's local-to-world transform through its parents.
    static Matrix4x4 LocalToWorld(const Transform* transform);

    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Axis-aligned box around the transformed corners of `b`.
    Bounds TransformBounds(const Bounds& b) const;
    // Whether the transform mirrors (negative determinant): triangle windings flip.
    bool Mirrors() const;
};
