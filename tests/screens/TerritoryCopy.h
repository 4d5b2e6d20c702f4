#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

// The copy of a final territory as the participant makes it: a flat mesh over a shadow child,
// with a box collider fitted to it.
inline SceneObject* MakeTerritoryCopy(Vector2 centre, Vector2 half, Color color) {
    auto mesh = [&](float dy) {
        auto m = std::make_shared<Mesh>();
        std::vector<Vector3> v{{centre.x, centre.y + dy, 0.f}};
        std::vector<int> tris;
        const int n = 48;
        for (int i = 0; i < n; ++i) {
            float a = float(i) / float(n) * 6.2831853f;
            // A lumpy ellipse, like a captured territory.
            float k = 1.f + 0.08f * std::sin(3.f * a);
            v.push_back({centre.x + half.x * k * std::cos(a), centre.y + dy + half.y * k * std::sin(a), 0.f});
            // A fan around vertex 0, wound clockwise; the modulo closes it, so i = 47 joins rim
            // vertex 48 back to vertex 1.
            tris.insert(tris.end(), {0, 1 + (i + 1) % n, 1 + i});
        }
        m->SetVertices(v);
        m->SetTriangles(tris);
        return m;
    };
    auto draw = [&](SceneObject* o, std::shared_ptr<Mesh> m, Color c) {
        o->AddComponent<MeshFilter>()->SetMesh(std::move(m));
        auto mat = std::make_shared<Material>(Shader::UnlitColor);
        mat->SetColorMain(c);
        o->AddComponent<MeshRenderer>()->SetMaterial(mat);
    };
    SceneObject* copy = Engine::CreateObject("EndZone");
    draw(copy, mesh(0.f), color);
    SceneObject* shadow = Engine::CreateObject("Shadow", copy->transform());
    shadow->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    draw(shadow, mesh(-0.6f), Color::FromBytes(42, 112, 168));
    auto* box = copy->AddComponent<BoxCollider2D>();
    // The rim swells to at most 1.08 of each half extent, so 2 * 1.08 = 2.16 encloses it: half.x =
    // 9 gives a width of 19.44.
    box->SetSize({half.x * 2.16f, half.y * 2.16f});
    box->SetOffset(centre);
    return copy;
}
