#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/RasterSpan.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"

namespace {

struct Target {
    int w, h;
    std::vector<uint32_t> px;
    Rasterizer r;
    Target(int width, int height, uint32_t fill)
        : w(width), h(height), px(size_t(width) * size_t(height), fill), r(px.data(), width, height, width) {}
    Color32 At(int x, int y) const { return Rasterizer::Unpack(px[size_t(y) * size_t(w) + size_t(x)]); }
};

// A 4 x 4 texture whose middle two columns are alike, as a nine-slice panel's are.
std::shared_ptr<Texture2D> PanelTexture(FilterMode filter) {
    auto tex = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool middle = x == 1 || x == 2;
            tex->SetPixel(
                x, y, middle ? Color(0.2f, float(y) / 3.f, 1.f, 1.f) : Color(1.f, float(y) / 3.f, 0.f, 0.5f));
        }
    tex->filterMode = filter;
    tex->Apply();
    return tex;
}

// What bilinear sampling with clamped edges gives at texture coordinates (u, v), v from the top.
Color Sample(const Texture& t, float u, float v) {
    float x = u * float(t.width()) - 0.5f, y = v * float(t.height()) - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int i, int j) {
        i = std::clamp(i, 0, t.width() - 1);
        j = std::clamp(j, 0, t.height() - 1);
        Color32 c = t.pixels()[size_t(j) * size_t(t.width()) + size_t(i)];
        return Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    };
    auto mix = [](Color a, Color b, float f) { return Color::Lerp(a, b, f); };
    return mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

}  // namespace

// An upright panel (the shortcut for rows of alike texels) and the same panel turned a little
// (texel by texel) both match bilinear sampling blended over the background.
TEST(RasterizerTexturedTest, PanelsMatchBilinearSamplingUprightAndTurned) {
    auto tex = PanelTexture(FilterMode::Bilinear);
    const Color32 tint{255, 255, 255, 200};
    for (float turn : {0.f, 0.05f}) {
        Target t(64, 32, 0xFF202020u);
        auto corner = [&](float x, float y, float u, float v) {
            float cx = 32.f, cy = 16.f, c = std::cos(turn), s = std::sin(turn);
            return DrawVertex{cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c, tint, u, v};
        };
        DrawVertex v[4] = {corner(4.f, 4.f, 0.f, 0.f), corner(60.f, 4.f, 1.f, 0.f),
                           corner(60.f, 28.f, 1.f, 1.f), corner(4.f, 28.f, 0.f, 1.f)};
        uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        t.r.DrawTexturedTriangles(v, idx, 6, *tex, BlendMode::Alpha);
        int worst = 0;
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 56; ++x) {
                // Back from the pixel centre to texture space.
                float c = std::cos(-turn), s = std::sin(-turn);
                float px = float(x) + 0.5f - 32.f, py = float(y) + 0.5f - 16.f;
                float ux = 32.f + px * c - py * s, uy = 16.f + px * s + py * c;
                Color src = Sample(*tex, (ux - 4.f) / 56.f, (uy - 4.f) / 24.f);
                float a = src.a * float(tint.a) / 255.f;
                Color32 got = t.At(x, y);
                float bg = 32.f / 255.f;
                int want[3] = {int(std::lround((src.r * a + bg * (1.f - a)) * 255.f)),
                               int(std::lround((src.g * a + bg * (1.f - a)) * 255.f)),
                               int(std::lround((src.b * a + bg * (1.f - a)) * 255.f))};
                worst = std::max(
                    {worst, std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
                EXPECT_EQ(got.a, 255);
            }
        EXPECT_LE(worst, 3) << "turned " << turn;
    }
}

// Point filtering keeps hard texel edges: every pixel shows one texel's colour exactly.
TEST(RasterizerTexturedTest, PointFilteringShowsWholeTexels) {
    auto tex = PanelTexture(FilterMode::Point);
    Target t(40, 40, 0xFF000000u);
    const Color32 white{255, 255, 255, 255};
    DrawVertex v[4] = {{0.f, 0.f, white, 0.f, 0.f},
                       {40.f, 0.f, white, 1.f, 0.f},
                       {40.f, 40.f, white, 1.f, 1.f},
                       {0.f, 40.f, white, 0.f, 1.f}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    t.r.DrawTexturedTriangles(v, idx, 6, *tex, BlendMode::Opaque);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            Color32 want = tex->pixels()[size_t(y / 10) * 4 + size_t(x / 10)];
            ASSERT_EQ(t.At(x, y), want) << x << "," << y;
        }
}

// The four-at-a-time blend gives exactly the one-pixel formula, for any alpha ramp and any
// length (the tail after the last group of four included).
TEST(RasterizerTexturedTest, BlendRampEqualsThePixelFormula) {
    std::mt19937 rng(5);
    for (int n : {1, 3, 4, 7, 64, 257}) {
        std::vector<uint32_t> row(static_cast<size_t>(n));
        std::vector<uint32_t> expected;
        for (uint32_t& p : row) p = rng();
        uint32_t r = rng() & 0xFF, g = rng() & 0xFF, b = rng() & 0xFF;
        int32_t start = int32_t(rng() % (256u << 16)), step = int32_t(rng() % 40000) - 20000;
        if (!RasterSpan::StaysInByte(start, step, n)) step = 0;
        expected = row;
        int32_t acc = start;
        for (uint32_t& p : expected) {
            uint32_t al = uint32_t(acc) >> 16;
            p = RasterSpan::BlendOver(p, ((r << 16) | b) * al, ((255u << 16) | g) * al, 255 - al);
            acc += step;
        }
        RasterSpan::BlendRamp(row.data(), n, r, g, b, start, step);
        EXPECT_EQ(row, expected) << n;
    }
}

// A mask drawn four pixels at a time gives exactly what blending each pixel on its own gives, for
// masks with clear stretches, full pixels and everything between, opaque and see-through tints,
// and widths that leave a tail.
TEST(RasterizerTexturedTest, MasksEqualThePixelByPixelBlend) {
    std::mt19937 rng(11);
    for (int w : {1, 3, 4, 9, 130})
        for (uint8_t tintAlpha : {uint8_t(255), uint8_t(200), uint8_t(1)}) {
            const int h = 3;
            std::vector<uint8_t> mask(size_t(w * h));
            for (size_t i = 0; i < mask.size(); ++i) {
                uint32_t k = rng() % 4;  // clear runs, full pixels and soft edges, mixed
                mask[i] = k == 0 ? 0 : k == 1 ? 255 : uint8_t(rng());
            }
            Target t(w + 2, h + 2, 0u);
            for (int y = 0; y < h + 2; ++y)
                for (int x = 0; x < w + 2; ++x) t.px[size_t(y * (w + 2) + x)] = rng();
            std::vector<uint32_t> expected = t.px;
            Color32 tint{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), tintAlpha};
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t m = mask[size_t(y * w + x)];
                    uint32_t a = tintAlpha == 255 ? m : RasterSpan::Mul255(m, tintAlpha);
                    if (m)
                        RasterSpan::PutPixel(&expected[size_t((y + 1) * (w + 2) + x + 1)], tint.r, tint.g,
                                             tint.b, a, BlendMode::Alpha);
                }
            t.r.DrawMask(mask.data(), w, h, 1, 1, tint, BlendMode::Alpha);
            EXPECT_EQ(t.px, expected) << w << " wide, tint alpha " << int(tintAlpha);
        }
}

// Masks (lines of text) blend their coverage in the tint, stay inside the clip, and stretch
// smoothly: a hard edge becomes a ramp.
TEST(RasterizerTexturedTest, MasksBlendClipAndStretch) {
    std::vector<uint8_t> mask = {0, 255, 128, 255};  // 4 x 1
    Target t(8, 2, 0xFF000000u);
    RectInt clip{0, 0, 3, 2};
    t.r.SetClip(&clip);
    t.r.DrawMask(mask.data(), 4, 1, 0, 1, {255, 0, 0, 255}, BlendMode::Alpha);
    EXPECT_EQ(t.At(0, 1), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(t.At(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t.At(2, 1).r, 128);
    EXPECT_EQ(t.At(3, 1), (Color32{0, 0, 0, 255}));  // clipped
    EXPECT_EQ(t.At(1, 0), (Color32{0, 0, 0, 255}));

    std::vector<uint8_t> edge = {0, 255}, wide;
    Rasterizer::StretchMask(edge.data(), 2, 1, 8, 2, wide);
    ASSERT_EQ(wide.size(), 16u);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(wide[7], 255);
    for (int x = 1; x < 8; ++x) EXPECT_GE(wide[size_t(x)], wide[size_t(x - 1)]);
    EXPECT_EQ(wide[8 + 3], wide[3]);  // both rows alike
    EXPECT_GT(wide[4], 0);
    EXPECT_LT(wide[3], 255);
}
