/*
 * Turns a zone's outline into its meshes, its collider and the capture animation. AdoptOutline
 * picks and checks an outline, stores it in zonePoints with matching _meshVertices and starts a
 * triangulation job; the collider follows at once, the mesh only when the finished indexes reach
 * PopulateMesh. PopulateMeshAnimated fills the two capture meshes from _animMeshVertices and then
 * runs CreatedAnim, which leads to EndCreatedAnim. Vertices and indexes must come from the same
 * outline, so a pending job is collected before new vertices are written.
 */
#include "territory/Zone.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

bool Zone::IsUsableOutline(std::span<const Vector2> points, const char* what) const {
    if (points.size() >= 3 && WithinWorld(points)) return true;
    // WithinWorld is asked again for the wording: two finite points are reported by their count
    // alone, without the remark about limits.
    Log::Warning(std::string(what) + " => the new outline is unusable (" + std::to_string(points.size()) +
                 " points" + (WithinWorld(points) ? "" : ", not finite or beyond the world's limits") +
                 "), keeping the previous one : " + std::to_string(OwnerID));
    return false;
}

void Zone::SetZoneColor(::Renderer* r, ::Color c) const {
    if (!r) return;
    MaterialPropertyBlock block;
    // Read the current block first, so that the renderer's other properties survive the write.
    r->GetPropertyBlock(block);
    block.SetColor("_Color", c);
    r->SetPropertyBlock(block);
}

void Zone::GenerateZoneMesh(std::span<const Vector2> vertices) {
    GenerateZoneMesh(vertices, {});
}

// Returns 1 when the short outline is chosen, 2 for the long one, 0 when the chosen one is
// unusable. The long one needs a strictly larger area: 40 against 55 gives 2, 40 against 40 gives
// 1.
int Zone::GenerateZoneMesh(std::span<const Vector2> vertices2DShort,
                           std::span<const Vector2> vertices2DLong) {
    return AdoptOutline(vertices2DShort, vertices2DLong, nullptr, nullptr);
}

int Zone::AdoptOutline(std::span<const Vector2> vertices2DShort, std::span<const Vector2> vertices2DLong,
                       std::vector<Vector2>* ownShort, std::vector<Vector2>* ownLong, bool knownUsable) {
    // Collect a pending rebuild first so that no result is lost.
    if (_meshTriangulator.isTriangulating && _meshTriangulator.UpdateJobStatus(true))
        PopulateMesh(_meshTriangulator.indexes);

    int result = 1;
    std::span<const Vector2> chosen = vertices2DShort;
    std::vector<Vector2>* own = ownShort;
    if (vertices2DLong.empty()) {
        // No area is below an empty outline's 0: only a broken outline's warning to give.
        if (!knownUsable && !WithinWorld(vertices2DShort)) MathUtils::GetPolygonSurface(vertices2DShort);
    } else if (MathUtils::GetPolygonSurface(vertices2DShort) < MathUtils::GetPolygonSurface(vertices2DLong)) {
        chosen = vertices2DLong;
        own = ownLong;
        result = 2;
    }
    // Nothing to adopt: the outline stays as it is, and the caller still gets the choice, not 0.
    if (vertices2DShort.empty()) return result;
    if (!knownUsable && !IsUsableOutline(chosen, "GenerateZoneMesh")) return 0;

    // std::less orders pointers into unrelated arrays, where a plain < promises nothing.
    const std::less<const Vector2*> before;
    if (own) {
        // chosen may view the vector emptied by this move, so only zonePoints is read further
        // down.
        zonePoints = std::move(*own);
    } else if (chosen.data() == zonePoints.data() && chosen.size() == zonePoints.size()) {
        // The zone's own outline, regenerated as it stands.
    } else if (!before(chosen.data(), zonePoints.data()) &&
               before(chosen.data(), zonePoints.data() + zonePoints.size())) {
        // assign must not read from the vector it overwrites, so points 3 to 7 of the present
        // outline, say, are copied out first.
        zonePoints = std::vector<Vector2>(chosen.begin(), chosen.end());  // a part of itself
    } else {
        zonePoints.assign(chosen.begin(), chosen.end());
    }
    // PopulateMesh later pairs these vertices with the job's indexes, so both are made from the
    // same points.
    AssignVertices(_meshVertices, zonePoints);
    _meshTriangulator.TriangulateWithJob(zonePoints, true);  // usable: three points or more, all finite
    if (PolygonCollider2D* collider = _zone2DCollider.get()) collider->AssignPoints(zonePoints);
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
    // The mesh is flat, so its first normal speaks for the whole. A z of 1 is above -1 and the
    // index list is read backwards: 0,1,2,0,2,3 becomes 3,2,0,2,1,0, the same triangles wound the
    // other way. A z of -1 stays as it is.
    if (!mesh.normals().empty() && Maths::RoundToInt(mesh.normals()[0].z) > -1) {
        std::vector<int> reversed(mesh.triangles().rbegin(), mesh.triangles().rend());
        mesh.SetTriangles(reversed);
        if (shadow) shadow->SetTriangles(std::move(reversed));
        mesh.RecalculateNormals();
    }
    mesh.RecalculateBounds();
    if (shadow) shadow->SetBounds(mesh.bounds());  // the same vertices
    ApplyUv(mesh);

    // Raised last, so that listeners find the mesh, its bounds and its UVs complete.
    MatchEvents::Raise(MatchEvent::ZoneChanged{this});
}

void Zone::PopulateMeshAnimated(const std::vector<int>& indexes) {
    // Both meshes get the same vertices and triangles: the second takes the first's normals and
    // bounds instead of working them out again.
    const Mesh* first = nullptr;
    for (Ref<MeshFilter>* f : {&MaskMesh, &CreatedMesh}) {
        MeshFilter* filter = f->get();
        if (!filter) continue;
        Mesh& mesh = *filter->mesh();
        mesh.Clear();
        mesh.SetVertices(_animMeshVertices);
        mesh.SetTriangles(indexes);
        // Should both filters share one mesh, it has just been cleared and must work out its own
        // normals again.
        if (first && first != &mesh) {
            mesh.SetNormals(first->normals());
            mesh.SetBounds(first->bounds());
        } else {
            mesh.RecalculateNormals();
            mesh.RecalculateBounds();
            first = &mesh;
        }
    }
    CreatedAnim();
    MatchEvents::Raise(MatchEvent::CaptureShown{this});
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
    // The getter and setter share this running colour; it is on the heap because the tween
    // outlives this call.
    auto value = std::make_shared<::Color>(ShadowColor);

    // Listeners answer by filling in the query, so its fields are read only after Raise returns.
    MatchEvent::ZoneOwnerQuery owner{this};
    MatchEvents::Raise(owner);
    if (owner.owned && owner.skinId == "CUBE") {
        // The setter keeps a Ref and looks the renderer up at each step, so a mesh that goes away
        // mid-tween is passed over.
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
    // Without the colour tween the mask goes at once, and a timer of the same 0.5 seconds hides
    // the created mesh.
    SetActiveOf(MaskMesh, false);
    // The method is named by a string, so renaming EndCreatedAnim means changing this too.
    Invoke("EndCreatedAnim", 0.5f);
}

void Zone::EndCreatedAnim() {
    SetActiveOf(CreatedMesh, false);
    SetActiveOf(MaskMesh, false);
}
