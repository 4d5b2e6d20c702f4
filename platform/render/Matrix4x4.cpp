/*
 * Builds and combines affine transforms that act on column vectors: the first three columns hold
 * the rotated, scaled axes and the fourth the translation. LocalToWorld climbs the parents
 * recursively, composing one TRS per object.
 */
#include "platform/render/Matrix4x4.h"

#include <cmath>

#include "platform/scene/Transform.h"

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Vector3 x = q * Vector3{s.x, 0.f, 0.f}, y = q * Vector3{0.f, s.y, 0.f}, z = q * Vector3{0.f, 0.f, s.z};
    Matrix4x4 r;
    r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x, r.m[0][3] = p.x;
    r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y, r.m[1][3] = p.y;
    r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z, r.m[2][3] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::LocalToWorld(const Transform* t) {
    Matrix4x4 local = TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The parent's matrix goes on the left so that the local transform reaches a point first.
    return t->parent() ? LocalToWorld(t->parent()) * local : local;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            // The fourth column of `o` has an implied 1 below it, so the translation is added
            // there only; the other columns have a 0.
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

bool Matrix4x4::Mirrors() const {
    float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return det < 0.f;
}

Bounds Matrix4x4::TransformBounds(const Bounds& b) const {
    Vector3 c = MultiplyPoint3x4(b.center), e = b.extents();
    // Absolute values keep the extents from cancelling: a quarter turn about z has the row (0, -1,
    // 0), and extents (1, 2, 3) then give 2 along x.
    Vector3 ext{std::fabs(m[0][0]) * e.x + std::fabs(m[0][1]) * e.y + std::fabs(m[0][2]) * e.z,
                std::fabs(m[1][0]) * e.x + std::fabs(m[1][1]) * e.y + std::fabs(m[1][2]) * e.z,
                std::fabs(m[2][0]) * e.x + std::fabs(m[2][1]) * e.y + std::fabs(m[2][2]) * e.z};
    return Bounds(c, ext * 2.f);
}
