#include "platform/pathfinding/PathfindingSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingHost.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/SceneObject.h"

namespace {

// Resumes at the engine's next routine pass: this frame's when started before it.
struct NextRoutinePass {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

// Lives in the routine's frame: clears the flag however the routine ends.
struct RunningFlag {
    std::shared_ptr<bool> flag;
    explicit RunningFlag(std::shared_ptr<bool> f) : flag(std::move(f)) { *flag = true; }
    ~RunningFlag() { *flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Searches run in slices of this many expansions between looks at the clock.
constexpr int kSlice = 256;

}  // namespace

PathfindingSystem::~PathfindingSystem() {
    StopProcessor();
}

// ---------------------------------------------------------------------------------------------
// The processing routine.

Routine PathfindingSystem::ProcessingLoop(std::shared_ptr<bool> running) {
    RunningFlag flag(std::move(running));
    co_await NextRoutinePass{};
    for (;;) {
        ProcessFrame();
        co_await NextFrame{};
    }
}

void PathfindingSystem::SetRoutineHost(Component* host) {
    if (host && !host->IsAlive()) host = nullptr;
    if (host == _host.get() && *_running) return;  // already there (null: already on its own host)
    StopProcessor();
    _host = host;
    if (host && _ownHost) {
        Engine::Destroy(_ownHost.get());
        _ownHost.reset();
    }
    EnsureProcessor();
}

void PathfindingSystem::StopProcessor() {
    if (*_running) {
        if (Component* h = _host.get())
            h->StopCoroutine(_routine);
        else if (SceneObject* own = _ownHost.get())
            if (auto* c = own->GetComponent<PathfindingHost>()) c->StopCoroutine(_routine);
    }
    _routine = {};
}

void PathfindingSystem::EnsureProcessor() {
    if (*_running) return;
    Component* host = _host.get();
    if (host && !host->gameObject()->activeInHierarchy()) {
        // Routines do not run on an inactive object.
        Log::Warning("PathfindingSystem: the routine host is inactive; using a host of its own");
        host = nullptr;
    }
    if (!host) {
        _host.reset();
        SceneObject* own = _ownHost.get();
        if (!own || own->IsDestroying() || !own->activeInHierarchy()) {
            own = Engine::CreateObject("PathfindingHost");
            Engine::DontDestroyOnLoad(own);
            own->AddComponent<PathfindingHost>();
            _ownHost = own;
        }
        host = own->GetComponent<PathfindingHost>();
    }
    _routine = host->StartCoroutine(ProcessingLoop(_running));
}

void PathfindingSystem::PhysicsStep(float) {
    // The host may have been destroyed or deactivated: keep the work going.
    if (HasWork()) EnsureProcessor();
}

void PathfindingSystem::ProcessFrame() {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const auto budget =
        std::chrono::duration<double, std::milli>(maxFrameTimeMs > 0.f ? maxFrameTimeMs : 0.0);
    ApplyUpdates();
    bool first = true;
    while (first || Clock::now() - begin < budget) {
        first = false;
        if (_current.id == 0 && !BeginNext()) break;
        GridAStar::Status s = _search.Step(kSlice);
        if (s == GridAStar::Status::Found) Finish(true);
        if (s == GridAStar::Status::NoPath) Finish(false);
    }
}

// ---------------------------------------------------------------------------------------------
// The graph.

bool PathfindingSystem::Resize(int width, int depth, float nodeSize, Vector3 center) {
    if (!Finite(center) || !_graph.SetDimensions(width, depth, nodeSize, center)) {
        if (!Finite(center)) Log::Error("PathfindingSystem::Resize: bad centre; graph left unchanged");
        return false;
    }
    Scan();
    return true;
}

void PathfindingSystem::Scan() {
    _updates.clear();
    if (_current.id != 0) {
        // The graph changes under the search: run it again from the start.
        _search.Abort();
        _requests.push_front(std::move(_current));
        _current = Request{};
    }
    if (_graph.nodeCount() == 0) {
        Log::Warning("PathfindingSystem::Scan: the graph has no nodes (Resize it first)");
        return;
    }
    RefreshCells(0, 0, _graph.width() - 1, _graph.depth() - 1);
}

void PathfindingSystem::UpdateGraphs(const Bounds& bounds) {
    if (!Finite(bounds.center) || !Finite(bounds.size)) {
        Log::Warning("PathfindingSystem::UpdateGraphs: bad bounds ignored");
        return;
    }
    _updates.push_back(bounds);
    EnsureProcessor();
}

void PathfindingSystem::FlushGraphUpdates() {
    ApplyUpdates();
}

void PathfindingSystem::ApplyUpdates() {
    if (_updates.empty()) return;
    // Refreshes are a few nodes each; take the list first in case a query wakes up game code.
    std::vector<Bounds> pending;
    pending.swap(_updates);
    const float margin = std::fmax(0.f, (collisionSize - 1.f) * 0.5f * _graph.nodeSize());
    // Nothing moves while the cells are tested: the transforms are looked up once for the whole
    // list, and a range of cells already refreshed in it (a trail's points often share cells)
    // would come out the same, so it is not tested again.
    std::vector<std::array<int, 4>> done;
    bool synced = false, autoSync = true;
    for (const Bounds& b : pending) {
        Bounds grown = b;
        grown.size = grown.size + Vector3{2.f * margin, 2.f * margin, 0.f};
        int x0, z0, x1, z1;
        if (!_graph.CellsTouching(grown, x0, z0, x1, z1)) continue;
        const std::array<int, 4> range{x0, z0, x1, z1};
        if (std::find(done.begin(), done.end(), range) != done.end()) continue;
        done.push_back(range);
        if (!synced) {
            synced = true;
            Physics2D::SyncTransforms();
            autoSync = Physics2D::autoSyncTransforms();
            Physics2D::SetAutoSyncTransforms(false);
        }
        RefineBlock(x0, z0, x1, z1);
    }
    if (synced) Physics2D::SetAutoSyncTransforms(autoSync);
}

void PathfindingSystem::RefreshCells(int minX, int minZ, int maxX, int maxZ) {
    // Nothing moves while the cells are tested: look the transforms up once, not per query.
    Physics2D::SyncTransforms();
    const bool autoSync = Physics2D::autoSyncTransforms();
    Physics2D::SetAutoSyncTransforms(false);
    RefineBlock(minX, minZ, maxX, maxZ);
    Physics2D::SetAutoSyncTransforms(autoSync);
}

void PathfindingSystem::RefineBlock(int minX, int minZ, int maxX, int maxZ) {
    // A node is tested with a box slightly inside its cell, so that a collider that only touches
    // a cell's edge from the next cell does not block both. A block is tested with the box around
    // its nodes' boxes: when nothing overlaps it, nothing overlaps any of them, so open ground and
    // the space beyond the board take one query per block; only blocks that touch an obstacle are
    // split down to single nodes. The result is the same as testing every node.
    const float s = _graph.nodeSize();
    const float side = s * std::fmax(collisionSize, 0.01f) * 0.999f;
    Vector3 lo = _graph.NodePosition(minX, minZ), hi = _graph.NodePosition(maxX, maxZ);
    Vector2 center{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    Vector2 size{hi.x - lo.x + side, hi.y - lo.y + side};
    bool blocked = Physics2D::OverlapBox(center, size, 0.f, ObstacleLayerMask()) != nullptr;
    if (!blocked || (minX == maxX && minZ == maxZ)) {
        for (int z = minZ; z <= maxZ; ++z)
            for (int x = minX; x <= maxX; ++x) _graph.SetWalkable(_graph.NodeIndex(x, z), !blocked);
        return;
    }
    // Split the longer side in two (quarters when square).
    int midX = (minX + maxX) / 2, midZ = (minZ + maxZ) / 2;
    bool splitX = maxX > minX, splitZ = maxZ > minZ;
    if (splitX && splitZ) {
        RefineBlock(minX, minZ, midX, midZ);
        RefineBlock(midX + 1, minZ, maxX, midZ);
        RefineBlock(minX, midZ + 1, midX, maxZ);
        RefineBlock(midX + 1, midZ + 1, maxX, maxZ);
    } else if (splitX) {
        RefineBlock(minX, minZ, midX, maxZ);
        RefineBlock(midX + 1, minZ, maxX, maxZ);
    } else {
        RefineBlock(minX, minZ, maxX, midZ);
        RefineBlock(minX, midZ + 1, maxX, maxZ);
    }
}

// ---------------------------------------------------------------------------------------------
// Path requests.

uint64_t PathfindingSystem::RequestPath(Vector3 start, Vector3 end, PathCallback callback,
                                        const EngineObject* owner) {
    Request r;
    r.id = _nextId++;
    r.start = start;
    r.end = end;
    r.callback = std::move(callback);
    if (owner) r.owner = owner->Life();
    _requests.push_back(std::move(r));
    EnsureProcessor();
    return _requests.back().id;
}

void PathfindingSystem::CancelPath(uint64_t id) {
    if (id == 0) return;
    if (_current.id == id) {
        _search.Abort();
        _current = Request{};
        return;
    }
    std::erase_if(_requests, [id](const Request& r) { return r.id == id; });
}

bool PathfindingSystem::IsPending(uint64_t id) const {
    if (id == 0) return false;
    if (_current.id == id) return true;
    for (const Request& r : _requests)
        if (r.id == id) return true;
    return false;
}

int PathfindingSystem::PendingPaths() const {
    return static_cast<int>(_requests.size()) + (_current.id != 0 ? 1 : 0);
}

bool PathfindingSystem::BeginNext() {
    while (!_requests.empty()) {
        Request r = std::move(_requests.front());
        _requests.pop_front();
        if (r.owner && !r.owner->alive) continue;
        Path path;
        if (!Finite(r.start) || !Finite(r.end)) {
            Log::Warning("PathfindingSystem: a path request with a non-finite end point");
            path.errorLog = "bad start or end point";
        } else if (_graph.nodeCount() == 0) {
            path.errorLog = "the graph has no nodes";
        } else {
            r.startNode = _graph.GetNearest(r.start).node;
            r.endNode = _graph.GetNearest(r.end).node;
            if (r.startNode < 0 || r.endNode < 0)
                path.errorLog = "no walkable node near the start or the end";
        }
        if (!path.errorLog.empty()) {
            path.error = true;
            Deliver(r, path);
            continue;
        }
        _current = std::move(r);
        _search.Begin(_graph, _current.startNode, _current.endNode);
        return true;
    }
    return false;
}

void PathfindingSystem::Finish(bool found) {
    Request r = std::move(_current);
    _current = Request{};
    Path path;
    path.searchedNodes = _search.Expanded();
    if (found) {
        path.nodes = _search.PathNodes();
        path.vectorPath.reserve(path.nodes.size());
        for (int n : path.nodes) path.vectorPath.push_back(_graph.NodePosition(n));
    } else {
        path.error = true;
        path.errorLog = "no path between the start and the end";
    }
    _search.Abort();
    Deliver(r, path);
}

void PathfindingSystem::Deliver(Request& r, Path& path) {
    path.id = r.id;
    path.startPoint = r.start;
    path.endPoint = r.end;
    if (r.owner && !r.owner->alive) return;
    if (r.callback) r.callback(path);
}
