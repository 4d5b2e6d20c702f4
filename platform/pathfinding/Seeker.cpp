/*
 * Keeps at most one path request in flight per seeker, remembered by its id, with 0 meaning none.
 * Starting a new path or being destroyed cancels the old request, whose callback then never runs.
 */
#include "platform/pathfinding/Seeker.h"

#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/scene/Engine.h"

void Seeker::StartPath(Vector3 start, Vector3 end, PathCallback callback) {
    CancelCurrentPathRequest();
    _pending = PathfindingSystem::Get().RequestPath(
        start, end,
        [this, callback = std::move(callback)](const Path& path) {
            // Only delivered while this seeker lives (it is the request's owner).
            _pending = 0;
            _lastPath = path;
            if (callback) callback(path);
        },
        this);
}

void Seeker::CancelCurrentPathRequest() {
    if (_pending == 0) return;
    if (auto* system = Engine::FindService<PathfindingSystem>()) system->CancelPath(_pending);
    _pending = 0;
}

bool Seeker::IsDone() const {
    if (_pending == 0) return true;
    auto* system = Engine::FindService<PathfindingSystem>();
    return !system || !system->IsPending(_pending);
}

void Seeker::OnDestroy() {
    CancelCurrentPathRequest();
}
