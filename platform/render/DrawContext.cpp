/*
 * Turns meshes and discs into coloured pixel-space triangles appended to a DrawList, as one camera
 * sees them. The constructor builds the world-to-pixel matrix that culling and both mesh paths
 * use. Flat meshes are projected, filled and, when smooth edges are asked for, given a soft rim
 * along the outline, which FindBoundaryEdges and ChainLoops extract from the triangles and
 * SimplifyLoop thins out. Lit meshes are shaded face by face with LightFace and sorted by depth.
 * The projected points, colours and rims sit in member buffers that the next mesh overwrites, so
 * SimplifyLoop only makes sense after EmitFlatMesh has filled _projected.
 */
#include "platform/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

// Builds a matrix whose rows give pixel x, pixel y and the distance along the camera's forward
// axis. With a full 1920 x 1080 target and orthographicSize 5, ky is 1080 / 10 = 108 pixels per
// unit, and kx is the same unless an explicit aspect stretches the picture.
DrawContext::DrawContext(DrawList& list, const Camera& camera, RectInt viewport)
    : _list(list), _camera(camera), _viewport(viewport) {
    const Transform* t = camera.transform();
    Quaternion q = t->rotation();
    Vector3 p = t->position();
    Vector3 right = q * Vector3::right(), up = q * Vector3::up();
    _forward = q * Vector3::forward();
    Rect r = camera.pixelRect();
    // A zero size would divide by zero in both scales.
    float size = camera.orthographicSize != 0.f ? camera.orthographicSize : 1e-6f;
    float kx = r.width / (2.f * size * camera.aspect());
    float ky = r.height / (2.f * size);
    float cx = r.x + r.width * 0.5f;
    // The camera's rectangle counts y from the bottom and the list counts it from the top, so the
    // centre is flipped here and the up row is negated below. At height 1080, a point one unit
    // above the axis lands at 540 - 108 = 432.
    float cy = float(list.height()) - (r.y + r.height * 0.5f);
    _ppuY = ky;
    Matrix4x4& m = _worldToPixel;
    m.m[0][0] = right.x * kx, m.m[0][1] = right.y * kx, m.m[0][2] = right.z * kx;
    m.m[0][3] = cx - Vector3::Dot(p, right) * kx;
    m.m[1][0] = -up.x * ky, m.m[1][1] = -up.y * ky, m.m[1][2] = -up.z * ky;
    m.m[1][3] = cy + Vector3::Dot(p, up) * ky;
    m.m[2][0] = _forward.x, m.m[2][1] = _forward.y, m.m[2][2] = _forward.z;
    m.m[2][3] = -Vector3::Dot(p, _forward);
    _near = camera.nearClipPlane;
    _far = camera.farClipPlane;
}

// Tests the box around the transformed bounds, so a turned object may pass although none of it
// shows. The z row holds the view distance, which is why near and far compare directly with it.
bool DrawContext::Visible(const Bounds& b) const {
    Bounds px = _worldToPixel.TransformBounds(b);
    Vector3 mn = px.min(), mx = px.max();
    const float margin = 2.f;  // the soft rims reach a pixel out
    if (mx.x < float(_viewport.x) - margin || mn.x > float(_viewport.xMax()) + margin) return false;
    if (mx.y < float(_viewport.y) - margin || mn.y > float(_viewport.yMax()) + margin) return false;
    if (mx.z < _near || mn.z > _far) return false;
    return true;
}

// Adds up the ambient light and each light whose mask includes the layer. A light counts as
// reaching the layer before its range is tested, so a layer with only distant lights goes without
// the default light too.
Color DrawContext::LightFace(Vector3 p, Vector3 n, int layer) const {
    Color sum = _ambient;
    bool any = false;
    for (const LightSample& l : _lights) {
        // The & 31 keeps the shift within the width of an int; layer 33 would share bit 1.
        if (!(l.mask & (1 << (layer & 31)))) continue;
        any = true;
        float k = 0.f;
        if (l.type == LightType::Directional) {
            k = std::max(0.f, -Vector3::Dot(n, l.direction));
        } else {
            Vector3 toLight = l.position - p;
            float d = toLight.magnitude();
            // A point right on the light has no direction to it, and the division below would
            // fail.
            if (d >= l.range || d <= 1e-6f) continue;
            Vector3 dir = toLight / d;
            float fall = 1.f - d / l.range;
            // The squared falloff reaches zero smoothly at the range: halfway out, a face turned
            // to the light gets 0.5 * 0.5 = 0.25 of it.
            k = std::max(0.f, Vector3::Dot(n, dir)) * fall * fall;
            if (l.type == LightType::Spot) {
                float c = -Vector3::Dot(dir, l.direction);
                // Runs from 0 at the outer cone to 1 at the inner, then is eased by 3x² - 2x³.
                // Without a gap between the two cosines the division is avoided and the cone gets
                // a hard edge.
                float cone = l.cosInner > l.cosOuter ? (c - l.cosOuter) / (l.cosInner - l.cosOuter)
                                                     : (c >= l.cosOuter);
                cone = Maths::Clamp01(cone);
                k *= cone * cone * (3.f - 2.f * cone);
            }
        }
        sum = sum + l.color * k;
    }
    // A layer no light reaches keeps the default light, so lights added for one layer (a UI
    // model's spot) leave the others as they were.
    if (!any) {
        Vector3 d = RenderSettings::defaultLightDirection().normalized();
        sum = sum + RenderSettings::defaultLightColor() * std::max(0.f, -Vector3::Dot(n, d));
    }
    // The lights' alphas were summed along with their colours; the result has to stay opaque.
    sum.a = 1.f;
    return sum;
}

// An edge used by exactly one triangle is on the boundary. Triangles 0 1 2 and 0 2 3 share edge
// 0-2, which is counted twice, leaving 0-1, 1-2, 2-3 and 3-0. Sharing goes by index, so two
// vertices at the same place still make a seam with boundary on both sides. Each edge keeps its
// triangle's direction, which ChainLoops relies on, and the third vertex, which tells inside from
// outside.
void DrawContext::FindBoundaryEdges(const Mesh& mesh, std::vector<Edge>& out) {
    out.clear();
    const std::vector<int>& tri = mesh.triangles();
    std::unordered_map<uint64_t, int> count;
    count.reserve(tri.size() * 2);
    // The smaller index goes into the high half, so a-b and b-a count as the same edge.
    auto key = [](uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
    };
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++count[key(uint32_t(tri[i + size_t(k)]), uint32_t(tri[i + size_t((k + 1) % 3)]))];
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            uint32_t a = uint32_t(tri[i + size_t(k)]), b = uint32_t(tri[i + size_t((k + 1) % 3)]);
            uint32_t c = uint32_t(tri[i + size_t((k + 2) % 3)]);
            if (count[key(a, b)] == 1) out.push_back({a, b, c});
        }
    }
}

// Follows edges from start to end until the walk meets a vertex already used. Only a walk that
// returns to its own start with three or more vertices becomes a loop; open chains, and walks that
// run into an earlier one, are dropped, and their vertices stay used.
void DrawContext::ChainLoops(const std::vector<Edge>& edges, std::vector<std::vector<uint32_t>>& loops) {
    loops.clear();
    std::unordered_map<uint32_t, uint32_t> next;
    next.reserve(edges.size() * 2);
    for (const Edge& e : edges) next.emplace(e.a, e.b);  // a pinch point keeps its first way on
    std::unordered_map<uint32_t, bool> used;
    for (const Edge& e : edges) {
        if (used[e.a]) continue;
        std::vector<uint32_t> loop;
        uint32_t v = e.a;
        bool closed = false;
        // One pass more than there are edges, because a loop through all of them is seen to close
        // only on the pass after its last vertex.
        for (size_t guard = 0; guard <= edges.size(); ++guard) {
            if (used[v]) {
                closed = v == e.a;
                break;
            }
            used[v] = true;
            loop.push_back(v);
            auto it = next.find(v);
            if (it == next.end()) break;
            v = it->second;
        }
        if (closed && loop.size() >= 3) loops.push_back(std::move(loop));
    }
}

namespace {

// The soft rim: a pixel centred on an edge is half covered, so the rim starts there at half the
// colour's alpha and fades out over the next half pixel. Pixels just inside stay fully covered
// by the fill (which never draws twice), so touching shapes do not bleed into each other.
constexpr float kRimWidth = 0.5f;
constexpr float kRimEdgeAlpha = 0.5f;

// Rounds to nearest: alpha 255 becomes 127.5 + 0.5 = 128.
Color32 RimEdge(Color32 c) {
    c.a = uint8_t(float(c.a) * kRimEdgeAlpha + 0.5f);
    return c;
}

// Two joined ramps: t = 0.25 is halfway from bottom to middle, 0.5 is the middle colour itself,
// and 0.75 is halfway from middle to top.
Color GradientAt(const Material& m, float t) {
    Color bot = m.GetColor("_ColorBot"), mid = m.GetColor("_ColorMid"), top = m.GetColor("_ColorTop");
    return t < 0.5f ? Color::Lerp(bot, mid, t * 2.f) : Color::Lerp(mid, top, (t - 0.5f) * 2.f);
}

}  // namespace

// Projects the mesh, appends its fill, then its outline edges and its rim where they apply. The
// rim takes one of two routes: simplified loops through EmitRim when the triangles wind alike and
// loops are given, otherwise a twin vertex for each outline vertex, built at the end from the raw
// edges.
void DrawContext::EmitFlatMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material,
                               Color tint, const Texture* texture, const std::vector<Edge>* edges,
                               const std::vector<std::vector<uint32_t>>* loops, bool smooth,
                               const Renderer* source) {
    const std::vector<Vector3>& verts = mesh.vertices();
    const std::vector<int>& tri = mesh.triangles();
    size_t n = verts.size();
    if (n == 0 || tri.size() < 3) return;
    Matrix4x4 m = ObjectToPixel(localToWorld);
    _projected.resize(n);
    for (size_t i = 0; i < n; ++i) _projected[i] = m.MultiplyPoint3x4(verts[i]);

    const std::vector<Color>& colors = mesh.colors();
    const std::vector<Vector2>& uv = mesh.uv();
    bool gradient = material.shader() == Shader::UnlitGradient;
    bool perVertex = !colors.empty() || gradient;
    Color32 flat = Color32::From(tint);
    Bounds lb = mesh.bounds();
    // The gradient runs over the mesh's local height, so it turns with the object. A mesh without
    // height gets a span of 1, which puts every vertex at t = 0.
    float y0 = lb.min().y, ySpan = lb.size.y > 1e-6f ? lb.size.y : 1.f;
    auto colorOf = [&](size_t i) {
        if (!perVertex) return flat;
        Color c = tint;
        if (!colors.empty()) c = c * colors[i];
        if (gradient) c = c * GradientAt(material, (verts[i].y - y0) / ySpan);
        return Color32::From(c);
    };
    // A mesh without one uv per vertex is drawn in plain colour, as indexing uv by vertex would
    // otherwise run past its end.
    bool textured = texture && uv.size() == n;
    Vector2 uvScale = material.mainTextureScale, uvOffset = material.mainTextureOffset;

    // Which triangles show, and whether they all wind the same way on screen.
    bool cull = material.cullBackFaces();
    int positive = 0, negative = 0;
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        const Vector3 &pa = _projected[size_t(tri[t])], &pb = _projected[size_t(tri[t + 1])],
                      &pc = _projected[size_t(tri[t + 2])];
        // Twice the signed area in pixels. With y growing downwards, a positive value means
        // clockwise on screen, which is the side that culling keeps.
        float area2 = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        // Slivers thinner than a hair cover no pixel centre either way; they do not count.
        positive += area2 > 0.01f;
        negative += area2 < -0.01f;
    }
    // Leaves before the list is touched, so a mesh seen from behind adds nothing.
    if (cull && positive == 0) return;

    _list.SplitBatch();
    uint32_t base = _list.BeginTriangles(textured ? texture : nullptr, material.blend(), source);
    _list.ReserveMore(n, tri.size());
    DrawVertex* out = _list.AppendVertices(n);
    for (size_t i = 0; i < n; ++i) {
        DrawVertex& v = out[i];
        v = {_projected[i].x, _projected[i].y, colorOf(i)};
        if (textured) {
            v.u = uv[i].x * uvScale.x + uvOffset.x;
            // Mesh uvs count v from the bottom and the vertex from the top, hence the flip after
            // scale and offset are applied.
            v.v = 1.f - (uv[i].y * uvScale.y + uvOffset.y);
        }
    }
    if (!cull) {
        // Rounds down to whole triangles: 8 indices give 6.
        uint32_t* idx = _list.AppendIndices(tri.size() / 3 * 3);
        for (size_t t = 0; t < tri.size() / 3 * 3; ++t) idx[t] = base + uint32_t(tri[t]);
    } else {
        for (size_t t = 0; t + 2 < tri.size(); t += 3) {
            uint32_t a = uint32_t(tri[t]), b = uint32_t(tri[t + 1]), c = uint32_t(tri[t + 2]);
            const Vector3 &pa = _projected[a], &pb = _projected[b], &pc = _projected[c];
            float area2 = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
            // Compares with zero, not the 0.01 used for counting, so a mesh that shows keeps its
            // thin front-facing slivers.
            if (area2 > 0.f) _list.PushTriangle(base + a, base + b, base + c);
        }
    }
    bool hasEdges = edges && !edges->empty();
    bool oneColour = !textured;
    if (oneColour && perVertex) {
        // Compares colours after rounding to bytes, so a gradient too faint to change a byte still
        // counts as one colour.
        Color32 c0 = colorOf(0);
        for (size_t i = 1; i < n && oneColour; ++i) oneColour = colorOf(i) == c0;
    }
    // Mixed windings mean the projected mesh folds over itself or mirrors in part, and then its
    // boundary edges do not give one consistent outline.
    bool tiles = positive == 0 || negative == 0;
    bool simplified = smooth && hasEdges && !textured && tiles && loops && !loops->empty();
    if (simplified) {
        // Outward is to the same side of every boundary edge when all triangles wind alike.
        float sign = negative == 0 ? 1.f : -1.f;
        _colors.resize(n);
        for (size_t i = 0; i < n; ++i) _colors[i] = colorOf(i);
        _rims.resize(loops->size());
        for (size_t l = 0; l < loops->size(); ++l) SimplifyLoop((*loops)[l], sign, _colors, _rims[l]);
    }
    // An opaque one-colour tiling is filled on the CPU half a pixel inside its outline, so that
    // the rim can fade across the edge; other tilings hand over the outline itself.
    bool across = simplified && oneColour && colorOf(0).a == 255 && material.blend() == BlendMode::Alpha;
    if (across) {
        size_t total = 0;
        for (const auto& rim : _rims) total += rim.size();
        // The inset corners are appended right after the mesh's n vertices: with base 100 and n =
        // 40 they start at 140.
        uint32_t first = base + uint32_t(n);
        DrawVertex* inner = _list.AppendVertices(total);
        _list.ReserveOutline(total);
        uint32_t k = 0;
        for (const auto& rim : _rims) {
            for (size_t i = 0; i < rim.size(); ++i) {
                // The same inset points that EmitRim uses as its inner ring when `across` is set,
                // so fill and rim meet without a gap or an overlap.
                inner[k + i] = {rim[i].p.x - rim[i].out.x, rim[i].p.y - rim[i].out.y, rim[i].color};
                // The modulo closes each ring on itself, while k moves on to the next ring's first
                // vertex.
                _list.PushOutlineEdge(first + k + uint32_t(i), first + k + uint32_t((i + 1) % rim.size()));
            }
            k += uint32_t(rim.size());
        }
    } else if (hasEdges && oneColour && tiles) {
        _list.ReserveOutline(edges->size());
        for (const Edge& e : *edges) _list.PushOutlineEdge(base + e.a, base + e.b);
    }
    if (!hasEdges || !smooth || textured) return;
    if (simplified) {
        for (const auto& rim : _rims) EmitRim(rim, across, material.blend(), source);
        return;
    }

    // Soft rim: every outline vertex gets a transparent twin a pixel outside.
    _rimNormals.assign(n, Vector2{});
    // -1 marks a vertex without rim twins.
    _rimIndex.assign(n, -1);
    for (const Edge& e : *edges) {
        Vector2 pa = _projected[e.a], pb = _projected[e.b], pc = _projected[e.c];
        Vector2 d = pb - pa;
        float len = d.magnitude();
        if (len < 1e-6f) continue;
        Vector2 nrm{d.y / len, -d.x / len};
        // The normal must point away from the triangle's third vertex. For an edge from (0, 0) to
        // (10, 0) with the third vertex at (5, 5) it is (0, -1), whose dot product with (5, 5) is
        // negative, so it stays. This works for either winding, unlike the single sign used for
        // simplified loops.
        if (Vector2::Dot(nrm, pc - pa) > 0.f) nrm = -nrm;
        _rimNormals[e.a] += nrm;
        _rimNormals[e.b] += nrm;
    }
    _list.SplitBatch();
    uint32_t rimBase = _list.BeginTriangles(nullptr, material.blend(), source);
    _list.ReserveMore(edges->size() * 2, edges->size() * 6);
    uint32_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 s = _rimNormals[i];
        float len = s.magnitude();
        // Vertices off the outline have a zero sum, as do those whose normals cancel. They get no
        // twins, and edges that touch them are skipped below.
        if (len < 1e-4f) continue;
        // Two unit normals sum to 2 cos(half-angle): push corners out so the rim keeps its width.
        float reach = std::clamp(2.f / len, 1.f, 2.5f) * kRimWidth;
        // At a square corner the sum has length 1.41, so reach is 1.41 * 0.5 = 0.71 pixels along
        // the diagonal, half a pixel from both edges. The cap at 2.5 stops sharp spikes at 1.25
        // pixels.
        Vector2 off = s * (reach / len);
        Color32 c = colorOf(i);
        _list.PushVertex(_projected[i].x, _projected[i].y, RimEdge(c));
        c.a = 0;
        _list.PushVertex(_projected[i].x + off.x, _projected[i].y + off.y, c);
        // Twins sit side by side, the edge vertex first and its transparent partner at + 1; the
        // triangles below count on that.
        _rimIndex[i] = int32_t(next);
        next += 2;
    }
    for (const Edge& e : *edges) {
        int32_t ra = _rimIndex[e.a], rb = _rimIndex[e.b];
        if (ra < 0 || rb < 0) continue;
        uint32_t ia = rimBase + uint32_t(ra), ib = rimBase + uint32_t(rb);
        _list.PushTriangle(ia, ib, ib + 1);
        _list.PushTriangle(ia, ib + 1, ia + 1);
    }
}

// Walks the loop greedily from corner to corner and writes one RimPoint for each corner kept, with
// its outward offset. `sign` turns the edge normals outwards and is right only if the loop runs in
// the direction its triangles wind.
void DrawContext::SimplifyLoop(const std::vector<uint32_t>& loop, float sign,
                               const std::vector<Color32>& colors, std::vector<RimPoint>& out) {
    // Keep only the outline corners that matter at pixel scale: a thousand-point outline has
    // many sub-pixel edges, and the rim needs none of them. From each kept corner, later points
    // are skipped while one straight chord passes within `tolerance` of all of them (the
    // directions that allow it narrow to a cone as points are added).
    size_t n = loop.size();
    _kept.clear();
    const float tolerance = 0.2f, longest = 24.f;
    size_t k = 0;
    _kept.push_back(loop[0]);
    while (k < n) {
        Vector2 a = _projected[loop[k]];
        Color32 ca = colors[loop[k]];
        // The cone of allowed chord directions, as its clockwise and anticlockwise edges.
        Vector2 lo, hi;
        bool open = true;  // no direction fixed yet
        // Starting at the next point guarantees progress even if that point is already too far
        // away or has another colour.
        size_t best = k + 1;
        // j = n stands for the start point again, so the closing chord is tested like the others;
        // k then equals n and the start is not kept twice.
        for (size_t j = k + 1; j <= n; ++j) {
            uint32_t vj = loop[j % n];
            Vector2 d = Vector2(_projected[vj]) - a;
            float len = d.magnitude();
            // Stopping at a colour change keeps corners on both sides of it, so the rim's colours
            // blend over the same stretch as the mesh's.
            if (len > longest || colors[vj] != ca) break;
            // Past this test tolerance / len is at most 1, so the square root below never gets a
            // negative number.
            if (len < tolerance) {  // too close to say anything about direction
                best = j;
                continue;
            }
            Vector2 u = d / len;
            if (!open && (Vector2::Cross(lo, u) < 0.f || Vector2::Cross(u, hi) < 0.f)) break;
            best = j;
            // The sine of the angle by which a chord may miss this point and still pass within
            // tolerance: at 2 pixels 0.2 / 2 = 0.1, about 5.7 degrees, at 20 pixels about 0.57. l
            // and h are the direction turned by that angle either way.
            float sn = tolerance / len, cs = std::sqrt(1.f - sn * sn);
            Vector2 l{u.x * cs + u.y * sn, u.y * cs - u.x * sn}, h{u.x * cs - u.y * sn, u.y * cs + u.x * sn};
            if (open) {
                lo = l;
                hi = h;
                open = false;
            } else {
                // Each edge only moves inwards, so a direction inside the cone suits every point
                // passed so far.
                if (Vector2::Cross(lo, l) > 0.f) lo = l;
                if (Vector2::Cross(h, hi) > 0.f) hi = h;
            }
        }
        k = best;
        if (k < n) _kept.push_back(loop[k]);
    }
    out.clear();
    size_t m = _kept.size();
    // A loop that shrinks to fewer than three corners leaves `out` empty, so it adds neither
    // outline edges nor a rim.
    if (m < 3) return;
    for (size_t i = 0; i < m; ++i) {
        Vector2 p = _projected[_kept[i]];
        Vector2 prev = _projected[_kept[(i + m - 1) % m]], next = _projected[_kept[(i + 1) % m]];
        Vector2 d0 = (p - prev).normalized(), d1 = (next - p).normalized();
        // For a positive winding sign is 1, and an edge running right gets (0, -1), which is up on
        // screen and away from the triangle below it.
        Vector2 n0{d0.y * sign, -d0.x * sign}, n1{d1.y * sign, -d1.x * sign};
        Vector2 s = n0 + n1;
        float len = s.magnitude();
        // Two unit normals sum to 2 cos(half-angle): push corners out so the rim keeps its width.
        Vector2 off = (len > 1e-4f ? s * (std::clamp(2.f / len, 1.f, 2.5f) / len) : n1) * kRimWidth;
        out.push_back({p, off, colors[_kept[i]]});
    }
}

// Builds a closed band of quads, two vertices per corner. With `across` it fades from full colour
// half a pixel inside to nothing half a pixel outside, which leaves half the alpha on the edge
// itself; otherwise it starts on the edge at that half alpha.
void DrawContext::EmitRim(const std::vector<RimPoint>& rim, bool across, BlendMode blend,
                          const Renderer* source) {
    size_t m = rim.size();
    if (m < 3) return;
    _list.SplitBatch();
    uint32_t base = _list.BeginTriangles(nullptr, blend, source);
    _list.ReserveMore(m * 2, m * 6);
    DrawVertex* out = _list.AppendVertices(m * 2);
    for (size_t i = 0; i < m; ++i) {
        const RimPoint& r = rim[i];
        Color32 clear = r.color;
        clear.a = 0;
        if (across)
            out[i * 2] = {r.p.x - r.out.x, r.p.y - r.out.y, r.color};
        else
            out[i * 2] = {r.p.x, r.p.y, RimEdge(r.color)};
        out[i * 2 + 1] = {r.p.x + r.out.x, r.p.y + r.out.y, clear};
    }
    uint32_t* idx = _list.AppendIndices(m * 6);
    for (size_t i = 0; i < m; ++i) {
        uint32_t a = base + uint32_t(i) * 2, b = base + uint32_t((i + 1) % m) * 2;
        uint32_t* t = idx + i * 6;
        // Two triangles per side: even offsets are the inner ring, odd ones the transparent outer
        // ring.
        t[0] = a, t[1] = b, t[2] = b + 1, t[3] = a, t[4] = b + 1, t[5] = a + 1;
    }
}

// Lights each triangle as a whole in world space, then appends the faces from farthest to nearest
// so that nearer ones cover them. Each face gets three vertices of its own, since neighbours that
// share a corner differ in colour.
void DrawContext::EmitLitMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material,
                              Color tint, int layer, const Renderer* source) {
    const std::vector<Vector3>& verts = mesh.vertices();
    const std::vector<int>& tri = mesh.triangles();
    const std::vector<Color>& colors = mesh.colors();
    if (verts.empty() || tri.size() < 3) return;
    Matrix4x4 m = ObjectToPixel(localToWorld);
    bool mirrored = localToWorld.Mirrors();
    bool cull = material.cullBackFaces();
    _faces.clear();
    _faceVerts.clear();
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        size_t ia = size_t(tri[t]), ib = size_t(tri[t + 1]), ic = size_t(tri[t + 2]);
        Vector3 wa = localToWorld.MultiplyPoint3x4(verts[ia]), wb = localToWorld.MultiplyPoint3x4(verts[ib]),
                wc = localToWorld.MultiplyPoint3x4(verts[ic]);
        Vector3 nrm = Vector3::Cross(wb - wa, wc - wa);
        // A mirroring transform reverses the winding, and with it the cross product.
        if (mirrored) nrm = -nrm;
        // Only the sign matters, so this runs before normalising. A triangle without area has a
        // zero normal and is dropped here as well.
        if (cull && Vector3::Dot(nrm, _forward) >= 0.f) continue;
        nrm = nrm.normalized();
        Color face = tint * LightFace((wa + wb + wc) / 3.f, nrm, layer);
        Vector3 pa = m.MultiplyPoint3x4(verts[ia]), pb = m.MultiplyPoint3x4(verts[ib]),
                pc = m.MultiplyPoint3x4(verts[ic]);
        // Drops a face only when all of it is nearer than the near plane; one that crosses the
        // plane is drawn whole.
        if (pa.z < _near && pb.z < _near && pc.z < _near) continue;
        uint32_t first = uint32_t(_faceVerts.size());
        auto col = [&](size_t i) { return Color32::From(colors.empty() ? face : face * colors[i]); };
        _faceVerts.push_back({pa.x, pa.y, col(ia)});
        _faceVerts.push_back({pb.x, pb.y, col(ib)});
        _faceVerts.push_back({pc.x, pc.y, col(ic)});
        _faces.push_back({(pa.z + pb.z + pc.z) / 3.f, first});
    }
    if (_faces.empty()) return;
    // Sorts by mean depth, so corners at 4, 5 and 9 count as 6. The stable sort keeps faces of
    // equal depth in mesh order, which stops them from swapping between frames.
    std::stable_sort(_faces.begin(), _faces.end(),
                     [](const Face& a, const Face& b) { return a.depth > b.depth; });
    uint32_t base = _list.BeginTriangles(nullptr, material.blend(), source);
    _list.ReserveMore(_faceVerts.size(), _faceVerts.size());
    uint32_t k = base;
    for (const Face& f : _faces) {
        for (uint32_t j = 0; j < 3; ++j) _list.PushVertex(_faceVerts[f.first + j]);
        _list.PushTriangle(k, k + 1, k + 2);
        k += 3;
    }
}

// Draws a centre fan out to half a pixel inside the radius and a ring that fades to nothing half a
// pixel beyond it. Centre and radius are in pixels.
void DrawContext::EmitDisc(Vector2 c, float radius, Color32 color, BlendMode blend, const void* source) {
    if (radius <= 0.f || color.a == 0) return;
    if (radius < 0.75f) {
        // Below a pixel: a pixel-sized disc whose coverage goes into its alpha.
        color.a = uint8_t(float(color.a) * std::min(1.f, radius / 0.75f));
        radius = 0.75f;
    }
    // Sides grow with the radius between the two limits: radius 25 gives int(22.5) = 22.
    int segments = std::clamp(int(radius * 0.9f), 8, 48);
    uint32_t base = _list.BeginTriangles(nullptr, blend, source);
    // One centre plus two vertices per side, and three triangles, so nine indices, per side.
    _list.ReserveMore(size_t(segments) * 2 + 1, size_t(segments) * 9);
    float inner = std::max(0.f, radius - 0.5f), outer = radius + 0.5f;
    Color32 clear = color;
    clear.a = 0;
    _list.PushVertex(c.x, c.y, color);
    for (int i = 0; i < segments; ++i) {
        float a = float(i) * 2.f * Maths::PI / float(segments);
        float cs = std::cos(a), sn = std::sin(a);
        _list.PushVertex(c.x + cs * inner, c.y + sn * inner, color);
        _list.PushVertex(c.x + cs * outer, c.y + sn * outer, clear);
    }
    for (int i = 0; i < segments; ++i) {
        // The centre sits at base, so the pairs start at base + 1; the modulo joins the last side
        // to the first.
        uint32_t in0 = base + 1 + uint32_t(i) * 2, out0 = in0 + 1;
        uint32_t in1 = base + 1 + uint32_t((i + 1) % segments) * 2, out1 = in1 + 1;
        _list.PushTriangle(base, in1, in0);
        _list.PushTriangle(in0, in1, out1);
        _list.PushTriangle(in0, out1, out0);
    }
}
