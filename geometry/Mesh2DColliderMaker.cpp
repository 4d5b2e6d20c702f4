/*
 * Turns a triangle mesh into collider outlines: triangle edges are counted, those seen once are
 * chained into paths, and straight corners are dropped before the paths reach the colliders. An
 * empty optional passed along these steps means there was no mesh to read and leaves the colliders
 * alone, while an empty edge map becomes an empty list of paths that is applied. Edges are
 * processed in first-seen order, so the result does not depend on hash order.
 */
#include "geometry/Mesh2DColliderMaker.h"

#include <charconv>
#include <cmath>
#include <deque>

#include "core/types/Maths.h"
#include "platform/log/Log.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/scene/SceneObject.h"

namespace {
// With no precision given, to_chars writes the shortest text that reads back as the same float,
// which fits easily in 32 characters. It adds no terminator, so the end comes from result.ptr.
std::string Shortest(float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

bool IsFinite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

std::string Mesh2DColliderMaker::Edge2D::ToString() const {
    // Appended, not "literal" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    std::string out = "[";
    out.append(Shortest(a.x)).append(",").append(Shortest(a.y)).append("->");
    out.append(Shortest(b.x)).append(",").append(Shortest(b.y)).append("]");
    return out;
}

int Mesh2DColliderMaker::EdgeMap::Add(Edge2D edge) {
    std::vector<size_t>& sameHash = _byHash[edge.GetHashCode()];
    for (size_t index : sameHash) {
        // The stored edge keeps the direction in which it was first seen. For an edge counted once
        // that is the direction of its own triangle, which the chaining relies on.
        if (_entries[index].first == edge) return ++_entries[index].second;
    }
    // Buckets hold indices, not pointers, because _entries may move its elements as it grows.
    sameHash.push_back(_entries.size());
    _entries.emplace_back(edge, 1);
    return 1;
}

int Mesh2DColliderMaker::EdgeMap::Count(const Edge2D& edge) const {
    auto found = _byHash.find(edge.GetHashCode());
    if (found == _byHash.end()) return 0;
    for (size_t index : found->second)
        if (_entries[index].first == edge) return _entries[index].second;
    return 0;
}

void Mesh2DColliderMaker::Start() {
    filter = GetComponent<MeshFilter>();
    polyCollider = GetComponent<PolygonCollider2D>();
}

// Tries again while a reference is unset, so a component added after Start is still picked up.
void Mesh2DColliderMaker::LookUpReferences() {
    if (!filter) filter = GetComponent<MeshFilter>();
    if (!polyCollider) polyCollider = GetComponent<PolygonCollider2D>();
}

void Mesh2DColliderMaker::CreatePolygon2DColliderPoints() {
    ApplyPathsToPolygonCollider(BuildColliderPaths(BuildEdgesFromMesh()));
}

std::optional<Mesh2DColliderMaker::EdgeMap> Mesh2DColliderMaker::BuildEdgesFromMesh() {
    LookUpReferences();
    if (!filter) {
        Log::Warning("Mesh2DColliderMaker.BuildEdgesFromMesh => no MeshFilter on " + name());
        return std::nullopt;
    }
    const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
    if (!mesh) {
        Log::Warning("Mesh2DColliderMaker.BuildEdgesFromMesh => no mesh on " + name());
        return std::nullopt;
    }
    const std::vector<Vector3>& vertices = mesh->vertices();
    const std::vector<int>& triangles = mesh->triangles();
    EdgeMap edges;
    // Returning the empty map rather than nothing makes the later steps set a path count of zero,
    // so an earlier outline does not linger.
    if (triangles.size() < 3) {
        Log::Warning("Mesh2DColliderMaker.BuildEdgesFromMesh => mesh without triangles on " + name());
        return edges;
    }
    size_t unusable = 0, degenerate = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector2 corners[3];
        bool usable = true;
        for (int k = 0; k < 3; ++k) {
            int index = triangles[i + k];
            // The range tests must come before the read, since the short-circuit keeps
            // vertices[index] in bounds. Only x and y have to be finite, as z is dropped in the
            // conversion.
            if (index < 0 || static_cast<size_t>(index) >= vertices.size() || !IsFinite(vertices[index])) {
                usable = false;
                break;
            }
            corners[k] = Vector2(vertices[index]);
        }
        if (!usable) {
            ++unusable;
            continue;
        }
        // A corner given twice makes a triangle of no area whose edges would only get in the way:
        // one of no length, which chains anywhere at that point, and the other twice, which would
        // hide that edge from the outline if another triangle has it.
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0]) {
            ++degenerate;
            continue;
        }
        // For a quad made of 0, 1, 2 and 0, 2, 3, the diagonal is added as 2-0 and again as 0-2
        // and reaches a count of two, while the four sides stay at one.
        for (int k = 0; k < 3; ++k) edges.Add(Edge2D{corners[k], corners[(k + 1) % 3]});
    }
    if (unusable > 0)
        Log::Warning(
            "Mesh2DColliderMaker.BuildEdgesFromMesh => triangles with a missing or non-finite corner "
            "left out : " +
            std::to_string(unusable));
    if (degenerate > 0)
        Log::Warning(
            "Mesh2DColliderMaker.BuildEdgesFromMesh => triangles with a repeated corner left out : " +
            std::to_string(degenerate));
    return edges;
}

std::vector<Mesh2DColliderMaker::Edge2D> Mesh2DColliderMaker::GetOuterEdges(const EdgeMap& allEdges) {
    std::vector<Edge2D> outer;
    // An edge used by three or more triangles is left out just like one used by two.
    for (const auto& [edge, count] : allEdges.entries())
        if (count == 1) outer.push_back(edge);
    return outer;
}

std::optional<std::vector<Mesh2DColliderMaker::Path>> Mesh2DColliderMaker::BuildColliderPaths(
    const std::optional<EdgeMap>& allEdges) {
    if (!allEdges) return std::nullopt;
    std::vector<Edge2D> outer = GetOuterEdges(*allEdges);
    std::vector<std::deque<Edge2D>> chains;
    bool hasCurrent = false;
    // Each chain grows from the first remaining edge, at either end. Sweeps over the rest repeat
    // until one attaches nothing, because an edge passed over early may fit only after a later one
    // has joined. The next remaining edge then starts a new chain.
    while (!outer.empty()) {
        if (!hasCurrent) {
            chains.emplace_back();
            chains.back().push_back(outer[0]);
            outer.erase(outer.begin());
            hasCurrent = true;
            if (outer.empty()) break;
        }
        std::deque<Edge2D>& chain = chains.back();
        bool attached = false;
        size_t i = 0;
        // With the chain 0-1 and 2-3, 1-2, 3-0 left, the first sweep passes over 2-3, appends 1-2
        // and prepends 3-0. The second sweep prepends 2-3, and the path becomes 2, 3, 0, 1.
        while (i < outer.size()) {
            // This refers to slot i itself, so the edge must be copied into the chain before the
            // erase below.
            const Edge2D& e = outer[i];
            if (e.b == chain.front().a) {
                chain.push_front(e);
            } else if (e.a == chain.back().b) {
                chain.push_back(e);
            } else {
                ++i;
                continue;
            }
            // The next edge has moved into slot i.
            outer.erase(outer.begin() + static_cast<std::ptrdiff_t>(i));
            attached = true;
        }
        if (!attached) hasCurrent = false;
    }

    std::vector<Path> paths;
    paths.reserve(chains.size());
    for (const std::deque<Edge2D>& chain : chains) {
        Path starts;
        starts.reserve(chain.size());
        // The start of each edge is enough: in a closed loop its end is the start of the next
        // edge, and the last end is the first start.
        for (const Edge2D& e : chain) starts.push_back(e.a);
        paths.push_back(CoordinatesCleaned(starts));
    }
    return paths;
}

std::vector<Vector2> Mesh2DColliderMaker::CoordinatesCleaned(std::span<const Vector2> coordinates) {
    std::vector<Vector2> kept;
    if (coordinates.empty()) return kept;
    kept.push_back(coordinates[0]);
    for (size_t i = 1; i < coordinates.size(); ++i) {
        Vector2 b = coordinates[i];
        Vector2 c = i + 1 < coordinates.size() ? coordinates[i + 1] : coordinates[0];
        // For (0,0), (1,0), (2,0), (2,2) only (1,0) goes. The next test then runs from (0,0), the
        // last kept point, so a run of collinear points collapses to its ends.
        if (!CoordinatesFormLine(kept.back(), b, c)) kept.push_back(b);
    }
    return kept;
}

bool Mesh2DColliderMaker::CoordinatesFormLine(Vector2 a, Vector2 b, Vector2 c) {
    // This is twice the signed area of the triangle, zero when the points are in line. For (0,0),
    // (1,0), (2,1) it is 1, so b is a corner.
    float area = a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y);
    return Maths::Approximately(area, 0.f);
}

void Mesh2DColliderMaker::ApplyPathsToPolygonCollider(const std::optional<std::vector<Path>>& paths) {
    if (!paths) return;
    LookUpReferences();
    if (!polyCollider) {
        Log::Warning("Mesh2DColliderMaker.ApplyPathsToPolygonCollider => no PolygonCollider2D on " + name());
    } else {
        polyCollider->SetPoints({Vector2::zero()});
        // The count has to be set before the SetPath loop at the end, which addresses paths 0 to
        // size - 1.
        polyCollider->SetPathCount(static_cast<int>(paths->size()));
    }
    // The edge collider takes a single list of points, so the paths are joined with nothing
    // marking where one ends.
    if (EdgeCollider2D* edge = GetComponent<EdgeCollider2D>()) {
        std::vector<Vector2> all;
        for (const Path& path : *paths) all.insert(all.end(), path.begin(), path.end());
        edge->SetPoints(std::move(all));
    } else {
        Log::Warning("Mesh2DColliderMaker.ApplyPathsToPolygonCollider => no EdgeCollider2D on " + name());
    }
    // Leaving only here lets the edge collider be updated even when there is no polygon collider.
    if (!polyCollider) return;
    for (size_t i = 0; i < paths->size(); ++i) polyCollider->SetPath(static_cast<int>(i), (*paths)[i]);
}
