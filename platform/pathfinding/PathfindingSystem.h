#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Vector3.h"
#include "platform/pathfinding/GridAStar.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/Path.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"

// The board's path-finding: one grid graph, its scan against the 2D physics, refreshes inside
// boxes, nearest-node queries and path requests.
//
// Graph refreshes and path searches are run by one timed routine, once a frame, on a host
// component: the game hands over its global routine host (SetRoutineHost); until then the system
// makes a persistent object of its own. Each frame the routine first applies the queued refreshes,
// then searches queued paths until the frame's budget is spent; a search that does not fit goes
// on in the next frame. Callbacks therefore always come later, from the routine step of a frame,
// on the main thread — never from inside RequestPath.
class PathfindingSystem : public EngineService {
public:
    // Colliders on these layers make the nodes they overlap unwalkable. The default is the board's
    // rim and no-go colliders (layer 11) and the bots' trails (layer 9): bots steer around the rim
    // and around their own and each other's trails, which would burn them, but not around the
    // human's trail (layer 0), which they hunt, nor the territories (also layer 0), which they
    // cross all the time. Layer 31 is a zone's brief casting layer and stays out. A setting of the
    // world (back to the default on Engine::Reset); a change counts from the next scan or refresh.
    static constexpr int kDefaultObstacleLayers = (1 << 9) | (1 << 11);
    struct Settings {
        int obstacleMask = kDefaultObstacleLayers;
    };
    static int ObstacleLayerMask() { return Engine::Service<Settings>().obstacleMask; }
    static void SetObstacleLayerMask(int mask) { Engine::Service<Settings>().obstacleMask = mask; }

    PathfindingSystem() = default;
    ~PathfindingSystem() override;
    PathfindingSystem(const PathfindingSystem&) = delete;
    PathfindingSystem& operator=(const PathfindingSystem&) = delete;

    // The system of the current engine (created on first use).
    static PathfindingSystem& Get() { return Engine::Service<PathfindingSystem>(); }

    // Moves the processing routine onto `host` (stopped on the previous one). Null goes back to
    // the system's own host object.
    void SetRoutineHost(Component* host);
    Component* RoutineHost() const { return _host.get(); }

    const GridGraph& graph() const { return _graph; }
    // Lays the grid out (width x depth nodes of nodeSize, centred on center) and scans it. On bad
    // values it logs and keeps the old grid.
    bool Resize(int width, int depth, float nodeSize, Vector3 center);
    // Tests every node against the obstacle layers now. Pending refreshes are dropped (the scan
    // covers them) and a search under way starts over.
    void Scan();
    // Queues a refresh of the nodes whose squares touch `bounds`, applied by the routine.
    void UpdateGraphs(const Bounds& bounds);
    // Applies the queued refreshes at once.
    void FlushGraphUpdates();
    int PendingGraphUpdates() const { return static_cast<int>(_updates.size()); }
    NearestNode GetNearest(Vector3 position,
                           NearestConstraint constraint = NearestConstraint::Walkable) const {
        return _graph.GetNearest(position, constraint);
    }
    // Size of the box tested against the colliders, as a fraction of the node size.
    float collisionSize = 1.f;

    // Queues a path search from the node nearest `start` to the node nearest `end`; the callback
    // gets the result in a later routine step (not at all if the request is cancelled, or if
    // `owner` is given and destroyed by then). Returns the request's id.
    uint64_t RequestPath(Vector3 start, Vector3 end, PathCallback callback,
                         const EngineObject* owner = nullptr);
    void CancelPath(uint64_t id);
    bool IsPending(uint64_t id) const;
    int PendingPaths() const;
    // Search time allowed per frame, in milliseconds (at least one slice runs every frame).
    float maxFrameTimeMs = 1.f;

    void PhysicsStep(float dt) override;

private:
    struct Request {
        uint64_t id = 0;
        Vector3 start;
        Vector3 end;
        PathCallback callback;
        std::shared_ptr<LifeToken> owner;  // null: nobody to outlive
        int startNode = -1;
        int endNode = -1;
    };
    Routine ProcessingLoop(std::shared_ptr<bool> running);
    void EnsureProcessor();
    void StopProcessor();
    void ProcessFrame();
    void ApplyUpdates();
    void RefreshCells(int minX, int minZ, int maxX, int maxZ);
    void RefineBlock(int minX, int minZ, int maxX, int maxZ);
    bool BeginNext();
    void Finish(bool found);
    void Deliver(Request& request, Path& path);
    bool HasWork() const { return !_updates.empty() || !_requests.empty() || _current.id != 0; }

    GridGraph _graph;
    GridAStar _search;
    std::vector<Bounds> _updates;
    std::deque<Request> _requests;
    Request _current;  // id 0: none
    uint64_t _nextId = 1;

    Ref<Component> _host;
    Ref<SceneObject> _ownHost;
    RoutineHandle _routine;
    std::shared_ptr<bool> _running = std::make_shared<bool>(false);
};
