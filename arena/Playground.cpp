/*
 * Builds the playing board from the current map's outline, or a round one when there is no usable
 * map, and answers questions about it. GenerateLevel picks the outline and hands it to
 * GenerateZoneMesh, which makes the mesh, the shadow, then the walls and path-finding grid, and
 * measures the area last. These steps leave behind the outline, bounds and area that scoring,
 * spawning and edge queries read, so a build has to come before them. GenerateNewLevel removes the
 * old shadow and mesh and takes the same path again.
 */
#include "arena/Playground.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "arena/MapsManager.h"
#include "core/GameSettings.h"
#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "geometry/Triangulator.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Guards the triangulation: fewer than three points enclose no area, and one NaN or infinite
// coordinate would spread into the mesh and bounds.
bool UsableOutline(std::span<const Vector2> points) {
    if (points.size() < 3) return false;
    return std::all_of(points.begin(), points.end(),
                       [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void SetBothColors(Renderer* r, Color c) {
    if (!r) return;
    MaterialPropertyBlock block;
    // The current block is read first so that other properties already set on the renderer survive
    // the write back.
    r->GetPropertyBlock(block);
    block.SetColor("_Color", c);
    block.SetColor("_ColorConstant", c);
    r->SetPropertyBlock(block);
}

}  // namespace

void Playground::Awake() {
    if (!Instance) Instance = this;
    _polygonCollider = GetComponent<PolygonCollider2D>();
}

void Playground::Start() {
    _mesh = GetComponent<MeshFilter>();
    for (Renderer* r : gameObject()->GetComponents<Renderer>()) r->material()->SetRenderQueue(2000);
    _currentLevel = MapsManager::Instance ? MapsManager::Instance->GetCurrentLevel() : nullptr;
    GenerateLevel();
}

void Playground::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    if (MeshFilter* f = _mesh.get()) f->DestroyMesh();
}

void Playground::GenerateLevel() {
    std::vector<Vector2> outline;
    if (const MapDatas* map = _currentLevel) {
        outline.reserve(map->m_Points.size());
        // Map points lie in the x/z plane while the board is built in x/y, so z becomes y.
        for (const Vector3& p : map->m_Points) outline.emplace_back(p.x, p.z);
        if (!UsableOutline(outline)) {
            Log::Warning("Playground => the map outline is unusable (" + std::to_string(outline.size()) +
                         " points), building the round board");
            // Dropping the map along with its points makes GenerateWalls and GetScaleFactor treat
            // the board as round too.
            _currentLevel = nullptr;
            outline.clear();
        }
    }
    if (!_currentLevel) {
        if (!(Radius > 0.f) || !std::isfinite(Radius)) {
            Log::Warning("Playground => bad board radius, using 100");
            Radius = 100.f;
        }
        // Neighbouring points are a fraction a of a turn apart, about 0.94 units along the rim. At
        // radius 100, a is 0.0015 and n is int(666.67 + 1) = 667; the last point lands at 1.0005
        // turns, just short of the first at 1.0015, so the outline closes without overlapping
        // itself.
        double a = 0.15 / Radius;
        int n = static_cast<int>(1.0 / a + 1.0);
        outline.reserve(static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k) {
            double theta = 2.0 * Maths::PI * a * k;
            outline.emplace_back(static_cast<float>(Radius * std::cos(theta)),
                                 static_cast<float>(Radius * std::sin(theta)));
        }
    }
    GenerateZoneMesh(outline);
    SetColor();
}

// vertices2D must not view zonePoints, which is cleared before the span is read.
void Playground::GenerateZoneMesh(std::span<const Vector2> vertices2D) {
    zonePoints.clear();
    Triangulator triangulator(vertices2D);
    std::vector<int> indices = triangulator.Triangulate();
    std::vector<Vector3> vertices;
    vertices.reserve(vertices2D.size());
    for (Vector2 p : vertices2D) {
        vertices.emplace_back(p.x, p.y, 0.f);
        zonePoints.push_back(p);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "board";
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    if (!_mesh) _mesh = GetComponent<MeshFilter>();
    if (MeshFilter* f = _mesh.get()) f->SetMesh(mesh);

    // Has to follow SetMesh, since the shadow takes its mesh from the board's filter.
    GenerateShadow();
    if (DeathCollider) GenerateWalls(vertices2D);
    aera = MeshUtils::GetMeshArea(mesh->vertices(), mesh->triangles());
}

void Playground::GenerateShadow() {
    // A plain copy of the board's look: mesh and material, nothing of its behaviour or colliders.
    SceneObject* shadow = Engine::CreateObject("shadow", transform());
    shadow->tag = "Untagged";
    shadow->layer = gameObject()->layer;
    auto* filter = shadow->AddComponent<MeshFilter>();
    if (MeshFilter* own = _mesh.get()) filter->SetSharedMesh(own->sharedMesh());
    auto* renderer = shadow->AddComponent<MeshRenderer>();
    if (auto* own = GetComponent<MeshRenderer>()) {
        renderer->SetMaterial(std::make_shared<Material>(own->activeMaterial()));
        renderer->smoothEdges = own->smoothEdges;
    }
    // Painted before the board: without a depth test a later queue would cover the board.
    renderer->material()->SetRenderQueue(1999);
    shadow->transform()->SetLocalPosition({0.f, 0.f, 0.8f});
    _shadow = shadow;
    SetShadowColor();
}

void Playground::SetColor() {
    SetBothColors(GetComponent<Renderer>(), Color);
}

void Playground::SetShadowColor() {
    if (SceneObject* shadow = _shadow.get()) SetBothColors(shadow->GetComponent<Renderer>(), ShadowColor);
}

void Playground::GenerateWalls(std::span<const Vector2> vertices2D) {
    minX = minY = 100000.f;
    maxX = maxY = -100000.f;
    Transform* helper = DeathCollider.get();
    const MapDatas* map = _currentLevel;
    if (map && map->m_Directions.size() != vertices2D.size())
        Log::Warning("Playground => the map has " + std::to_string(map->m_Directions.size()) +
                     " directions for " + std::to_string(vertices2D.size()) +
                     " points; the outline's own direction fills in");
    std::vector<Vector2> ring;
    ring.reserve(vertices2D.size());
    const size_t n = vertices2D.size();
    for (size_t j = 0; j < n; ++j) {
        Vector2 v = vertices2D[j];
        Vector2 wall;
        if (map) {
            Vector2 dir;
            if (j < map->m_Directions.size())
                dir = {map->m_Directions[j].x, map->m_Directions[j].z};
            else
                dir = vertices2D[(j + 1) % n] - vertices2D[(j + n - 1) % n];
            // The helper's up axis ends up a quarter turn left of the direction, which is the
            // outer side for a clockwise outline, and the wall point sits one unit along it.
            // Direction (1, 0) gives phi 0, so point (5, 3) gets its wall at (5, 4).
            float phi = std::atan2(dir.y, dir.x) * 57.29578f;
            helper->SetPosition({v.x, v.y, 0.f});
            helper->SetRotation(Quaternion::Euler({0.f, 0.f, phi}));
            Vector3 w = helper->position() + helper->up() * 1.f;
            wall = {w.x, w.y};
        } else {
            double phi = static_cast<double>(j + 1) * 2.0 * Maths::PI * 0.15 / (Radius + 0.5);
            wall = {static_cast<float>((Radius + 1.f) * std::cos(phi)),
                    static_cast<float>((Radius + 1.f) * std::sin(phi))};
            helper->SetPosition({wall.x, wall.y, 0.f});
        }
        ring.push_back(wall);
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }

    if (!_polygonCollider) _polygonCollider = GetComponent<PolygonCollider2D>();
    if (PolygonCollider2D* collider = _polygonCollider.get()) {
        collider->SetPathCount(2);
        // Path 0 is a rectangle 20 units beyond the bounds and path 1 the hole in it, so the
        // collider covers the outside and leaves the board free.
        collider->SetPath(0, {{minX - 20.f, minY - 20.f},
                              {minX - 20.f, maxY + 20.f},
                              {maxX + 20.f, maxY + 20.f},
                              {maxX + 20.f, minY - 20.f}});
        collider->SetPath(1, std::move(ring));
    }

    // The larger absolute extent covers the board about the origin even when the outline is off
    // centre: minX -30 and maxX 45.7 give 2 * 45 = 90 nodes, the fraction being dropped.
    _gridWidth = 2 * static_cast<int>(std::max(std::fabs(minX), std::fabs(maxX)));
    _gridDepth = 2 * static_cast<int>(std::max(std::fabs(minY), std::fabs(maxY)));
    PathfindingSystem::Get().Resize(_gridWidth, _gridDepth, 2.f, Vector3::zero());
}

float Playground::GetPercent(float areaToCompare) const {
    if (!(aera > 0.f) || !std::isfinite(aera)) {
        Log::Warning("Playground => the board has no area yet, a territory scores 0");
        return 0.f;
    }
    // Half a percent is added to the share before scaling, so 100 is reached slightly before full
    // cover. Half the board gives (0.5 + 0.005) * 100 = 50.5, or about 51 in a maps game, and a
    // zero area still gives about 0.5.
    float factor = GameSettings::On(&GameSettings::IsMapsGame) ? 101.f : 100.f;
    return std::min(100.f, (areaToCompare / aera + 0.005f) * factor);
}

// Draws from the bounding box until a point falls inside the outline, which about 79 % of draws do
// on a round board. GenerateWalls fills in the bounds, so without DeathCollider they keep their
// initial zeros.
Vector2 Playground::GetAvailablePosition() const {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Vector2 p{Random::Range(minX, maxX), Random::Range(minY, maxY)};
        if (MeshUtils::IsPointInside({p.x, p.y, 0.f}, zonePoints)) return p;
    }
    return Vector2::zero();
}

bool Playground::IsOnBoard(Vector2 point) const {
    return zonePoints.size() < 3 || MeshUtils::IsPointInside({point.x, point.y, 0.f}, zonePoints);
}

// Tries each edge, the last one wrapping round to the first point, and compares squared distances.
// On a tie the earlier edge wins; without an outline the point comes back unchanged.
Vector2 Playground::NearestEdgePoint(Vector2 point) const {
    Vector2 best = point;
    float bestDistance = INFINITY;
    const size_t n = zonePoints.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 q = MathUtils::PointOnSegment(zonePoints[i], zonePoints[(i + 1) % n], point);
        float d = (q - point).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

void Playground::GenerateNewLevel() {
    _currentLevel = MapsManager::Instance ? MapsManager::Instance->GetCurrentLevel() : nullptr;
    // Detach first: destruction waits for the end of the frame.
    if (SceneObject* shadow = _shadow.get()) {
        shadow->transform()->SetParent(nullptr);
        Engine::Destroy(shadow);
    }
    _shadow.reset();
    for (Ref<SceneObject>& wall : _walls)
        if (SceneObject* w = wall.get()) {
            w->transform()->SetParent(nullptr);
            Engine::Destroy(w);
        }
    _walls.clear();
    // Must come before GenerateLevel, which puts the new mesh on this same filter.
    if (MeshFilter* f = _mesh.get()) f->DestroyMesh();
    GenerateLevel();
}

float Playground::GetScaleFactor() const {
    return _currentLevel ? _currentLevel->m_ScaleFactor : 0.f;
}

void Playground::GenerateLevelIcon(std::span<const Vector2> points) {
    _mesh = GetComponent<MeshFilter>();
    // Unlike GenerateLevel, there is no round fallback here: bad points leave the existing board
    // as it was.
    if (!UsableOutline(points)) {
        Log::Warning("Playground => GenerateLevelIcon needs at least three finite points");
        return;
    }
    if (SceneObject* shadow = _shadow.get()) {
        shadow->transform()->SetParent(nullptr);
        Engine::Destroy(shadow);
    }
    GenerateZoneMesh(points);
}
