/*
 * Checks that cutting triangles to a guard band around the canvas changes the geometry but not the
 * picture. One huge, one small and one far-off triangle go through the clip, whose output must lie
 * within the band. The uncut and cut lists are then rasterized on two equal canvases and compared
 * pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/Rasterizer.h"
#include "platform/sdl/GuardBand.h"

namespace {

struct Canvas {
    std::vector<uint32_t> px;
    // The rasterizer draws into px, so px has to be declared, and thus built, before it.
    Rasterizer r;
    Canvas(int width, int height)
        : px(size_t(width) * size_t(height), 0xFF000000u), r(px.data(), width, height, width) {}
};

DrawVertex V(float x, float y, Color32 c = {255, 255, 255, 255}) {
    return {x, y, c};
}

}  // namespace

TEST(GuardBandTest, CutsHugeTrianglesToTheBandKeepingWhatShows) {
    GuardBand band({0, 0, 50, 40}, 16.f);
    std::vector<DrawVertex> v{V(-1e6f, -1e6f, {255, 0, 0, 255}),
                              V(1e6f, 0.f, {0, 255, 0, 255}),
                              V(0.f, 1e6f, {0, 0, 255, 255}),
                              V(10.f, 10.f),
                              V(20.f, 10.f),
                              V(10.f, 20.f),  // inside: passes as it is
                              V(-900.f, 5.f),
                              V(-800.f, 5.f),
                              V(-850.f, 30.f)};  // outside: dropped
    std::vector<uint32_t> idx{0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(band.Contains(v.data(), v.size()));
    std::vector<DrawVertex> out;
    std::vector<int> outIdx;
    size_t n = band.Clip(v.data(), idx.data(), idx.size(), out, outIdx);
    EXPECT_GE(n, 2u);
    for (const DrawVertex& p : out) {
        EXPECT_GE(p.x, band.xMin() - 1e-3f);
        EXPECT_LE(p.x, band.xMax() + 1e-3f);
        EXPECT_GE(p.y, band.yMin() - 1e-3f);
        EXPECT_LE(p.y, band.yMax() + 1e-3f);
    }
    // The visible part is drawn the same with or without the cut.
    Canvas whole(50, 40), cut(50, 40);
    // Six indices are the first two triangles; the third lies wholly left of the canvas and would
    // add nothing.
    whole.r.DrawTriangles(v.data(), idx.data(), 6, BlendMode::Alpha);
    std::vector<uint32_t> u(outIdx.begin(), outIdx.end());
    cut.r.DrawTriangles(out.data(), u.data(), u.size(), BlendMode::Alpha);
    size_t far = 0;
    for (size_t i = 0; i < whole.px.size(); ++i) {
        Color32 a = Rasterizer::Unpack(whole.px[i]), b = Rasterizer::Unpack(cut.px[i]);
        // Corners made by the cut carry interpolated colours, so rounding may shift a channel by
        // up to 2.
        far += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
    }
    EXPECT_EQ(far, 0u);
}
