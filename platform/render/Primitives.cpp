/*
 * Generates meshes in code and can wrap one in a scene object. The solid shapes feed faces and an
 * outward direction to Builder, which fixes the winding, gives each face its own corners and moves
 * the arrays into a Mesh; because faces share no corners, the computed normals are flat. Cube goes
 * through Box and Cylinder through Prism, while Extrude first needs Triangulate to fill its
 * outline.
 */
#include "platform/render/Primitives.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

// Collects faces with their own corners; each triangle is turned to face away from `inside`
// unless told its winding is already right.
struct Builder {
    std::vector<Vector3> v;
    std::vector<int> t;
    std::vector<Vector2> uv;

    // `outward` need only be roughly right: the sign of its dot product with the normal decides
    // whether two corners are swapped, so callers can list them in either order.
    void Tri(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(n, outward) < 0.f) std::swap(b, c);
        int i = int(v.size());
        v.insert(v.end(), {a, b, c});
        uv.insert(uv.end(), {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}});
        t.insert(t.end(), {i, i + 1, i + 2});
    }
    // The corners must follow the rim in order, since the face is split along a to c. Swapping b
    // and d reverses the winding but keeps that diagonal.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(n, outward) < 0.f) std::swap(b, d);
        int i = int(v.size());
        v.insert(v.end(), {a, b, c, d});
        uv.insert(uv.end(), {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
        t.insert(t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // Vertices go in first because the mesh checks the other arrays against their count. The
        // arrays are moved out, so a Builder serves for one mesh.
        m->SetVertices(std::move(v));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }
};

// Shoelace sum, positive for counter-clockwise outlines: (0, 0), (1, 0), (1, 1), (0, 1) gives 1,
// and the reverse order -1.
float SignedArea(const std::vector<Vector2>& p) {
    double a = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return float(a * 0.5);
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Cube(float size) {
    return Box({size, size, size});
}

std::shared_ptr<Mesh> Primitives::Box(Vector3 s) {
    Builder b;
    Vector3 h = s * 0.5f;
    // Maps corner signs to half sizes: for size (2, 4, 6), P(-1, 1, -1) is (-1, 2, -3).
    auto P = [&](float x, float y, float z) { return Vector3{x * h.x, y * h.y, z * h.z}; };
    b.Quad(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), {0, 0, -1});
    b.Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1});
    b.Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), {0, -1, 0});
    b.Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), {0, 1, 0});
    b.Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), {-1, 0, 0});
    b.Quad(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), {1, 0, 0});
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    // Fewer than three segments enclose nothing, and with fewer than two rings the top and bottom
    // rows would be the same row.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    auto P = [&](int ring, int seg) {
        float theta = Maths::PI * float(ring) / float(rings);
        float phi = 2.f * Maths::PI * float(seg) / float(segments);
        return Vector3{radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                       radius * std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            Vector3 a = P(r, s), c = P(r + 1, s), d = P(r + 1, s + 1), e = P(r, s + 1);
            Vector3 out = (a + c + d + e) * 0.25f;
            // At the top pole a and e coincide, at the bottom c and d do, so these rows take one
            // triangle instead of a quad with an empty half.
            if (r == 0)
                b.Tri(a, c, d, out);
            else if (r == rings - 1)
                b.Tri(a, c, e, out);
            else
                b.Quad(a, c, d, e, out);
        }
    }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
    auto m = Prism(std::max(segments, 3), radius, height);
    m->name = "Cylinder";
    return m;
}

std::shared_ptr<Mesh> Primitives::Prism(int sides, float radius, float height) {
    sides = std::max(sides, 3);
    Builder b;
    float hy = height * 0.5f;
    auto ring = [&](int i, float y) {
        // The remainder makes the last side end exactly on the first corner. The added quarter
        // turn puts that corner on the positive z axis.
        float a = 2.f * Maths::PI * float(i % sides) / float(sides) + Maths::PI * 0.5f;
        return Vector3{radius * std::cos(a), y, radius * std::sin(a)};
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 a = ring(i, -hy), c = ring(i + 1, -hy), d = ring(i + 1, hy), e = ring(i, hy);
        Vector3 mid = (a + c) * 0.5f;
        b.Quad(a, c, d, e, {mid.x, 0.f, mid.z});
        b.Tri({0.f, hy, 0.f}, e, d, {0.f, 1.f, 0.f});
        b.Tri({0.f, -hy, 0.f}, a, c, {0.f, -1.f, 0.f});
    }
    return b.Finish(sides == 3 ? "Prism" : "Prism");
}

std::shared_ptr<Mesh> Primitives::Extrude(const std::vector<Vector2>& outline, float front, float back) {
    std::vector<int> caps = Triangulate(outline);
    // Failure still returns a mesh, an empty one, rather than null.
    if (caps.empty()) {
        Log::Warning("Primitives.Extrude: the outline is not a simple polygon with area");
        return std::make_shared<Mesh>();
    }
    // The front cap is turned towards negative z, so it has to lie at the smaller z.
    if (front > back) std::swap(front, back);
    Builder b;
    for (size_t i = 0; i + 2 < caps.size(); i += 3) {
        Vector2 p0 = outline[size_t(caps[i])], p1 = outline[size_t(caps[i + 1])],
                p2 = outline[size_t(caps[i + 2])];
        b.Tri({p0.x, p0.y, front}, {p1.x, p1.y, front}, {p2.x, p2.y, front}, {0, 0, -1});
        b.Tri({p0.x, p0.y, back}, {p1.x, p1.y, back}, {p2.x, p2.y, back}, {0, 0, 1});
    }
    // Outward side normal: the edge turned away from the inside, by the outline's winding.
    float sign = SignedArea(outline) > 0.f ? 1.f : -1.f;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
        Vector2 e = q - p;
        // The edge turned a quarter clockwise: (1, 0) along the bottom of a counter-clockwise
        // square gives (0, -1), which points out. For a clockwise outline the sign flips it.
        Vector3 out{e.y * sign, -e.x * sign, 0.f};
        b.Quad({p.x, p.y, front}, {q.x, q.y, front}, {q.x, q.y, back}, {p.x, p.y, back}, out);
    }
    return b.Finish("Extrusion");
}

std::shared_ptr<Mesh> Primitives::Quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float x = w * 0.5f, y = h * 0.5f;
    m->SetVertices({{-x, -y, 0.f}, {-x, y, 0.f}, {x, y, 0.f}, {x, -y, 0.f}});
    m->SetUVs({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
    // Both triangles run clockwise seen from negative z, so the quad faces that way.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other remaining
// corner. The result indexes `outline` and is empty for fewer than three corners or almost no
// area. The square (0, 0), (1, 0), (1, 1), (0, 1) gives 3, 1, 0 and then 1, 3, 2.
std::vector<int> Primitives::Triangulate(const std::vector<Vector2>& outline) {
    std::vector<int> out;
    size_t n = outline.size();
    if (n < 3) return out;
    float area = SignedArea(outline);
    if (std::fabs(area) < 1e-9f) return out;
    std::vector<int> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = int(i);
    if (area < 0.f) std::reverse(idx.begin(), idx.end());  // work counter-clockwise
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return Vector2::Cross(b - a, c - a); };
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            Vector2 a = outline[size_t(idx[ip])], b = outline[size_t(idx[i])], c = outline[size_t(idx[in])];
            // Straight corners are skipped too; they would give a triangle without area.
            if (cross(a, b, c) <= 0.f) continue;  // reflex corner
            bool inside = false;
            for (size_t k = 0; k < idx.size() && !inside; ++k) {
                if (k == ip || k == i || k == in) continue;
                Vector2 p = outline[size_t(idx[k])];
                // The inside of a counter-clockwise triangle lies left of each edge. Zero counts
                // as inside, so a corner on the rim also blocks the cut.
                inside = cross(a, b, p) >= 0.f && cross(b, c, p) >= 0.f && cross(c, a, p) >= 0.f;
            }
            if (inside) continue;
            // Counter-clockwise in x-y is anticlockwise to the camera: emit a, c, b to face it.
            out.insert(out.end(), {idx[ip], idx[in], idx[i]});
            // Erasing shifts the positions after i, so the scan starts over with the smaller
            // polygon.
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        // Without a cut the next pass would find the same polygon; the triangles made so far are
        // returned.
        if (!clipped) break;
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[2], idx[1]});
    return out;
}

SceneObject* Primitives::CreateObject(PrimitiveType type, const std::string& name, Color color,
                                      Transform* parent) {
    SceneObject* o = Engine::CreateObject(name, parent);
    auto* filter = o->AddComponent<MeshFilter>();
    auto* renderer = o->AddComponent<MeshRenderer>();
    std::shared_ptr<Material> mat;
    // Each call builds a new mesh and SetMesh marks it as the filter's own, so editing it through
    // mesh() makes no copy and changes no other object.
    switch (type) {
        case PrimitiveType::Cube:
            filter->SetMesh(Cube());
            break;
        case PrimitiveType::Sphere:
            filter->SetMesh(Sphere());
            break;
        case PrimitiveType::Cylinder:
            filter->SetMesh(Cylinder());
            break;
        case PrimitiveType::Prism:
            filter->SetMesh(Prism());
            break;
        case PrimitiveType::Quad:
            filter->SetMesh(Quad());
            break;
    }
    mat = std::make_shared<Material>(type == PrimitiveType::Quad ? Shader::UnlitTexture : Shader::LitFlat);
    mat->SetColorMain(color);
    renderer->SetMaterial(mat);
    return o;
}
