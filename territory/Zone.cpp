/*
 * Keeps one owner's territory: its outline, its meshes and the players inside it. Start lays out a
 * circle of points, hands it to GenerateZoneMesh and colours the zone and its shadows; Update
 * polls the two triangulation jobs and passes finished indexes on to fill the meshes. The exit
 * methods share _indexExit, a position in zonePoints. Die announces the removal, plays the fade
 * and the move in depth, and the end of that move calls Destroy, after which OnDestroy releases
 * the meshes and materials.
 */
#include "territory/Zone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/types/Maths.h"
#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "territory/ZoneSupport.h"

using namespace ZoneSupport;

Zone::Zone() {
    RegisterMethod("EndCreatedAnim", [this] { EndCreatedAnim(); });
}

void Zone::Start() {
    gameObject()->name = "Zone_" + std::to_string(OwnerID);
    MatchEvents::Raise(MatchEvent::ZoneStarted{this});
    _mesh = GetComponent<MeshFilter>();

    // The collider is a trigger on a kinematic body without gravity, so it reports overlaps but
    // neither pushes players nor falls. IsPointInside relies on it in this mode and uses the
    // outline otherwise.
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
    // The two differ only when the given radius was replaced; this also catches NaN, which
    // compares unequal to everything.
    if (radius != Radius) Log::Warning("Zone => bad starting radius, using 10 : " + std::to_string(OwnerID));
    // The step is a fraction of a full turn, so neighbouring points lie 2 * pi * 0.08, about 0.5
    // units, apart along the circle whatever the radius. Radius 1 gives step 0.08 and count 12.5 +
    // 1, cut to 13; the last point is at 1.04 turns, which closes the circle just short of the
    // first point at 0.08.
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
    // propBlock is a member that is reused, so it is emptied before the renderer's own values are
    // read into it.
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
        // Copied from the shadow's block so that the start shadow shares its other properties;
        // without a shadow renderer the copy is empty and carries just the colour.
        MaterialPropertyBlock startBlock = shadowBlock;
        startBlock.SetColor("_Color", ShadowColor);
        start->SetPropertyBlock(startBlock);
        start->transform()->SetPosition({Offset.x, Offset.y, 0.49f});
    }
    SetActiveOf(CreatedMesh, false);
    SetActiveOf(MaskMesh, false);
}

void Zone::Update() {
    // The job is polled only while one is running, and its indexes are used only once the poll
    // reports it finished.
    if (_meshTriangulator.isTriangulating && _meshTriangulator.UpdateJobStatus(false))
        PopulateMesh(_meshTriangulator.indexes);
    if (_animMeshTriangulator.isTriangulating && _animMeshTriangulator.UpdateJobStatus(false))
        PopulateMeshAnimated(_animMeshTriangulator.indexes);
}

void Zone::OnDestroy() {
    createdTween.Kill();
    // A zone removed without dying first still gives its palette index back.
    MatchEvents::Raise(MatchEvent::ZoneRemoved{this});
    for (Ref<MeshFilter>* f : {&ShadowMesh, &CreatedMesh, &MaskMesh, &_mesh})
        if (MeshFilter* filter = f->get()) filter->DestroyMesh();
    // Material instances made at run time go with their renderers: drop the copies now.
    for (::Renderer* r :
         {GetComponent<::Renderer>(), RendererOf(CreatedMesh), RendererOf(MaskMesh), RendererOf(ShadowMesh)})
        if (r) r->SetSharedMaterial(nullptr);
}

void Zone::Die() {
    MatchEvents::Raise(MatchEvent::ZoneRemoved{this});
    IsDestroyed = true;
    createdTween.Kill();
    createdTween = Sequence::Create();

    // Shared by the getter and setter lambdas, which outlive this call; the fade changes this copy
    // and leaves the Color field as it was.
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

    // The move takes 0.25 s and the fade 0.22 s, so the colour has reached ShadowColor before the
    // object is destroyed.
    Tweens::MoveZ(transform(), 1.f, 0.25f).OnComplete([this] { Destroy(); });
    if (MeshFilter* shadow = ShadowMesh.get()) Tweens::LocalMoveZ(shadow->transform(), 0.f, 0.25f);

    // Everyone inside leaves it.
    MatchEvents::Raise(MatchEvent::ZoneDying{this});
    // Emptied after the event is raised, so the list is still complete at the moment ZoneDying
    // goes out.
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
    return zonePoints.Contains(point.xy());
}

bool Zone::IsPointInside2DCollider(Vector3 point) const {
    PolygonCollider2D* collider = _zone2DCollider.get();
    return collider && collider->OverlapPoint({point.x, point.y});
}

// The area comes from the mesh's triangles and not from the outline, so it is 0 as long as there
// is no mesh.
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
    // Has to come first: the lines below use _indexExit to snap the exit to an outline point. With
    // an empty outline the old exit position stays.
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
    // The index is -1 after ReinitPlayerExitPosition and can be out of range once the outline has
    // changed; both cases give the zero vector.
    if (_indexExit >= 0 && _indexExit < static_cast<int>(zonePoints.size()))
        return zonePoints[static_cast<size_t>(_indexExit)];
    return Vector2::zero();
}

void Zone::OnPlayerEnter(Ref<Player> p) {
    if (p) _playersInZone.push_back(std::move(p));
}

void Zone::OnPlayerExit(Player* p) {
    auto it = std::find_if(_playersInZone.begin(), _playersInZone.end(),
                           [p](const Ref<Player>& r) { return r.get() == p; });
    // Removes one entry per call, and a player who is not in the list is ignored.
    if (it != _playersInZone.end()) _playersInZone.erase(it);
}
