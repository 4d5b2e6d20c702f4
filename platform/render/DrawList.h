#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/Color32.h"
#include "platform/render/Rect.h"

class Texture;

// One corner of a triangle in a draw list. x, y are pixels of the target with the origin at its
// top-left corner and y pointing down; u, v are texture coordinates with v = 0 at the top row.
struct DrawVertex {
    float x = 0.f;
    float y = 0.f;
    Color32 color;
    float u = 0.f;
    float v = 0.f;
};

enum class BlendMode : uint8_t {
    Alpha,     // source over destination by the source alpha
    Additive,  // destination + source * source alpha
    Opaque,    // source replaces destination
};

enum class DrawCommandKind : uint8_t {
    Clear,      // fill `area` with `color` (no blending)
    Triangles,  // indexed triangles, optionally textured
    Text,       // one line of text, see TextRun
};

// A line of text laid out by the caller (the UI breaks and aligns lines with FontProvider's
// metrics). The backend rasterises it at `pixelSize` in white, caches the result and draws it
// tinted with `color`, scaled by `scale` and turned by `rotation` about `position`.
struct TextRun {
    std::string text;  // UTF-8, no line breaks
    int pixelSize = 16;
    Color32 color;
    Vector2 position;  // top-left corner of the line box, target pixels
    float scale = 1.f;
    float rotation = 0.f;  // degrees, counter-clockwise as seen on screen
};

struct DrawCommand {
    DrawCommandKind kind = DrawCommandKind::Triangles;
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    RectInt clip;  // only with `clipped`: pixels, top-left origin
    // Triangles: vertices [firstVertex, firstVertex + vertexCount); indices
    // [firstIndex, firstIndex + indexCount) count from firstVertex.
    const Texture* texture = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Optional outline of a one-colour batch whose triangles tile their region without
    // overlapping: outlineCount directed edges, as pairs of batch-relative vertex indices from
    // outlines()[firstOutline * 2]. A CPU backend may fill the region row by row from it
    // instead of walking every (long, thin) triangle; the covered pixels are the same.
    uint32_t firstOutline = 0;
    uint32_t outlineCount = 0;
    // Text: index into texts().
    uint32_t textIndex = 0;
    // Clear.
    Color32 color;
    RectInt area;
    // What produced the command (a renderer or canvas component), for tests and debugging.
    const void* source = nullptr;
};

// A backend-neutral frame: commands in the order they are drawn, painter style (later over
// earlier). The render service fills one per target each frame; UI canvases append to it; the
// active RenderBackend draws it.
class DrawList {
public:
    void Reset(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }

    // Fill a rectangle of the target (a camera's viewport) with a colour, no blending.
    void AddClear(Color color, RectInt area, const void* source = nullptr);

    // Clip rectangles nest: each push intersects with the one in force.
    void PushClip(RectInt rect);
    void PopClip();
    bool clipped() const { return !_clipStack.empty(); }
    RectInt currentClip() const;

    // Starts (or continues, when texture, blend, clip and source match the last command) a
    // triangle batch. Returns the number of vertices already in the batch: the index the next
    // PushVertex will get.
    uint32_t BeginTriangles(const Texture* texture = nullptr, BlendMode blend = BlendMode::Alpha,
                            const void* source = nullptr);
    void PushVertex(const DrawVertex& v);
    void PushVertex(float x, float y, Color32 c, float u = 0.f, float v = 0.f) {
        PushVertex({x, y, c, u, v});
    }
    // Indices count from the start of the batch.
    void PushTriangle(uint32_t a, uint32_t b, uint32_t c);
    void ReserveMore(size_t vertices, size_t indices);
    // Bulk forms for the open batch: room for `count` vertices / indices, written by the
    // caller right away (the pointers go stale on the next append).
    DrawVertex* AppendVertices(size_t count);
    uint32_t* AppendIndices(size_t count);
    // The open batch's vertices, for touching them up after they were appended.
    DrawVertex* BatchVertices() { return _vertices.data() + _commands.back().firstVertex; }
    // Adds an edge to the open batch's outline (see DrawCommand::outlineCount).
    void PushOutlineEdge(uint32_t a, uint32_t b);
    void ReserveOutline(size_t edges) { _outline.reserve(_outline.size() + edges * 2); }
    // The next BeginTriangles opens a new command even if the state matches.
    void SplitBatch() { _split = true; }

    void AddTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                      const Texture* texture = nullptr, BlendMode blend = BlendMode::Alpha,
                      const void* source = nullptr);
    // Corners in order around the quad (a-b-c and a-c-d).
    void AddQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d,
                 const Texture* texture = nullptr, BlendMode blend = BlendMode::Alpha,
                 const void* source = nullptr);
    // An axis-aligned rectangle in target pixels (top-left origin).
    void AddRect(Rect pixels, Color color, const void* source = nullptr);
    // A textured rectangle. `uv` is in texture space with v = 0 at the BOTTOM row (as sprites
    // and mesh uvs are); it is flipped into draw-list space here.
    void AddImage(Rect pixels, Rect uv, const Texture* texture, Color tint, const void* source = nullptr);
    void AddText(TextRun run, const void* source = nullptr);

    const std::vector<DrawCommand>& commands() const { return _commands; }
    const std::vector<DrawVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<TextRun>& texts() const { return _texts; }
    const std::vector<uint32_t>& outlines() const { return _outline; }
    size_t TriangleCount() const { return _indices.size() / 3; }

    // Commands produced by `source`, in draw order (positions in commands()).
    std::vector<size_t> CommandsFrom(const void* source) const;

private:
    DrawCommand& NewCommand(DrawCommandKind kind, const void* source);

    int _width = 0;
    int _height = 0;
    std::vector<DrawCommand> _commands;
    std::vector<DrawVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<TextRun> _texts;
    std::vector<uint32_t> _outline;
    std::vector<RectInt> _clipStack;
    bool _split = false;
};
