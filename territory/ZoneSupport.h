#pragma once
// Small helpers shared by the files that make up Zone (mesh, capture, cut).
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "core/GameSettings.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "core/types/WorldLimits.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace ZoneSupport {

inline constexpr float kUvScale = 75.f;

inline bool NewCutAlgo() {
    return GameSettings::On(&GameSettings::EnableNewCutAlgo);
}

// Mesh vertices at z = 0, written over the storage `out` already holds.
inline void AssignVertices(std::vector<Vector3>& out, std::span<const Vector2> points) {
    out.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) out[i] = {points[i].x, points[i].y, 0.f};
}

// The nearest outline point by the capture's rule: a best distance of 10,000,000 to start with,
// replaced only by strictly smaller ones (the first of equal points wins).
inline int NearestFromTenMillion(std::span<const Vector2> points, Vector2 position) {
    int best = 0;
    float bestDistance = 10000000.f;
    // The root is monotonic: once a point is taken, only a smaller square can give a smaller
    // distance, so the root (the one Vector2::Distance takes) is taken for those alone.
    float bestSquare = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 v = points[i] - position;
        float square = v.x * v.x + v.y * v.y;
        if (!(square < bestSquare)) continue;
        if (float d = std::sqrt(square); d < bestDistance) {
            bestDistance = d;
            bestSquare = square;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Finite and within the world's limits: outlines beyond them are faults, not territory.
inline bool WithinWorld(std::span<const Vector2> points) {
    return WorldLimits::Accepts(points);
}

inline void ApplyUv(Mesh& mesh) {
    std::vector<Vector2> uv;
    uv.reserve(mesh.vertices().size());
    for (const Vector3& v : mesh.vertices()) uv.emplace_back(v.x / kUvScale, v.y / kUvScale);
    mesh.SetUVs(std::move(uv));
}

inline void SetActiveOf(const Ref<MeshFilter>& filter, bool active) {
    if (MeshFilter* f = filter.get()) f->gameObject()->SetActive(active);
}

inline ::Renderer* RendererOf(const Ref<MeshFilter>& filter) {
    MeshFilter* f = filter.get();
    return f ? f->gameObject()->GetComponent<::Renderer>() : nullptr;
}

}  // namespace ZoneSupport
