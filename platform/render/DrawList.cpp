/*
 * Records a frame as draw commands that refer by offset into shared vertex, index, outline and
 * text arrays. Reset empties all of it for a target size, and later calls append in painting
 * order. Triangle output goes through BeginTriangles, which extends the last command or opens a
 * new one; the vertex, index and outline calls then write at the ends of the arrays and raise the
 * counts of the last command. So no other command may be added between BeginTriangles and the
 * geometry meant for it.
 */
#include "platform/render/DrawList.h"

#include <cmath>

// Clearing the vectors keeps their capacity for the next fill, and emptying the clip stack stops
// an unmatched PushClip from reaching the next frame.
void DrawList::Reset(int width, int height) {
    _width = width;
    _height = height;
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    _texts.clear();
    _outline.clear();
    _clipStack.clear();
    _split = false;
}

RectInt DrawList::currentClip() const {
    return _clipStack.empty() ? RectInt{0, 0, _width, _height} : _clipStack.back();
}

// Stores the rectangle already cut by the clip in force, so the top of the stack is the whole
// effective clip and popping it restores the outer one.
void DrawList::PushClip(RectInt rect) {
    RectInt r = rect.Intersect(currentClip());
    _clipStack.push_back(r);
}

void DrawList::PopClip() {
    if (!_clipStack.empty()) _clipStack.pop_back();
}

// The reference points into _commands and goes stale once another command is added.
DrawCommand& DrawList::NewCommand(DrawCommandKind kind, const void* source) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = kind;
    c.source = source;
    c.clipped = !_clipStack.empty();
    if (c.clipped) c.clip = _clipStack.back();
    return c;
}

void DrawList::AddClear(Color color, RectInt area, const void* source) {
    DrawCommand& c = NewCommand(DrawCommandKind::Clear, source);
    c.color = Color32::From(color);
    c.area = area.Intersect({0, 0, _width, _height});
    c.blend = BlendMode::Opaque;
}

uint32_t DrawList::BeginTriangles(const Texture* texture, BlendMode blend, const void* source) {
    if (!_commands.empty() && !_split) {
        DrawCommand& last = _commands.back();
        // Two unclipped states match without comparing rectangles, since `clip` carries no meaning
        // then.
        bool sameClip =
            last.clipped == !_clipStack.empty() && (!last.clipped || last.clip == _clipStack.back());
        if (last.kind == DrawCommandKind::Triangles && last.texture == texture && last.blend == blend &&
            last.source == source && sameClip)
            return last.vertexCount;
    }
    DrawCommand& c = NewCommand(DrawCommandKind::Triangles, source);
    c.texture = texture;
    c.blend = blend;
    c.firstVertex = uint32_t(_vertices.size());
    c.firstIndex = uint32_t(_indices.size());
    // Outline entries are index pairs, so half the array size is the next edge's number: 10
    // entries give 5.
    c.firstOutline = uint32_t(_outline.size() / 2);
    _split = false;
    return 0;
}

void DrawList::PushOutlineEdge(uint32_t a, uint32_t b) {
    _outline.push_back(a);
    _outline.push_back(b);
    ++_commands.back().outlineCount;
}

void DrawList::PushVertex(const DrawVertex& v) {
    _vertices.push_back(v);
    ++_commands.back().vertexCount;
}

void DrawList::PushTriangle(uint32_t a, uint32_t b, uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _commands.back().indexCount += 3;
}

DrawVertex* DrawList::AppendVertices(size_t count) {
    size_t at = _vertices.size();
    // Growing may move the array, so the returned address is computed only after the resize.
    _vertices.resize(at + count);
    _commands.back().vertexCount += uint32_t(count);
    return _vertices.data() + at;
}

uint32_t* DrawList::AppendIndices(size_t count) {
    size_t at = _indices.size();
    _indices.resize(at + count);
    _commands.back().indexCount += uint32_t(count);
    return _indices.data() + at;
}

void DrawList::ReserveMore(size_t vertices, size_t indices) {
    // Reserves half as much again as needed so that many small calls do not each reallocate: 100
    // vertices plus 20 more reserve 180.
    if (_vertices.capacity() < _vertices.size() + vertices)
        _vertices.reserve((_vertices.size() + vertices) * 3 / 2);
    if (_indices.capacity() < _indices.size() + indices)
        _indices.reserve((_indices.size() + indices) * 3 / 2);
}

void DrawList::AddTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                            const Texture* texture, BlendMode blend, const void* source) {
    if (vertices.empty() || indices.size() < 3) return;
    uint32_t base = BeginTriangles(texture, blend, source);
    ReserveMore(vertices.size(), indices.size());
    for (const DrawVertex& v : vertices) PushVertex(v);
    // Rounds down to whole triangles: 8 indices give n = 6.
    size_t n = indices.size() / 3 * 3;
    uint32_t count = uint32_t(vertices.size());
    for (size_t i = 0; i < n; i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= count || b >= count || c >= count) continue;  // a bad index drops its triangle only
        // Caller indices start at 0, so a continued batch shifts them: with base 4, index 2
        // becomes 6.
        PushTriangle(base + a, base + b, base + c);
    }
}

void DrawList::AddQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d,
                       const Texture* texture, BlendMode blend, const void* source) {
    uint32_t base = BeginTriangles(texture, blend, source);
    PushVertex(a);
    PushVertex(b);
    PushVertex(c);
    PushVertex(d);
    PushTriangle(base, base + 1, base + 2);
    PushTriangle(base, base + 2, base + 3);
}

void DrawList::AddRect(Rect r, Color color, const void* source) {
    Color32 c = Color32::From(color);
    AddQuad({r.x, r.y, c}, {r.xMax(), r.y, c}, {r.xMax(), r.yMax(), c}, {r.x, r.yMax(), c}, nullptr,
            BlendMode::Alpha, source);
}

void DrawList::AddImage(Rect r, Rect uv, const Texture* texture, Color tint, const void* source) {
    Color32 c = Color32::From(tint);
    float u0 = uv.x, u1 = uv.xMax();
    // The flip swaps the ends: a uv range of 0 to 0.25 gives vTop 0.75 and vBottom 1.
    float vTop = 1.f - uv.yMax(), vBottom = 1.f - uv.y;
    AddQuad({r.x, r.y, c, u0, vTop}, {r.xMax(), r.y, c, u1, vTop}, {r.xMax(), r.yMax(), c, u1, vBottom},
            {r.x, r.yMax(), c, u0, vBottom}, texture, BlendMode::Alpha, source);
}

void DrawList::AddText(TextRun run, const void* source) {
    if (run.text.empty() || run.pixelSize <= 0) return;
    DrawCommand& c = NewCommand(DrawCommandKind::Text, source);
    // Read before the push, so it is the slot `run` is about to take.
    c.textIndex = uint32_t(_texts.size());
    c.color = run.color;
    _texts.push_back(std::move(run));
}

std::vector<size_t> DrawList::CommandsFrom(const void* source) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < _commands.size(); ++i)
        if (_commands[i].source == source) out.push_back(i);
    return out;
}
