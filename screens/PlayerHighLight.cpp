/*
 * Sets the height of the light pool from a model's vertices, and writes or reads the glow's
 * colour. Without a Pool or Glow the setters do nothing and color() answers white.
 */
#include "screens/PlayerHighLight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

void PlayerHighLight::SitUnder(Transform* container, Transform* model) {
    Transform* pool = Pool.get();
    if (!pool) return;
    // Models stand along -z: their base is their largest z. Spinning about that axis keeps it.
    float base = -std::numeric_limits<float>::infinity();
    // With no model or no vertices, base stays at minus infinity and the pool goes to z = 0.
    if (container && model)
        for (MeshFilter* f : model->gameObject()->GetComponentsInChildren<MeshFilter>(true)) {
            const Mesh* mesh = f->sharedMesh().get();
            if (!mesh) continue;
            // Vertices go from mesh to world to container space, so turned or scaled parts are
            // measured correctly.
            for (const Vector3& v : mesh->vertices())
                base = std::max(base, container->InverseTransformPoint(f->transform()->TransformPoint(v)).z);
        }
    pool->SetLocalPosition({0.f, 0.f, std::isfinite(base) ? base : 0.f});
}

void PlayerHighLight::SetColor(Color c) {
    if (Renderer* r = Glow.get()) r->material()->SetColorMain({c.r, c.g, c.b, 1.f});
}

Color PlayerHighLight::color() const {
    const Renderer* r = Glow.get();
    return r && r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white();
}
