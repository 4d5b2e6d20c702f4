/*
 * Holds checked geometry and derives normals, bounds and tangents from it. Vertices have to be set
 * first, because the other array setters compare counts or indices with the current vertex list
 * and leave the mesh unchanged on a mismatch. Accepted edits to the arrays end in Touch, which
 * gives the mesh a new version; recalculating the bounds alone does not. Tangents need normals to
 * exist, and neither is recomputed when vertices change.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cmath>

#include "platform/log/Log.h"

namespace {
// Shared by all meshes, so no two Touch calls draw the same number. Starting at 1 leaves 0 for a
// mesh that has not been touched.
std::atomic<uint64_t> g_meshVersion{1};

template <class T>
bool MatchesVertices(const std::vector<T>& attr, size_t count, const char* what) {
    // An empty array passes, since that is how an attribute is removed.
    if (attr.empty() || attr.size() == count) return true;
    Log::Error(std::string("Mesh: ") + what + " count " + std::to_string(attr.size()) +
               " does not match the vertex count " + std::to_string(count));
    return false;
}
}  // namespace

void Mesh::Touch() {
    _version = g_meshVersion.fetch_add(1);
}

void Mesh::Clear() {
    _vertices.clear();
    _triangles.clear();
    _uv.clear();
    _normals.clear();
    _colors.clear();
    _tangents.clear();
    _bounds = Bounds();
    Touch();
}

// An attribute whose count still matches keeps its old values, so after moving vertices the
// normals and tangents have to be recalculated by the caller.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    // Attributes of the old vertex set no longer line up.
    if (_uv.size() != _vertices.size()) _uv.clear();
    if (_normals.size() != _vertices.size()) _normals.clear();
    if (_colors.size() != _vertices.size()) _colors.clear();
    if (_tangents.size() != _vertices.size()) _tangents.clear();
    if (!_triangles.empty()) {
        // One bad index drops the whole list, because the recalculations read vertices through
        // these indices without checking them.
        for (int i : _triangles) {
            if (i < 0 || size_t(i) >= _vertices.size()) {
                Log::Error(
                    "Mesh.SetVertices: the triangles index vertices that no longer exist; triangles removed");
                _triangles.clear();
                break;
            }
        }
    }
    RecalculateBounds();
    Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh.SetTriangles: the index count " + std::to_string(triangles.size()) +
                   " is not a multiple of 3");
        return;
    }
    for (int i : triangles) {
        if (i < 0 || size_t(i) >= _vertices.size()) {
            Log::Error("Mesh.SetTriangles: index " + std::to_string(i) + " is out of range for " +
                       std::to_string(_vertices.size()) + " vertices");
            return;
        }
    }
    _triangles = std::move(triangles);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!MatchesVertices(uv, _vertices.size(), "uv")) return;
    _uv = std::move(uv);
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!MatchesVertices(normals, _vertices.size(), "normal")) return;
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!MatchesVertices(colors, _vertices.size(), "colour")) return;
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetTangents(std::vector<Tangent> tangents) {
    if (!MatchesVertices(tangents, _vertices.size(), "tangent")) return;
    _tangents = std::move(tangents);
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size());
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        int a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        // The cross product is twice as long as the triangle's area, so adding it unnormalized
        // gives larger triangles more weight.
        Vector3 face = Vector3::Cross(_vertices[size_t(b)] - _vertices[size_t(a)],
                                      _vertices[size_t(c)] - _vertices[size_t(a)]);
        n[size_t(a)] += face;
        n[size_t(b)] += face;
        n[size_t(c)] += face;
    }
    for (Vector3& v : n) {
        float m = v.magnitude();
        // Vertices used by no triangle, or whose faces cancel out, get a zero normal instead of a
        // division by zero.
        v = m > 0.f ? v / m : Vector3{};
    }
    _normals = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 mn = _vertices[0], mx = _vertices[0];
    for (const Vector3& v : _vertices) {
        mn = {std::fmin(mn.x, v.x), std::fmin(mn.y, v.y), std::fmin(mn.z, v.z)};
        mx = {std::fmax(mx.x, v.x), std::fmax(mx.y, v.y), std::fmax(mx.z, v.z)};
    }
    _bounds.SetMinMax(mn, mx);
}

void Mesh::RecalculateTangents() {
    size_t n = _vertices.size();
    if (_uv.size() != n || _normals.size() != n) {
        Log::Warning("Mesh.RecalculateTangents: needs texture coordinates and normals for every vertex");
        return;
    }
    std::vector<Vector3> tan(n), bit(n);
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        size_t i0 = size_t(_triangles[t]), i1 = size_t(_triangles[t + 1]), i2 = size_t(_triangles[t + 2]);
        Vector3 e1 = _vertices[i1] - _vertices[i0], e2 = _vertices[i2] - _vertices[i0];
        Vector2 d1 = _uv[i1] - _uv[i0], d2 = _uv[i2] - _uv[i0];
        float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle whose texture coordinates span no area gives no direction and would divide by
        // almost zero.
        if (std::fabs(det) < 1e-12f) continue;
        float r = 1.f / det;
        // Solves for the directions in which u and v grow: edges (1, 0, 0) and (0, 1, 0) with uv
        // steps (1, 0) and (0, 1) give det 1, sdir (1, 0, 0) and tdir (0, 1, 0).
        Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r, tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (size_t i : {i0, i1, i2}) {
            tan[i] += sdir;
            bit[i] += tdir;
        }
    }
    std::vector<Tangent> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 nn = _normals[i];
        // Removing the part along the normal leaves the tangent in the surface plane; the x axis
        // stands in when nothing remains.
        Vector3 t = (tan[i] - nn * Vector3::Dot(nn, tan[i])).normalized();
        if (t.sqrMagnitude() == 0.f) t = Vector3::right();
        // w is -1 for mirrored texture coordinates, where the cross product of normal and tangent
        // points against the summed v direction.
        float w = Vector3::Dot(Vector3::Cross(nn, t), bit[i]) < 0.f ? -1.f : 1.f;
        out[i] = {t.x, t.y, t.z, w};
    }
    _tangents = std::move(out);
    Touch();
}
