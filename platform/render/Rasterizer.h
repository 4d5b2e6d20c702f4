#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"

class Texture;

// Our own triangle filler for 32-bit ARGB pixels (A << 24 | R << 16 | G << 8 | B). It walks the
// edges row by row, so a triangle costs its covered rows and pixels, not its bounding box; long
// thin triangles (ear-clipped territories) stay cheap. Pixel centres sit at +0.5 and the
// left/top edges are inclusive, right/bottom exclusive, so triangles sharing an edge never
// cover a pixel twice (no seams, no double blending). Coordinates of any size are fine: spans
// are clipped, not the triangles.
class Rasterizer {
public:
    Rasterizer(uint32_t* pixels, int width, int height, int pitchInPixels);

    // Limits drawing to `clip` (intersected with the buffer); null for the whole buffer.
    void SetClip(const RectInt* clip);
    void Clear(RectInt area, Color32 color);
    // Untextured triangles with per-vertex colours.
    void DrawTriangles(const DrawVertex* vertices, const uint32_t* indices, size_t indexCount,
                       BlendMode blend);
    void FillTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, BlendMode blend);
    // Fills the region enclosed by directed edges (pairs of indices into `vertices`, non-zero
    // winding) in one colour, row by row: the pixels a tiling of triangles with that outline
    // would cover, at a cost of rows times crossings. False (nothing drawn) on bad coordinates.
    bool FillOutline(const DrawVertex* vertices, const uint32_t* edgePairs, size_t edgeCount, Color32 color,
                     BlendMode blend);
    // Textured triangles: the texel (bilinear, or the nearest one for FilterMode::Point; clamped
    // to the edge or repeated by the wrap mode) times the vertex colour.
    void DrawTexturedTriangles(const DrawVertex* vertices, const uint32_t* indices, size_t indexCount,
                               const Texture& texture, BlendMode blend);
    // A coverage mask (one byte a pixel, rows `maskWidth` apart: a line of text) in `color`, its
    // top-left corner on pixel (x, y).
    void DrawMask(const uint8_t* mask, int maskWidth, int maskHeight, int x, int y, Color32 color,
                  BlendMode blend);
    // A mask stretched bilinearly to width × height (sampled at pixel centres).
    static void StretchMask(const uint8_t* mask, int maskWidth, int maskHeight, int width, int height,
                            std::vector<uint8_t>& out);

    // Copies of one mask at whole-pixel offsets (corners inside a width x height area), blended
    // over each other in order with the colour alpha `alpha`, as one mask of that area.
    static void MergeCopies(const uint8_t* mask, int maskWidth, int maskHeight,
                            const std::pair<int, int>* offsets, size_t count, uint8_t alpha, int width,
                            int height, std::vector<float>& scratch, std::vector<uint8_t>& out);

    static uint32_t Pack(Color32 c) {
        return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    }
    static Color32 Unpack(uint32_t p) {
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
    }

private:
    void TexturedTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture& tex,
                          BlendMode blend);

    struct OutlineEdge {
        float xTop, yTop, dxdy;
        int rowStart, rowEnd;
        int dir;
    };
    struct Crossing {
        float x;
        int dir;
    };
    std::vector<OutlineEdge> _edges;
    std::vector<const OutlineEdge*> _active;
    std::vector<Crossing> _crossings;
    std::vector<uint8_t> _maskRow;

    uint32_t* _pixels;
    int _width, _height, _pitch;
    int _cx0 = 0, _cy0 = 0, _cx1 = 0, _cy1 = 0;  // clip, max exclusive
};
