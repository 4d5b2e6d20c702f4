#pragma once
#include <span>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Scene.h"

class MeshFilter;
class PolygonCollider2D;
struct MapDatas;

// The board: its outline and mesh, the shadow copy behind it, the rim collider just outside it,
// the path-finding grid over it, the score percentage of a territory and random spawn points.
class Playground : public Component {
public:
    // The first board created wins.
    static inline Ref<Playground> Instance;

    std::vector<Vector2> zonePoints;
    MaterialPropertyBlock propBlock;
    float Radius = 100.f;
    ::Color Color = ::Color::white();
    ::Color ShadowColor = ::Color::gray();
    // Auxiliary transform used to place the wall points; without it no walls nor grid are made.
    Ref<Transform> DeathCollider;
    float aera = 0.f;
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Score percentage of a territory of that area.
    float GetPercent(float areaToCompare) const;
    // A random point inside the board; (0, 0) after 100 misses.
    Vector2 GetAvailablePosition() const;
    // Whether a point lies on the board (inside its outline), and the outline's point nearest to
    // one that does not. Without an outline everything counts as on the board.
    bool IsOnBoard(Vector2 point) const;
    Vector2 NearestEdgePoint(Vector2 point) const;
    // Rebuilds the board for the map now current (or the round board).
    void GenerateNewLevel();
    void SetColor();
    void SetShadowColor();
    float GetScaleFactor() const;
    // Builds the board from a given outline (authoring aid for map outlines).
    void GenerateLevelIcon(std::span<const Vector2> points);

    // The generation steps, in the order they run.
    void GenerateLevel();
    void GenerateZoneMesh(std::span<const Vector2> vertices2D);
    void GenerateShadow();
    void GenerateWalls(std::span<const Vector2> vertices2D);

    SceneObject* Shadow() const { return _shadow.get(); }
    MeshFilter* BoardMesh() const { return _mesh.get(); }
    PolygonCollider2D* RimCollider() const { return _polygonCollider.get(); }
    const MapDatas* CurrentLevel() const { return _currentLevel; }
    // Grid size asked of the path-finding graph by the last wall generation (nodes).
    int GridWidth() const { return _gridWidth; }
    int GridDepth() const { return _gridDepth; }

private:
    const MapDatas* _currentLevel = nullptr;
    Ref<MeshFilter> _mesh;
    Ref<SceneObject> _shadow;
    std::vector<Ref<SceneObject>> _walls;
    Ref<PolygonCollider2D> _polygonCollider;
    int _gridWidth = 0;
    int _gridDepth = 0;
};
