#pragma once
#include <span>
#include <utility>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "geometry/Triangulator.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"
#include "territory/ZoneOutline.h"

class MeshFilter;
class MeshRenderer;
class Renderer;
class PolygonCollider2D;
class Player;

// One participant's territory: its outline, the meshes that draw it (zone and shadow), the
// capture and death animations, containment and area, and where its owner left it. The zone's
// object sits at the origin unturned, so outline points are world points.
class Zone : public Component {
public:
    // The outline, implicitly closed, either winding.
    ZoneOutline zonePoints;

    Ref<MeshFilter> ShadowMesh;
    Ref<MeshFilter> MaskMesh;
    Ref<MeshFilter> CreatedMesh;
    Ref<MeshRenderer> ShadowStartRenderer;
    // The renderer the death fade tints.
    Ref<::Renderer> Renderer;

    Ref<Player> Owner;
    int OwnerID = 0;
    bool IsPlayer = false;
    Vector2 Offset;
    float Radius = 10.f;
    int IndexColor = 0;
    ::Color Color = ::Color::white();
    ::Color ShadowColor = ::Color::gray();
    ::Color ScoreColor = ::Color::black();
    MaterialPropertyBlock propBlock;
    bool IsDestroyed = false;
    Sequence createdTween;

    Zone();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Mesh generation.
    void GenerateZoneMesh(std::span<const Vector2> vertices);
    // Adopts the larger of two candidate outlines: 1 when the first was kept, 2 the second.
    int GenerateZoneMesh(std::span<const Vector2> vertices2DShort, std::span<const Vector2> vertices2DLong);
    void PopulateMesh(const std::vector<int>& indices);
    void PopulateMeshAnimated(const std::vector<int>& indexes);
    void CreatedAnim();
    void EndCreatedAnim();

    // Death and removal.
    void Die();
    void Destroy();
    void SetPlayerStartShadow(bool active);

    // Queries.
    const std::vector<Vector2>& GetPoints() const { return zonePoints.points(); }
    bool IsPointInside(Vector3 point) const;
    bool IsPointInside2DCollider(Vector3 point) const;
    float GetMeshArea() const;

    // Exit bookkeeping.
    void ReinitPlayerExitPosition();
    void SetPlayerExitPosition(Vector3 position);
    void SetIndexExit(Vector3 position);
    // The outline point where the owner left; (0, 0) while the owner is inside.
    Vector2 GetExitPosition() const;

    // Rivals inside this zone.
    void OnPlayerEnter(Ref<Player> p);
    void OnPlayerExit(Player* p);

    // Capture: merges the trail drawn outside into the outline.
    void DrawZone(const std::vector<Vector2>& points);
    // Whether a rival is caught by a capture: `userPoint` is where it left its own zone, or where it
    // is while inside it.
    bool IsUserOverwhelmByCutter(Vector3 userPoint, std::span<const Vector2> concurrentZone) const;

    // Cut: gives up the ground a rival's path enclosed.
    void CutZone(Zone* concurrentZone, const std::vector<Vector2>& cuttingPoints);
    std::vector<std::vector<Vector2>> GetIntersections(const std::vector<Vector2>& cuttingPoints);
    static bool CuttingSegmentIsInCurrentZone(std::span<const Vector2> segmentCutter,
                                              std::span<const Vector2> currentPoints,
                                              std::span<const Vector2> concurrentZonePoints = {});
    static int GetNearestIndex(std::span<const Vector2> points, Vector2 position);
    // GetNearestIndex(points, a) and GetNearestIndex(points, b).
    static std::pair<int, int> GetNearestIndices(std::span<const Vector2> points, Vector2 a, Vector2 b);
    static std::vector<std::vector<Vector2>> GetSegmentCutted(std::span<const Vector2> points, Vector2 pointA,
                                                              Vector2 pointB);
    // The same with the two nearest indices already known.
    static std::vector<std::vector<Vector2>> GetSegmentCuttedAt(std::span<const Vector2> points, int indexA,
                                                                int indexB);
    // Closes one piece with the run; may reverse cutterSegment in place.
    static std::vector<Vector2> MergeSegmentsForNewZone(std::vector<Vector2>& cutterSegment,
                                                        std::span<const Vector2> segmentToKeep,
                                                        Vector2 intersectionA);
    std::vector<Vector2> GetZoneToKeep(const std::vector<std::vector<Vector2>>& segments,
                                       std::vector<Vector2>& cuttingPoints) const;
    // The same with the index in the first piece nearest to the run's first point already known.
    std::vector<Vector2> GetZoneToKeep(const std::vector<std::vector<Vector2>>& segments,
                                       std::vector<Vector2>& cuttingPoints, int firstNearest) const;

    // Read-only views of the bookkeeping (tests, debug panel).
    int IndexEnter() const { return _indexEnter; }
    int IndexExit() const { return _indexExit; }
    Vector3 PlayerExitPosition() const { return _playerExitPosition; }
    const std::vector<Ref<Player>>& PlayersInZone() const { return _playersInZone; }
    PolygonCollider2D* Zone2DCollider() const { return _zone2DCollider.get(); }
    MeshFilter* ZoneMesh() const { return _mesh.get(); }
    bool IsTriangulating() const { return _meshTriangulator.isTriangulating; }
    // The captured area handed to the last capture animation.
    const std::vector<Vector2>& LastCapturedArea() const { return _lastCapturedArea; }

private:
    // Keeps the outline as it was and says why, when a new one would break what follows.
    bool IsUsableOutline(std::span<const Vector2> points, const char* what) const;
    void SetZoneColor(::Renderer* r, ::Color c) const;
    // GenerateZoneMesh's choice; a chosen outline that has an owner here is moved in, not copied,
    // and one the caller already held to IsUsableOutline is not checked again.
    int AdoptOutline(std::span<const Vector2> vertices2DShort, std::span<const Vector2> vertices2DLong,
                     std::vector<Vector2>* ownShort, std::vector<Vector2>* ownLong, bool knownUsable = false);
    static void CleanCandidate(std::vector<Vector2>& candidate);
    static void CleanCut(std::vector<Vector2>& current);
    // MergeSegmentsForNewZone from the piece's point `nearest` (the one nearest to the run's start).
    static std::vector<Vector2> MergeSegmentsAt(std::vector<Vector2>& cutterSegment,
                                                std::span<const Vector2> segmentToKeep, int nearest);
    // The same into `out`, reusing its room.
    static void MergeInto(std::span<Vector2> cutterSegment, std::span<const Vector2> segmentToKeep,
                          int nearest, std::vector<Vector2>& out);
    // GetZoneToKeep on the two pieces, closing the sides in `sides`: the one to keep, or none when
    // the participant is gone.
    std::vector<Vector2>* ChooseSide(std::span<const Vector2> firstPiece,
                                     std::span<const Vector2> secondPiece, std::span<Vector2> cuttingPoints,
                                     int firstNearest, std::vector<Vector2> (&sides)[2]) const;

    Ref<MeshFilter> _mesh;
    Ref<PolygonCollider2D> _zone2DCollider;
    Vector3 _playerExitPosition;
    int _indexEnter = 0;
    int _indexExit = -1;
    std::vector<Ref<Player>> _playersInZone;
    Triangulator _meshTriangulator;
    Triangulator _animMeshTriangulator;
    std::vector<Vector3> _meshVertices;
    std::vector<Vector3> _animMeshVertices;
    std::vector<Vector2> _lastCapturedArea;
};
