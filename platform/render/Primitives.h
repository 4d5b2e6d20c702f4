#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/Mesh.h"

class SceneObject;
class Transform;

enum class PrimitiveType { Cube, Sphere, Cylinder, Prism, Quad };

// Small meshes for 3D models (skins, props) and flat quads. Faces have their own corners, so
// Lit/Flat shades each one evenly; every triangle faces outwards. Sizes are around the origin.
class Primitives {
public:
    static std::shared_ptr<Mesh> Cube(float size = 1.f);
    static std::shared_ptr<Mesh> Box(Vector3 size);
    // Low-poly sphere: `segments` around, `rings` from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    // Along the y axis, `height` tall.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 20);
    // A regular `sides`-gon extruded along y (3 sides: a triangular prism).
    static std::shared_ptr<Mesh> Prism(int sides = 3, float radius = 0.5f, float height = 1.f);
    // A simple polygon in the x-y plane (either winding) extruded from z = front to z = back.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float front = -0.25f,
                                         float back = 0.25f);
    // A flat w x h rectangle facing the camera (x-y plane), with texture coordinates.
    static std::shared_ptr<Mesh> Quad(float width = 1.f, float height = 1.f);

    // Ear-clipping of a simple polygon; indices into `outline`, triangles wound clockwise as seen
    // from -z (facing an unturned camera). Empty when the polygon is degenerate.
    static std::vector<int> Triangulate(const std::vector<Vector2>& outline);

    // A scene object with a mesh filter and a mesh renderer: Lit/Flat in `color` for solids,
    // Unlit/Texture for the quad.
    static SceneObject* CreateObject(PrimitiveType type, const std::string& name,
                                     Color color = Color::white(), Transform* parent = nullptr);
};
