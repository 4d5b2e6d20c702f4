/*
 * Turns the outline of a mesh into the paths of a polygon collider, in x and y only. Triangle
 * edges are first paired off, the unpaired ones become a vertex-to-next-vertex map, and that map
 * is walked loop by loop into paths. The working state is local to one call. The existing collider
 * is touched only after at least one path is complete, so every early return leaves the object as
 * it was.
 */
#include "geometry/ColliderCreator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/log/Log.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {
struct EdgeRecord {
    int a;
    int b;
    bool present;
};

// The undirected edge min:max as one number.
uint64_t EdgeKey(int a, int b) {
    // Ordering the ends makes 5→2 and 2→5 share one key, with 2 in the high half and 5 in the low
    // half.
    auto lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}
}  // namespace

void ColliderCreator::CreateCollider() {
    Log::Info("CreateCollider");
    MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
    if (!mesh) {
        Log::Warning("ColliderCreator.CreateCollider => no mesh on " + name());
        return;
    }
    const std::vector<int>& triangles = mesh->triangles();
    const std::vector<Vector3>& vertices = mesh->vertices();
    const int vertexCount = static_cast<int>(vertices.size());

    // A shared edge is met twice and cancels; what is left is the outline, in first-seen order.
    std::vector<EdgeRecord> records;
    std::unordered_map<uint64_t, size_t> recordOf;
    size_t degenerate = 0;
    // Adding to t rather than subtracting from size() keeps an empty list from wrapping round; one
    // or two leftover indices are ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int* corner = &triangles[t];
        // A corner given twice would make a vertex its own successor, and toggle the other edge
        // twice, possibly turning it round.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) {
            ++degenerate;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            int a = corner[k], b = corner[(k + 1) % 3];
            // Only this edge is skipped, the triangle's others still count. Every index that gets
            // past here is valid for the vertices lookup in the walk.
            if (a < 0 || b < 0 || a >= vertexCount || b >= vertexCount) continue;
            uint64_t key = EdgeKey(a, b);
            auto found = recordOf.find(key);
            if (found != recordOf.end()) {
                records[found->second].present = false;
                // Forgetting the key makes a third use start a new record, so an edge survives
                // when its number of uses is odd. The old record stays in place because recordOf
                // holds positions in records.
                recordOf.erase(found);
            } else {
                recordOf.emplace(key, records.size());
                records.push_back({a, b, true});
            }
        }
    }
    if (degenerate > 0)
        Log::Warning("ColliderCreator.CreateCollider => triangles with a repeated corner left out : " +
                     std::to_string(degenerate));

    // Triangles 0,1,2 and 0,2,3 cancel edge 0-2 and leave 0→1, 1→2, 2→3, 3→0. When two surviving
    // edges leave one vertex, the earlier record wins.
    std::unordered_map<int, int> successor;
    for (const EdgeRecord& r : records)
        if (r.present) successor.try_emplace(r.a, r.b);

    std::vector<std::vector<Vector2>> paths;
    int start = 0, highest = 0;
    do {
        std::vector<Vector2> path;
        bool closed = false, finite = true;
        int current = start;
        // A loop visits each outline vertex once at most; more steps mean it never returns.
        for (size_t steps = 0; steps <= successor.size(); ++steps) {
            auto next = successor.find(current);
            if (next == successor.end()) break;
            const Vector3& v = vertices[static_cast<size_t>(current)];
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
            path.emplace_back(v.x, v.y);
            // Raised for loops with non-finite points too, so the search can move past a loop that
            // is left out.
            highest = std::max(highest, current);
            current = next->second;
            if (current == start) {
                closed = true;
                break;
            }
        }
        if (!closed) {
            Log::Warning("ColliderCreator.CreateCollider => the outline walk from vertex " +
                         std::to_string(start) +
                         " does not come back to it; vertex 0 must be on the outline and each loop must use "
                         "consecutive vertices");
            // Loops closed before this one remain in paths and still reach the collider.
            break;
        }
        if (finite)
            paths.push_back(std::move(path));
        else
            Log::Warning("ColliderCreator.CreateCollider => loop from vertex " + std::to_string(start) +
                         " has a non-finite point, left out");
        // After a loop over vertices 0 to 3 the next walk starts at 4, and the search ends if no
        // outline edge leaves 4.
        start = highest + 1;
    } while (successor.contains(start));

    if (paths.empty()) {
        Log::Warning("ColliderCreator.CreateCollider => no outline found on " + name() + ", collider kept");
        return;
    }

    if (PolygonCollider2D* old = GetComponent<PolygonCollider2D>()) {
        // Destruction waits for the end of the frame; until then the old shape must not answer.
        old->SetEnabled(false);
        Engine::Destroy(old);
    }
    PolygonCollider2D* collider = gameObject()->AddComponent<PolygonCollider2D>();
    // Starting from zero paths makes each index below match the position in paths.
    collider->SetPathCount(0);
    for (std::vector<Vector2>& path : paths) {
        int index = collider->pathCount();
        collider->SetPathCount(index + 1);
        collider->SetPath(index, std::move(path));
    }
}
