/*
 * Paints board-sized textures by asking a function for the colour at every pixel centre, given in
 * board units. Each pattern reduces its point to a distance from a shape's edge and blends two
 * colours over a narrow band there, which keeps the edges smooth. ZoneMaterial then scales and
 * shifts the zone coordinates so that the board covers the texture exactly once. Paint and
 * ZoneMaterial must agree on the board's extent, or the pattern changes size.
 */
#include "scenes/skins/ZonePatterns.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/types/Maths.h"
#include "platform/render/Color32.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace {

// The board spans -100..100 units; zone texture coordinates are position / 75.
constexpr float kBoardHalf = 100.f;
constexpr float kZoneUvUnits = 75.f;

// Rises from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, since their
// difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// Paints the board texture from a colour at each board point (units).
std::shared_ptr<Texture2D> Paint(const std::function<Color(float x, float y)>& at) {
    const int n = ZonePatterns::kSize;
    auto tex = std::make_shared<Texture2D>(n, n);
    // 200 units over 1536 pixels is about 0.13 units each. The half pixel added below samples
    // centres, so the first lies near -99.93.
    float unitsPerPixel = 2.f * kBoardHalf / float(n);
    for (int py = 0; py < n; ++py) {
        float y = (float(py) + 0.5f) * unitsPerPixel - kBoardHalf;
        for (int px = 0; px < n; ++px) {
            float x = (float(px) + 0.5f) * unitsPerPixel - kBoardHalf;
            // The function runs for each of about 2.36 million pixels, so work inside a pattern is
            // costly.
            tex->SetPixel32(px, py, Color32::From(at(x, y)));
        }
    }
    tex->filterMode = FilterMode::Bilinear;
    tex->Apply();
    return tex;
}

// Half a pixel of blur at the edges, in units.
constexpr float kSoft = 0.12f;

}  // namespace

std::shared_ptr<Texture2D> ZonePatterns::Checker(Color a, Color b) {
    return Paint([=](float x, float y) {
        // Subtracting the floor keeps the fraction in 0..1 left of the origin too: x = -1 gives
        // -0.25 + 1 = 0.75.
        float fx = x / kCell - std::floor(x / kCell), fy = y / kCell - std::floor(y / kCell);
        // Distance to the nearest cell edge decides the blend, so edges stay soft.
        float ex = std::min(fx, 1.f - fx) * kCell, ey = std::min(fy, 1.f - fy) * kCell;
        // Cell (0, 0) has an even sum and takes b; (1, 0) and (-1, 0) are odd and take a. At a
        // border both sides fade to the same halfway colour.
        bool odd = (int(std::floor(x / kCell)) + int(std::floor(y / kCell))) & 1;
        float edge = Smooth(0.f, kSoft, std::min(ex, ey));
        Color c = odd ? a : b;
        return Mix(Mix(a, b, 0.5f), c, edge);
    });
}

std::shared_ptr<Texture2D> ZonePatterns::Dots(Color ground, Color dot) {
    return Paint([=](float x, float y) {
        // Staggered rows of dots.
        float row = std::floor(y / kCell);
        // The absolute value makes negative rows alternate as well: rows -1 and 1 both shift by 2
        // units, row 0 by none.
        float shift = std::fmod(std::fabs(row), 2.f) * 0.5f * kCell;
        // Shifts the point, finds its cell's middle, then shifts back: x = 1 in row 1 gives 0.5 *
        // 4 - 2 = 0, a dot centred on x = 0.
        float cx = (std::floor((x + shift) / kCell) + 0.5f) * kCell - shift;
        float cy = (row + 0.5f) * kCell;
        float d = std::hypot(x - cx, y - cy);
        return Mix(dot, ground, Smooth(kCell * 0.28f - kSoft, kCell * 0.28f + kSoft, d));
    });
}

std::shared_ptr<Texture2D> ZonePatterns::Stripes(Color a, Color b) {
    return Paint([=](float x, float y) {
        // Points with equal x + y share a value, so the stripes run diagonally and repeat every
        // 4.8 units of x + y.
        float s = (x + y) / (kCell * 1.2f);
        float f = s - std::floor(s);
        float d = std::fabs(f - 0.5f) * kCell * 1.2f;  // from the stripe's middle
        // Colour a reaches 1.2 to each side of the middle, 2.4 of every 4.8, so both colours get
        // equal width.
        return Mix(a, b, Smooth(kCell * 0.3f - kSoft, kCell * 0.3f + kSoft, d));
    });
}

std::shared_ptr<Texture2D> ZonePatterns::Sprinkles(Color ground) {
    const Color colours[] = {Color::FromBytes(255, 255, 255), Color::FromBytes(255, 214, 64),
                             Color::FromBytes(84, 196, 255), Color::FromBytes(120, 220, 120),
                             Color::FromBytes(255, 120, 90)};
    return Paint([=](float x, float y) {
        float cx = std::floor(x / kCell), cy = std::floor(y / kCell);
        // A fixed scatter per cell: position, angle and colour from the cell's number.
        uint32_t h = uint32_t(int(cx) * 73856093) ^ uint32_t(int(cy) * 19349663);
        h = (h ^ (h >> 13)) * 1274126177u;
        float ox = float(h & 255) / 255.f, oy = float((h >> 8) & 255) / 255.f;
        float angle = float((h >> 16) & 255) / 255.f * Maths::PI;
        Color c = colours[(h >> 24) % 5];
        // The centre stays 1 to 3 units into its 4-unit cell. A sprinkle reaches at most about
        // 0.79 from its centre, so it never crosses into a neighbour and checking the point's own
        // cell is enough.
        float px = (cx + 0.25f + 0.5f * ox) * kCell, py = (cy + 0.25f + 0.5f * oy) * kCell;
        float dx = x - px, dy = y - py;
        // Turns the offset into the capsule's own axes; past the straight part, the distance is
        // measured to its rounded end.
        float along = dx * std::cos(angle) + dy * std::sin(angle);
        float across = -dx * std::sin(angle) + dy * std::cos(angle);
        // A capsule 1.1 units long, 0.35 wide.
        float l = std::max(std::fabs(along) - 0.55f, 0.f);
        float d = std::hypot(l, across);
        return Mix(c, ground, Smooth(0.18f - kSoft * 0.5f, 0.18f + kSoft * 0.5f, d));
    });
}

std::shared_ptr<Texture2D> ZonePatterns::Waves(Color a, Color b) {
    return Paint([=](float x, float y) {
        // The sine repeats every two cells, 8 units, and moves the bands up and down by 0.6.
        float w = y + 0.6f * std::sin(x / kCell * 2.f * Maths::PI * 0.5f);
        float s = w / kCell;
        float f = s - std::floor(s);
        float d = std::fabs(f - 0.5f) * kCell;
        return Mix(b, a, Smooth(kCell * 0.22f - kSoft, kCell * 0.22f + kSoft, d));
    });
}

std::shared_ptr<Material> ZonePatterns::ZoneMaterial(std::shared_ptr<Texture2D> texture, const char* name) {
    auto m = std::make_shared<Material>(Shader::UnlitTexture);
    m->name = name;
    m->SetColorMain(Color::white());
    m->SetMainTexture(std::move(texture));
    // Board units -100..100 land on 0..1, so the texture never needs to repeat.
    float scale = kZoneUvUnits / (2.f * kBoardHalf);
    // The scale is 75 / 200 = 0.375: x = 100 arrives as 1.333 and becomes 0.5 + 0.5 = 1, while x =
    // -100 becomes 0.
    m->mainTextureScale = {scale, scale};
    m->mainTextureOffset = {0.5f, 0.5f};
    return m;
}
