#pragma once
#include <cstdint>

#include "core/types/Vector3.h"
#include "platform/pathfinding/Path.h"
#include "platform/scene/Component.h"

// Asks the path-finding system for paths on behalf of one object (a bot). One request at a time:
// a new one replaces a request still pending, whose callback then never runs; nor does any
// callback once the seeker is destroyed.
class Seeker : public Component {
public:
    void StartPath(Vector3 start, Vector3 end, PathCallback callback);
    void CancelCurrentPathRequest();
    // No request pending.
    bool IsDone() const;
    // The last path handed to this seeker's callback.
    const Path& lastPath() const { return _lastPath; }

    void OnDestroy() override;

private:
    uint64_t _pending = 0;
    Path _lastPath;
};
