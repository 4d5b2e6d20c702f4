/*
 * Draws triangles and outlines straight into small in-memory canvases and checks the pixels by
 * count, by position or against a second way of drawing. Canvas owns the pixels and a Rasterizer
 * that writes into them. Coverage goes by pixel centres, so expected counts can be worked out from
 * the corner coordinates. A canvas starts opaque black unless a test gives a fill, which tells
 * untouched pixels from drawn ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/Primitives.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"

namespace {

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    // Must stay declared after px: members are initialised in declaration order, and the
    // constructor passes px.data(), which needs px to have its full size already.
    Rasterizer r;
    Canvas(int width, int height, uint32_t fill = 0xFF000000u)
        : w(width), h(height), px(size_t(width) * size_t(height), fill), r(px.data(), width, height, width) {}
    Color32 At(int x, int y) const { return Rasterizer::Unpack(px[size_t(y) * size_t(w) + size_t(x)]); }
    size_t Count(Color32 c) const {
        size_t n = 0;
        for (uint32_t p : px) n += Rasterizer::Unpack(p) == c;
        return n;
    }
};

DrawVertex V(float x, float y, Color32 c = {255, 255, 255, 255}) {
    return {x, y, c};
}

}  // namespace

// Two triangles sharing a diagonal, drawn at half alpha: every pixel of the quad is blended
// exactly once, whichever way the diagonal runs and wherever the corners fall.
TEST(RasterizerTest, SharedEdgesNeitherGapNorOverlap) {
    struct Case {
        float x0, y0, x1, y1;
    };
    const Case cases[] = {{2.f, 2.f, 30.f, 20.f},
                          {2.3f, 1.7f, 29.6f, 20.2f},
                          {0.5f, 0.5f, 31.5f, 23.5f},
                          {5.1f, 3.9f, 6.9f, 22.f}};
    for (const Case& c : cases) {
        for (int diagonal = 0; diagonal < 2; ++diagonal) {
            Canvas cv(32, 24);
            Color32 half{255, 255, 255, 128};
            DrawVertex a = V(c.x0, c.y0, half), b = V(c.x1, c.y0, half), d = V(c.x1, c.y1, half),
                       e = V(c.x0, c.y1, half);
            if (diagonal == 0) {
                cv.r.FillTriangle(a, b, d, BlendMode::Alpha);
                cv.r.FillTriangle(a, d, e, BlendMode::Alpha);
            } else {
                cv.r.FillTriangle(a, b, e, BlendMode::Alpha);
                cv.r.FillTriangle(b, d, e, BlendMode::Alpha);
            }
            // Pixel centres inside [x0, x1) x [y0, y1).
            int cols = int(std::ceil(c.x1 - 0.5f)) - int(std::ceil(c.x0 - 0.5f));
            // In the second case x runs from 2.3 to 29.6: ceil(29.1) - ceil(1.8) = 30 - 2 = 28
            // columns, and likewise 20 - 2 = 18 rows. In the third, a centre exactly on the left
            // edge counts and one on the right edge does not, giving 31 columns.
            int rows = int(std::ceil(c.y1 - 0.5f)) - int(std::ceil(c.y0 - 0.5f));
            // White at alpha 128 over black gives 128. A pixel blended twice would reach about 192
            // and a missed one would stay 0, so either lowers this count.
            EXPECT_EQ(cv.Count({128, 128, 128, 255}), size_t(cols * rows))
                << c.x0 << "," << c.y0 << " diagonal " << diagonal;
            EXPECT_EQ(cv.Count({0, 0, 0, 255}) + size_t(cols * rows), cv.px.size());
        }
    }
}

TEST(RasterizerTest, LongThinTrianglesCoverTheirArea) {
    Canvas cv(400, 400);
    // A fan of slivers from one corner, as ear clipping leaves them.
    std::vector<DrawVertex> v{V(0.f, 0.f)};
    for (int i = 0; i <= 100; ++i) v.push_back(V(400.f, float(i) * 4.f));
    for (int i = 1; i <= 100; ++i) cv.r.FillTriangle(v[0], v[size_t(i)], v[size_t(i + 1)], BlendMode::Alpha);
    size_t white = cv.Count({255, 255, 255, 255});
    // The 100 slivers together fill the half of the canvas above its diagonal, 80000 px; the
    // tolerance amounts to one pixel per row.
    EXPECT_NEAR(double(white), 400.0 * 400.0 / 2.0, 400.0);
    EXPECT_EQ(cv.Count({255, 255, 255, 255}) + cv.Count({0, 0, 0, 255}),
              cv.px.size());  // nothing blended twice
}

TEST(RasterizerTest, HugeAndBrokenCoordinatesAreSafe) {
    Canvas cv(64, 48);
    // The corners lie far outside the 64 x 48 canvas, yet the triangle covers all of it, so
    // cutting it down to the canvas must lose no pixel.
    cv.r.FillTriangle(V(-1e7f, -1e7f), V(1e7f, -1e7f), V(0.f, 1e7f), BlendMode::Alpha);
    EXPECT_EQ(cv.Count({255, 255, 255, 255}), cv.px.size());
    Canvas nan(8, 8);
    float q = std::numeric_limits<float>::quiet_NaN();
    // One NaN or infinite corner must leave the canvas untouched, even though the other two
    // corners are ordinary.
    nan.r.FillTriangle(V(q, 0.f), V(8.f, 0.f), V(0.f, 8.f), BlendMode::Alpha);
    nan.r.FillTriangle(V(0.f, 0.f), V(std::numeric_limits<float>::infinity(), 0.f), V(0.f, 8.f),
                       BlendMode::Alpha);
    EXPECT_EQ(nan.Count({0, 0, 0, 255}), nan.px.size());
}

// Slivers such as a scaled-down icon's rims: the colour planes' gradients are thousands of
// channel steps per pixel, beyond what a 16.16 step holds; texture coordinates run far outside
// the texture. Nothing may be drawn outside the sliver's box (and the sanitizer build checks
// every conversion).
TEST(RasterizerTest, SliversWithSteepColourPlanesStayInTheirBox) {
    struct Case {
        const char* what;
        Color32 b, c;
    };
    const Case cases[] = {{"alpha only", {255, 255, 255, 0}, {255, 255, 255, 255}},
                          {"every channel", {255, 0, 0, 0}, {0, 255, 255, 255}}};
    Texture2D tex(4, 4, Color::white());
    for (const Case& k : cases) {
        for (bool textured : {false, true}) {
            Canvas cv(64, 32);
            // b and c are only about 0.0004 px apart in y but differ by 255 in alpha, a slope of
            // some 640000 steps per pixel, while a signed 16.16 number ends below 32768.
            DrawVertex a{2.f, 2.f, {255, 255, 255, 255}, 0.f, 0.f}, b{60.f, 20.f, k.b, 1.f, 0.f},
                c{60.f, 20.0004f, k.c, 1.f, 1.f};
            if (textured) {
                const DrawVertex v[] = {a, b, c};
                const uint32_t idx[] = {0, 1, 2};
                cv.r.DrawTexturedTriangles(v, idx, 3, tex, BlendMode::Alpha);
            } else {
                cv.r.FillTriangle(a, b, c, BlendMode::Alpha);
            }
            for (int y = 0; y < cv.h; ++y)
                for (int x = 0; x < cv.w; ++x)
                    if (x > 61 || y > 21) {
                        ASSERT_EQ(cv.At(x, y), (Color32{0, 0, 0, 255})) << k.what << " at " << x << "," << y;
                    }
        }
    }
}

TEST(RasterizerTest, ClipRectangleBoundsEveryWrite) {
    Canvas cv(20, 20);
    // Columns 5 to 8 and rows 6 to 8, hence the 12 white pixels expected below.
    RectInt clip{5, 6, 4, 3};
    cv.r.SetClip(&clip);
    cv.r.FillTriangle(V(-5.f, -5.f), V(40.f, -5.f), V(-5.f, 40.f), BlendMode::Alpha);
    // Asks for the whole canvas and must obey the clip too. It writes the same white as the
    // triangle, so one count covers both.
    cv.r.Clear({0, 0, 20, 20}, {255, 255, 255, 255});
    EXPECT_EQ(cv.Count({255, 255, 255, 255}), 12u);
    EXPECT_EQ(cv.At(5, 6), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(cv.At(9, 6), (Color32{0, 0, 0, 255}));
}

TEST(RasterizerTest, VertexColoursBlendAcrossTheTriangle) {
    Canvas cv(100, 4);
    DrawVertex a = V(0.f, 0.f, {255, 0, 0, 255}), b = V(100.f, 0.f, {0, 0, 255, 255}),
               c = V(100.f, 4.f, {0, 0, 255, 255}), d = V(0.f, 4.f, {255, 0, 0, 255});
    cv.r.FillTriangle(a, b, c, BlendMode::Alpha);
    cv.r.FillTriangle(a, c, d, BlendMode::Alpha);
    EXPECT_GT(cv.At(0, 2).r, 250);
    EXPECT_GT(cv.At(99, 2).b, 250);
    // The centre of pixel 50 is at 50.5 of 100, so red is near 255 * 0.495 = 126 and blue near 255
    // * 0.505 = 129.
    EXPECT_NEAR(cv.At(50, 2).r, 125, 3);
    EXPECT_NEAR(cv.At(50, 2).b, 130, 3);
}

TEST(RasterizerTest, AlphaKeepsAnOpaqueTargetOpaque) {
    Canvas cv(4, 4, 0xFF204080u);
    cv.r.FillTriangle(V(0.f, 0.f, {255, 255, 255, 100}), V(8.f, 0.f, {255, 255, 255, 100}),
                      V(0.f, 8.f, {255, 255, 255, 100}), BlendMode::Alpha);
    Color32 p = cv.At(0, 0);
    EXPECT_EQ(p.a, 255);
    // In integers 32 + 223 * 100 / 255 = 32 + 87 = 119, with one step allowed for rounding.
    EXPECT_NEAR(p.r, 0x20 + (255 - 0x20) * 100 / 255, 1);
    Canvas add(4, 4, 0xFF808080u);
    add.r.FillTriangle(V(0.f, 0.f, {200, 10, 0, 255}), V(8.f, 0.f, {200, 10, 0, 255}),
                       V(0.f, 8.f, {200, 10, 0, 255}), BlendMode::Additive);
    // Red 128 + 200 stops at 255 instead of wrapping, green is 128 + 10 = 138, and blue stays at
    // 128.
    EXPECT_EQ(add.At(0, 0), (Color32{255, 138, 128, 255}));
}

// Filling a tiling from its outline covers exactly the pixels its triangles would.
TEST(RasterizerTest, OutlineFillMatchesTheTriangles) {
    std::vector<Vector2> outline;
    for (int i = 0; i < 200; ++i) {
        // The radius swings between 28 and 52 five times round, so the outline has hollows that a
        // fill must leave empty.
        float a = 2.f * 3.14159265f * float(i) / 200.f, r = 40.f + 12.f * std::sin(a * 5.f);
        outline.push_back({60.3f + r * std::cos(a), 55.7f + 0.8f * r * std::sin(a)});
    }
    outline.push_back({140.f, 2.f});  // a long spike out of the view
    std::vector<int> tri = Primitives::Triangulate(outline);
    ASSERT_FALSE(tri.empty());
    std::vector<DrawVertex> v;
    // One colour throughout, because FillOutline takes a single colour; the alpha of 160 makes a
    // pixel blended twice come out different.
    for (Vector2 p : outline) v.push_back(V(p.x, p.y, {30, 200, 90, 160}));
    // Boundary edges in triangle direction.
    std::vector<uint32_t> edges;
    for (size_t i = 0; i < outline.size(); ++i) {
        uint32_t a = uint32_t(i), b = uint32_t((i + 1) % outline.size());
        edges.push_back(b);  // the triangulation winds clockwise on screen: boundary runs backwards
        edges.push_back(a);
    }
    std::vector<uint32_t> idx(tri.begin(), tri.end());
    Canvas byTriangles(120, 110), byOutline(120, 110);
    byTriangles.r.DrawTriangles(v.data(), idx.data(), idx.size(), BlendMode::Alpha);
    // The count passed is of edges, not indices: 402 entries make 201 edges.
    ASSERT_TRUE(
        byOutline.r.FillOutline(v.data(), edges.data(), edges.size() / 2, v[0].color, BlendMode::Alpha));
    size_t differ = 0;
    for (size_t i = 0; i < byTriangles.px.size(); ++i) differ += byTriangles.px[i] != byOutline.px[i];
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(byOutline.Count({0, 0, 0, 255}), 0u);
}
