#include "territory/Zone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/types/Maths.h"
#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "participants/Player.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "territory/ZoneManager.h"

namespace {

constexpr int kCutLayer = 31;
constexpr float kUvScale = 75.f;

bool NewCutAlgo() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->EnableNewCutAlgo();
}

std::vector<Vector3> ToVertices(std::span<const Vector2> points) {
    std::vector<Vector3> v;
    v.reserve(points.size());
    for (Vector2 p : points) v.emplace_back(p.x, p.y, 0.f);
    return v;
}

// The nearest outline point by the capture's rule: a best distance of 10,000,000 to start with,
// replaced only by strictly smaller ones (the first of equal points wins).
int NearestFromTenMillion(std::span<const Vector2> points, Vector2 position) {
    int best = 0;
    float bestDistance = 10000000.f;
    for (size_t i = 0; i < points.size(); ++i) {
        float d = Vector2::Distance(points[i], position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool AllFinite(std::span<const Vector2> points) {
    return std::all_of(points.begin(), points.end(),
                       [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

void ApplyUv(Mesh& mesh) {
    std::vector<Vector2> uv;
    uv.reserve(mesh.vertices().size());
    for (const Vector3& v : mesh.vertices()) uv.emplace_back(v.x / kUvScale, v.y / kUvScale);
    mesh.SetUVs(std::move(uv));
}

void SetActiveOf(const Ref<MeshFilter>& filter, bool active) {
    if (MeshFilter* f = filter.get()) f->gameObject()->SetActive(active);
}

::Renderer* RendererOf(const Ref<MeshFilter>& filter) {
    MeshFilter* f = filter.get();
    return f ? f->gameObject()->GetComponent<::Renderer>() : nullptr;
}

}  // namespace

Zone::Zone() {
    RegisterMethod("EndCreatedAnim", [this] { EndCreatedAnim(); });
}

void Zone::Start() {
    gameObject()->name = "Zone_" + std::to_string(OwnerID);
    if (ZoneManager* zm = ZoneManager::Instance()) zm->RegisterZone(this, IsPlayer);
    _mesh = GetComponent<MeshFilter>();

    if (NewCutAlgo()) {
        auto* collider = gameObject()->AddComponent<PolygonCollider2D>();
        collider->isTrigger = true;
        _zone2DCollider = collider;
        auto* body = gameObject()->AddComponent<Rigidbody2D>();
        body->SetIsKinematic(true);
        body->gravityScale = 0.f;
    }

    for (::Renderer* r : gameObject()->GetComponents<::Renderer>()) r->material()->SetRenderQueue(3002);

    // Starting circle: the first point one step past angle 0, counter-clockwise.
    float radius = Radius > 0.f && std::isfinite(Radius) ? Radius : 10.f;
    if (radius != Radius) Log::Warning("Zone => bad starting radius, using 10 : " + std::to_string(OwnerID));
    double step = 0.08 / radius;
    int count = static_cast<int>(1.0 / step + 1.0);
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(count));
    double angle = 0.0;
    for (int k = 0; k < count; ++k) {
        angle += 2.0 * Maths::PI * step;
        points.emplace_back(static_cast<float>(radius * std::cos(angle)) + Offset.x,
                            static_cast<float>(radius * std::sin(angle)) + Offset.y);
    }
    GenerateZoneMesh(points);

    SetZoneColor(GetComponent<::Renderer>(), Color);

    ::Renderer* created = RendererOf(CreatedMesh);
    propBlock.Clear();
    if (created) created->GetPropertyBlock(propBlock);
    propBlock.SetColor("_Color", ShadowColor);

    MaterialPropertyBlock shadowBlock;
    if (::Renderer* shadow = RendererOf(ShadowMesh)) {
        shadow->material()->SetRenderQueue(2000);
        ShadowMesh->transform()->SetLocalPosition({0.f, 0.f, 1.f});
        shadow->GetPropertyBlock(shadowBlock);
        shadowBlock.SetColor("_Color", ShadowColor);
        shadow->SetPropertyBlock(shadowBlock);
    }
    if (created) created->SetPropertyBlock(propBlock);

    if (MeshRenderer* start = ShadowStartRenderer.get()) {
        start->gameObject()->SetActive(true);
        MaterialPropertyBlock startBlock = shadowBlock;
        startBlock.SetColor("_Color", ShadowColor);
        start->SetPropertyBlock(startBlock);
        start->transform()->SetPosition({Offset.x, Offset.y, 0.49f});
    }
    SetActiveOf(CreatedMesh, false);
    SetActiveOf(MaskMesh, false);
}

void Zone::Update() {
    if (_meshTriangulator.isTriangulating && _meshTriangulator.UpdateJobStatus(false))
        PopulateMesh(_meshTriangulator.indexes);
    if (_animMeshTriangulator.isTriangulating && _animMeshTriangulator.UpdateJobStatus(false))
        PopulateMeshAnimated(_animMeshTriangulator.indexes);
}

void Zone::OnDestroy() {
    createdTween.Kill();
    // A zone removed without dying first still gives its palette index back.
    if (ZoneManager* zm = ZoneManager::Instance()) zm->DeregisterZone(this);
    for (Ref<MeshFilter>* f : {&ShadowMesh, &CreatedMesh, &MaskMesh, &_mesh})
        if (MeshFilter* filter = f->get()) filter->DestroyMesh();
    // Material instances made at run time go with their renderers: drop the copies now.
    for (::Renderer* r :
         {GetComponent<::Renderer>(), RendererOf(CreatedMesh), RendererOf(MaskMesh), RendererOf(ShadowMesh)})
        if (r) r->SetSharedMaterial(nullptr);
}

bool Zone::IsUsableOutline(std::span<const Vector2> points, const char* what) const {
    if (points.size() >= 3 && AllFinite(points)) return true;
    Log::Warning(std::string(what) + " => the new outline is unusable (" + std::to_string(points.size()) +
                 " points" + (AllFinite(points) ? "" : ", not finite") +
                 "), keeping the previous one : " + std::to_string(OwnerID));
    return false;
}

void Zone::SetZoneColor(::Renderer* r, ::Color c) const {
    if (!r) return;
    MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    block.SetColor("_Color", c);
    r->SetPropertyBlock(block);
}

void Zone::GenerateZoneMesh(std::span<const Vector2> vertices) {
    GenerateZoneMesh(vertices, {});
}

int Zone::GenerateZoneMesh(std::span<const Vector2> vertices2DShort,
                           std::span<const Vector2> vertices2DLong) {
    // Collect a pending rebuild first so that no result is lost.
    if (_meshTriangulator.isTriangulating && _meshTriangulator.UpdateJobStatus(true))
        PopulateMesh(_meshTriangulator.indexes);

    int result = 1;
    std::span<const Vector2> chosen = vertices2DShort;
    if (MathUtils::GetPolygonSurface(vertices2DShort) < MathUtils::GetPolygonSurface(vertices2DLong)) {
        chosen = vertices2DLong;
        result = 2;
    }
    if (vertices2DShort.empty()) return result;
    if (!IsUsableOutline(chosen, "GenerateZoneMesh")) return 0;

    zonePoints.assign(chosen.begin(), chosen.end());
    _meshVertices = ToVertices(zonePoints);
    _meshTriangulator.TriangulateWithJob(zonePoints);
    if (PolygonCollider2D* collider = _zone2DCollider.get()) collider->SetPoints(zonePoints);
    return result;
}

void Zone::PopulateMesh(const std::vector<int>& indices) {
    MeshFilter* filter = _mesh.get();
    if (!filter) return;
    Mesh& mesh = *filter->mesh();
    mesh.Clear();
    mesh.SetVertices(_meshVertices);
    mesh.SetTriangles(indices);
    Mesh* shadow = ShadowMesh ? ShadowMesh->mesh() : nullptr;
    if (shadow) {
        shadow->Clear();
        shadow->SetVertices(_meshVertices);
        shadow->SetTriangles(indices);
    }

    // The camera looks along +z: a mesh facing it has normals pointing to -z.
    mesh.RecalculateNormals();
    if (!mesh.normals().empty() && Maths::RoundToInt(mesh.normals()[0].z) > -1) {
        std::vector<int> reversed(mesh.triangles().rbegin(), mesh.triangles().rend());
        mesh.SetTriangles(reversed);
        if (shadow) shadow->SetTriangles(std::move(reversed));
        mesh.RecalculateNormals();
    }
    mesh.RecalculateBounds();
    if (shadow) shadow->RecalculateBounds();
    ApplyUv(mesh);

    if (Player* owner = Owner.get()) owner->SetPercent();
}

void Zone::PopulateMeshAnimated(const std::vector<int>& indexes) {
    for (Ref<MeshFilter>* f : {&MaskMesh, &CreatedMesh}) {
        MeshFilter* filter = f->get();
        if (!filter) continue;
        Mesh& mesh = *filter->mesh();
        mesh.Clear();
        mesh.SetVertices(_animMeshVertices);
        mesh.SetTriangles(indexes);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    }
    CreatedAnim();
}

void Zone::CreatedAnim() {
    SetActiveOf(CreatedMesh, true);
    SetActiveOf(MaskMesh, true);
    createdTween.Kill();
    createdTween = Sequence::Create();
    if (MeshFilter* created = CreatedMesh.get()) {
        created->transform()->SetLocalPosition({0.f, 0.f, 1.f});
        createdTween.Join(Tweens::LocalMoveZ(created->transform(), -0.05f, 0.35f));
    }
    auto value = std::make_shared<::Color>(ShadowColor);

    Player* owner = Owner.get();
    if (owner && owner->SkinId == "CUBE") {
        Ref<MeshFilter> createdRef = CreatedMesh;
        createdTween.Join(Tween::To(
                              TweenTarget(this), [value] { return *value; },
                              [this, value, createdRef](::Color c) {
                                  *value = c;
                                  ::Renderer* r = RendererOf(createdRef);
                                  if (!r) return;
                                  propBlock.Clear();
                                  r->GetPropertyBlock(propBlock);
                                  propBlock.SetColor("_Color", c);
                                  propBlock.SetColor("_ColorConstant", c);
                                  r->SetPropertyBlock(propBlock);
                              },
                              Color, 0.5f)
                              .OnComplete([this] { EndCreatedAnim(); }));
        return;
    }
    if (MeshFilter* created = CreatedMesh.get()) {
        Mesh& mesh = *created->mesh();
        ApplyUv(mesh);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        mesh.RecalculateTangents();
    }
    SetActiveOf(MaskMesh, false);
    Invoke("EndCreatedAnim", 0.5f);
}

void Zone::EndCreatedAnim() {
    SetActiveOf(CreatedMesh, false);
    SetActiveOf(MaskMesh, false);
}

void Zone::Die() {
    if (ZoneManager* zm = ZoneManager::Instance()) zm->DeregisterZone(this);
    IsDestroyed = true;
    createdTween.Kill();
    createdTween = Sequence::Create();

    auto current = std::make_shared<::Color>(Color);
    Ref<::Renderer> rendererRef = Renderer;
    createdTween.Join(Tween::To(
        TweenTarget(this), [current] { return *current; },
        [this, current, rendererRef](::Color c) {
            *current = c;
            ::Renderer* r = rendererRef.get();
            if (!r) return;
            propBlock.Clear();
            r->GetPropertyBlock(propBlock);
            propBlock.SetColor("_Color", c);
            propBlock.SetColor("_ColorConstant", c);
            r->SetPropertyBlock(propBlock);
        },
        ShadowColor, 0.22f));

    Tweens::MoveZ(transform(), 1.f, 0.25f).OnComplete([this] { Destroy(); });
    if (MeshFilter* shadow = ShadowMesh.get()) Tweens::LocalMoveZ(shadow->transform(), 0.f, 0.25f);

    std::vector<Ref<Player>> inside = _playersInZone;
    for (const Ref<Player>& p : inside)
        if (Player* player = p.get()) player->ForceZoneExit(this);
    _playersInZone.clear();
}

void Zone::Destroy() {
    Engine::Destroy(gameObject());
}

void Zone::SetPlayerStartShadow(bool active) {
    if (MeshRenderer* r = ShadowStartRenderer.get()) r->gameObject()->SetActive(active);
}

bool Zone::IsPointInside(Vector3 point) const {
    if (NewCutAlgo() && _zone2DCollider) return IsPointInside2DCollider(point);
    return MeshUtils::IsPointInside(point, zonePoints);
}

bool Zone::IsPointInside2DCollider(Vector3 point) const {
    PolygonCollider2D* collider = _zone2DCollider.get();
    return collider && collider->OverlapPoint({point.x, point.y});
}

float Zone::GetMeshArea() const {
    MeshFilter* filter = _mesh.get();
    if (!filter || !filter->sharedMesh()) return 0.f;
    const Mesh& mesh = *filter->sharedMesh();
    return MeshUtils::GetMeshArea(mesh.vertices(), mesh.triangles());
}

void Zone::ReinitPlayerExitPosition() {
    _indexExit = -1;
    _playerExitPosition = Vector3::zero();
}

void Zone::SetPlayerExitPosition(Vector3 position) {
    SetIndexExit(position);
    if (!zonePoints.empty()) {
        Vector2 p = zonePoints[static_cast<size_t>(_indexExit)];
        _playerExitPosition = {p.x, p.y, 0.f};
    }
}

void Zone::SetIndexExit(Vector3 position) {
    _indexExit = NearestFromTenMillion(zonePoints, {position.x, position.y});
}

Vector2 Zone::GetExitPosition() const {
    if (_indexExit >= 0 && _indexExit < static_cast<int>(zonePoints.size()))
        return zonePoints[static_cast<size_t>(_indexExit)];
    return Vector2::zero();
}

void Zone::OnPlayerEnter(Player* p) {
    if (p) _playersInZone.emplace_back(p);
}

void Zone::OnPlayerExit(Player* p) {
    auto it = std::find_if(_playersInZone.begin(), _playersInZone.end(),
                           [p](const Ref<Player>& r) { return r.get() == p; });
    if (it != _playersInZone.end()) _playersInZone.erase(it);
}

// ---- Capture -------------------------------------------------------------------------------

void Zone::CleanCandidate(std::vector<Vector2>& candidate) {
    // From the end down: a point too far from or too close to the nearest later point that was
    // kept goes. The last point always stays; the closing pair is not examined.
    if (candidate.size() < 2) return;
    std::vector<Vector2> kept;
    kept.reserve(candidate.size());
    kept.push_back(candidate.back());
    for (size_t k = candidate.size() - 1; k-- > 0;) {
        float d = Vector2::Distance(candidate[k], kept.back());
        if (d > 5.f || d < 0.3f) continue;
        kept.push_back(candidate[k]);
    }
    candidate.assign(kept.rbegin(), kept.rend());
}

void Zone::DrawZone(const std::vector<Vector2>& points) {
    if (IsDestroyed || points.empty()) return;
    const std::vector<Vector2>& O = zonePoints;
    const int n = static_cast<int>(O.size());
    if (n == 0) {
        Log::Warning("DrawZone => the zone has no outline, nothing to merge : " + std::to_string(OwnerID));
        return;
    }
    if (!AllFinite(points)) {
        Log::Warning("DrawZone => the trail has non-finite points, keeping the outline : " +
                     std::to_string(OwnerID));
        return;
    }
    int E = NearestFromTenMillion(O, points.back());
    _indexEnter = E;
    int X = _indexExit;
    if (X < 0 || X >= n) {
        // No exit recorded against this outline (the owner never left, or the index is stale).
        Log::Warning("DrawZone => no exit index on the outline (" + std::to_string(X) +
                     "), keeping the outline : " + std::to_string(OwnerID));
        return;
    }
    const int d = std::abs(X - E);
    const int lo = std::min(X, E);

    const std::vector<Vector2>& T = points;
    const std::vector<Vector2> R(points.rbegin(), points.rend());
    if (E == X) {
        X = E + 1;
        _indexExit = X;
    }

    auto slice = [&O](std::vector<Vector2>& out, int from, int to) {  // O[from ... to - 1]
        for (int i = std::max(from, 0); i < std::min(to, static_cast<int>(O.size())); ++i)
            out.push_back(O[static_cast<size_t>(i)]);
    };
    auto replaceForm = [&](std::vector<Vector2>& candidate, std::vector<Vector2>& givenUp) {
        slice(givenUp, lo, lo + d + 1);
        slice(candidate, 0, lo);
        const std::vector<Vector2>& trail = X > E ? R : T;
        candidate.insert(candidate.end(), trail.begin(), trail.end());
        slice(candidate, lo + d + 1, n);
    };
    auto keepForm = [&](std::vector<Vector2>& candidate, std::vector<Vector2>& givenUp) {
        if (X < E) {
            slice(givenUp, E, n);
            slice(givenUp, 0, X);
            slice(candidate, X, E);
            candidate.insert(candidate.end(), R.begin(), R.end());
        } else {
            slice(givenUp, X, n);
            slice(givenUp, 0, E);
            slice(candidate, E, X);
            candidate.insert(candidate.end(), T.begin(), T.end());
        }
    };

    // The first keeps the longer arc of the old outline, the second the shorter one (both the
    // same when the trail ends sit exactly opposite).
    std::vector<Vector2> first, firstGivenUp, second, secondGivenUp;
    if (n >= 2 * d)
        replaceForm(first, firstGivenUp);
    else
        keepForm(first, firstGivenUp);
    if (n > 2 * d)
        keepForm(second, secondGivenUp);
    else
        replaceForm(second, secondGivenUp);
    CleanCandidate(first);
    CleanCandidate(second);

    int r = GenerateZoneMesh(first, second);
    _playerExitPosition = Vector3::zero();
    if (r == 0) return;  // nothing adopted: no capture to show or to kill with

    std::vector<Vector2> captured = r == 1 ? firstGivenUp : secondGivenUp;
    if (!captured.empty()) {
        if (Vector2::Distance(captured.front(), T.front()) < Vector2::Distance(captured.front(), T.back()))
            std::reverse(captured.begin(), captured.end());
        captured.insert(captured.end(), T.begin(), T.end());
    }
    _lastCapturedArea = captured;
    if (captured.empty()) return;

    // Fewer than three points enclose nothing to show (a trail of one point).
    if (captured.size() >= 3) {
        if (_animMeshTriangulator.isTriangulating && _animMeshTriangulator.UpdateJobStatus(true))
            PopulateMeshAnimated(_animMeshTriangulator.indexes);
        _animMeshTriangulator.TriangulateWithJob(captured);
        _animMeshVertices = ToVertices(captured);
    }

    if (!NewCutAlgo()) return;
    ZoneManager* zm = ZoneManager::Instance();
    if (!zm) return;
    std::vector<Ref<Player>> rivals;
    for (Player* p : zm->GetPlayers()) rivals.emplace_back(p);
    for (const Ref<Player>& ref : rivals) {
        Player* p = ref.get();
        if (!p || p->OwnerID == OwnerID) continue;
        if (IsUserOverwhelmByCutter(p, captured)) p->Die(true);
    }
}

bool Zone::IsUserOverwhelmByCutter(Player* p, std::span<const Vector2> concurrentZone) const {
    if (!p) return false;
    Vector2 e = Vector2::zero();
    if (Zone* zone = p->PlayerZone()) e = zone->GetExitPosition();
    Vector3 tested = e == Vector2::zero() ? p->transform()->position() : Vector3{e.x, e.y, 0.f};
    return MeshUtils::IsPointInside(tested, concurrentZone);
}

// ---- Cut -----------------------------------------------------------------------------------

void Zone::CleanCut(std::vector<Vector2>& current) {
    // Forward from the second point: a successor too far or too close goes, and the point that
    // slides into its slot is kept without being compared. The first pair is never examined.
    const size_t count = current.size();
    if (count < 3) return;
    std::vector<Vector2> kept{current[0], current[1]};
    kept.reserve(count);
    size_t i = 1;
    while (i + 1 < count) {
        float d = Vector2::Distance(current[i], current[i + 1]);
        if (d > 5.f || d < 0.1f) {
            if (i + 2 >= count) break;
            kept.push_back(current[i + 2]);
            i += 2;
        } else {
            kept.push_back(current[i + 1]);
            i += 1;
        }
    }
    current = std::move(kept);
}

void Zone::CutZone(Zone* /*concurrentZone*/, const std::vector<Vector2>& cuttingPoints) {
    if (IsDestroyed) return;
    std::vector<std::vector<Vector2>> runs = GetIntersections(cuttingPoints);
    std::vector<Vector2> current = zonePoints;
    int k = -1;
    bool abandoned = false;
    for (std::vector<Vector2>& run : runs) {
        ++k;
        if (run.size() <= 2 || current.empty()) continue;
        Vector2 a = run.front(), b = run.back();
        float dA = Vector2::Distance(a, current[static_cast<size_t>(GetNearestIndex(current, a))]);
        float dB = Vector2::Distance(b, current[static_cast<size_t>(GetNearestIndex(current, b))]);
        if (dA > 5.f || dB > 5.f) continue;
        if (k >= 1 && !CuttingSegmentIsInCurrentZone(run, current)) continue;

        std::vector<std::vector<Vector2>> pieces = GetSegmentCutted(current, a, b);
        std::vector<Vector2> kept = GetZoneToKeep(pieces, run);
        if (kept.empty()) {
            abandoned = true;  // the participant is gone: the zone keeps its outline
            break;
        }
        CleanCut(kept);
        if (!IsUsableOutline(kept, "CutZone")) continue;
        current = std::move(kept);
    }
    if (abandoned || current.empty()) return;

    zonePoints = current;
    GenerateZoneMesh(current);
    if (_playerExitPosition != Vector3::zero()) SetIndexExit(_playerExitPosition);
    if (Player* owner = Owner.get()) owner->SetPercent();
}

std::vector<std::vector<Vector2>> Zone::GetIntersections(const std::vector<Vector2>& cuttingPoints) {
    std::vector<std::vector<Vector2>> runs;
    PolygonCollider2D* collider = _zone2DCollider.get();
    if (!collider || cuttingPoints.size() < 2) return runs;

    // Alone on the cut layer, so the casts see this zone only.
    SceneObject* object = gameObject();
    const int previousLayer = object->layer;
    object->layer = kCutLayer;
    // Most of a path runs outside any one rival: segments clear of its box need no cast.
    const Bounds box = collider->bounds();
    const Vector3 lo = box.min(), hi = box.max();
    auto nearBox = [&](Vector2 a, Vector2 b) {
        return std::max(a.x, b.x) >= lo.x && std::min(a.x, b.x) <= hi.x && std::max(a.y, b.y) >= lo.y &&
               std::min(a.y, b.y) <= hi.y;
    };
    std::vector<Vector2> run;
    for (size_t i = 0; i + 1 < cuttingPoints.size(); ++i) {
        bool hit = false;
        Vector2 a = cuttingPoints[i], b = cuttingPoints[i + 1];
        if (nearBox(a, b))
            for (const RaycastHit2D& h : Physics2D::LinecastAll(a, b, 1 << kCutLayer))
                if (h.collider == collider) {
                    run.push_back(h.point);
                    hit = true;
                    break;
                }
        if (!hit && !run.empty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    if (!run.empty()) runs.push_back(std::move(run));
    object->layer = previousLayer;
    return runs;
}

bool Zone::CuttingSegmentIsInCurrentZone(std::span<const Vector2> segmentCutter,
                                         std::span<const Vector2> currentPoints,
                                         std::span<const Vector2> /*concurrentZonePoints*/) {
    if (segmentCutter.size() < 2) return false;
    bool someNew = std::any_of(segmentCutter.begin(), segmentCutter.end(), [&](Vector2 p) {
        return std::none_of(currentPoints.begin(), currentPoints.end(),
                            [p](Vector2 q) { return q.ExactlyEquals(p); });
    });
    return someNew && MeshUtils::IsPointInsideSkipEdges(segmentCutter, currentPoints, true);
}

int Zone::GetNearestIndex(std::span<const Vector2> points, Vector2 position) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        float d = Vector2::Distance(points[i], position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<std::vector<Vector2>> Zone::GetSegmentCutted(std::span<const Vector2> points, Vector2 pointA,
                                                         Vector2 pointB) {
    std::vector<std::vector<Vector2>> pieces(2);
    if (points.empty()) return pieces;
    int a = GetNearestIndex(points, pointA), b = GetNearestIndex(points, pointB);
    size_t lo = static_cast<size_t>(std::min(a, b)), hi = static_cast<size_t>(std::max(a, b));
    pieces[0].assign(points.begin() + static_cast<std::ptrdiff_t>(lo),
                     points.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
    pieces[1].assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(lo));
    pieces[1].insert(pieces[1].end(), points.begin() + static_cast<std::ptrdiff_t>(hi) + 1, points.end());
    return pieces;
}

std::vector<Vector2> Zone::MergeSegmentsForNewZone(std::vector<Vector2>& cutterSegment,
                                                   std::span<const Vector2> segmentToKeep,
                                                   Vector2 intersectionA) {
    std::vector<Vector2> result;
    const int m = static_cast<int>(segmentToKeep.size());
    if (m == 0) {
        // Run ends nearest to two neighbouring outline points leave one piece empty: the shape on
        // that side is the run alone.
        Log::Warning("CutZone => empty piece, closed by the run alone");
    } else {
        int a = GetNearestIndex(segmentToKeep, intersectionA);
        int next = a + 1 >= m ? 0 : a + 1;
        int previous = a - 1 < 0 ? m - 1 : a - 1;
        Vector2 pa = segmentToKeep[static_cast<size_t>(a)];
        int step = Vector2::Distance(pa, segmentToKeep[static_cast<size_t>(next)]) >
                           Vector2::Distance(pa, segmentToKeep[static_cast<size_t>(previous)])
                       ? -1
                       : 1;
        result.reserve(static_cast<size_t>(m) + cutterSegment.size());
        for (int i = 0; i < m; ++i) {
            result.push_back(segmentToKeep[static_cast<size_t>(a)]);
            a = (a + step + m) % m;
        }
        if (!cutterSegment.empty() && Vector2::Distance(cutterSegment.front(), result.front()) <
                                          Vector2::Distance(cutterSegment.front(), result.back()))
            std::reverse(cutterSegment.begin(), cutterSegment.end());
    }
    result.insert(result.end(), cutterSegment.begin(), cutterSegment.end());
    return result;
}

std::vector<Vector2> Zone::GetZoneToKeep(const std::vector<std::vector<Vector2>>& segments,
                                         std::vector<Vector2>& cuttingPoints) const {
    if (segments.size() < 2 || cuttingPoints.empty()) return {};
    const Vector2 A = cuttingPoints.front();
    std::vector<Vector2> s1 = MergeSegmentsForNewZone(cuttingPoints, segments[0], A);
    std::vector<Vector2> s2 = MergeSegmentsForNewZone(cuttingPoints, segments[1], A);

    if (_playerExitPosition == Vector3::zero()) {
        ZoneManager* zm = ZoneManager::Instance();
        Player* owner = zm ? zm->GetPlayerByID(OwnerID) : nullptr;
        if (!owner) return {};
        Vector3 position = owner->transform()->position();
        if (MeshUtils::IsPointInsideSkipEdges(position, s1, false)) return s1;
        if (MeshUtils::IsPointInsideSkipEdges(position, s2, false)) return s2;
        Vector2 p{position.x, position.y};
        float best = std::numeric_limits<float>::infinity();
        bool inFirst = true;
        for (Vector2 v : s1)
            if (float d = Vector2::Distance(v, p); d < best) best = d;
        for (Vector2 v : s2)
            if (float d = Vector2::Distance(v, p); d < best) {
                best = d;
                inFirst = false;
            }
        return inFirst ? s1 : s2;
    }
    Vector2 exit{_playerExitPosition.x, _playerExitPosition.y};
    float b = std::numeric_limits<float>::infinity(), c = b;
    for (Vector2 v : s1) b = std::min(b, Vector2::Distance(exit, v));
    for (Vector2 v : s2) c = std::min(c, Vector2::Distance(exit, v));
    return b < c ? s1 : s2;
}
