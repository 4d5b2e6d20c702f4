/*
 * Draws the screens' icons in code, without image files. Small distance functions describe shapes
 * in a unit square, negative inside and positive outside, and are joined, cut and turned into one
 * field per icon. Paint samples such fields at each pixel centre, blends them as coloured layers
 * into a texture and wraps that in a sprite. The public functions go through Cached, so the costly
 * painting happens on first use and later calls return the same shared sprite. Simple icons are
 * painted white, to be coloured by the image that shows them, while the coin and the tutorial
 * pictures carry their own colours.
 */
#include "scenes/screens/ScreenIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/Color32.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"

namespace {

constexpr float kPi = 3.14159265f;

// Signed distances in the unit square (x right, y up), negative inside.
using Field = std::function<float(Vector2)>;

float Length(Vector2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

float CircleD(Vector2 p, Vector2 c, float r) {
    return Length(p - c) - r;
}

// Projects p onto the line and clamps t to the segment, which gives round ends. With a = (0, 0), b
// = (1, 0) and p = (2, 0), t is 2, clamped to 1, and the distance is 1. The points a and b must
// differ, since their squared distance is the divisor.
float SegmentD(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
    return Length(ap - ab * t);
}

// A stroke of width w along a polyline.
float StrokeD(Vector2 p, const std::vector<Vector2>& pts, float w) {
    // With fewer than two points the loop does not run, the distance stays huge and nothing is
    // drawn. Writing i + 1 < size also avoids the wrap-around that size - 1 would have on an empty
    // list.
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentD(p, pts[i], pts[i + 1]));
    // Half the width goes to each side of the line, and the round ends reach half a width past the
    // end points.
    return d - w * 0.5f;
}

// A box with rounded corners; half is the full half size, corners included, so r must not exceed
// either part of it. It measures to a box shrunk by r and then grows it back. With half = 0.1 and
// r = 0.02, a point 0.1 to the right of the centre gives qx = 0.02 and 0.02 + 0 - 0.02 = 0,
// exactly on the edge.
float BoxD(Vector2 p, Vector2 c, Vector2 half, float r) {
    float qx = std::fabs(p.x - c.x) - (half.x - r), qy = std::fabs(p.y - c.y) - (half.y - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Any simple polygon: distance to the nearest edge, negative inside (even-odd).
float PolygonD(Vector2 p, const std::vector<Vector2>& poly) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes by itself and the first point
    // need not be repeated.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        d = std::min(d, SegmentD(p, poly[j], poly[i]));
        // Counts the edges that a ray to the right of p crosses; an odd count means inside,
        // whichever way round the points run. Comparing both ends with the same strict test counts
        // a corner at p's height once, and skips level edges, so the division below it is never by
        // zero.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// Turns p anticlockwise about c. Callers apply it to the sample point, which turns the picture the
// opposite way: to see a shape rotated by +45 degrees, rotate the point by -45.
Vector2 Rotate(Vector2 p, Vector2 c, float angle) {
    float s = std::sin(angle), co = std::cos(angle);
    Vector2 q = p - c;
    return {c.x + q.x * co - q.y * s, c.y + q.x * s + q.y * co};
}

float HeartD(Vector2 p) {
    // Heart with its tip at (0.5, 0.1) and its lobes reaching y = 0.9.
    Vector2 q{(p.x - 0.5f) / 0.8f, (p.y - 0.1f) / 0.8f};
    // Folds the left half onto the right, so the rest has to describe one side only.
    q.x = std::fabs(q.x);
    auto dot2 = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
    float d;
    // Above the line x + y = 1 the outline is the lobe's circle about (0.25, 0.75) with radius
    // sqrt(2) / 4. Below it the outline is the notch at (0, 1) and the straight side along x = y.
    if (q.y + q.x > 1.f)
        d = std::sqrt(dot2(q - Vector2{0.25f, 0.75f})) - std::sqrt(2.f) / 4.f;
    else {
        // (m, m) is the nearest point on the straight side, held at the tip for points below it.
        // For q = (0.5, 0.1), m is 0.3 and the distance 0.283; it counts as positive, outside,
        // because x is greater than y.
        float m = 0.5f * std::max(q.x + q.y, 0.f);
        d = std::sqrt(std::min(dot2(q - Vector2{0.f, 1.f}), dot2(q - Vector2{m, m}))) *
            (q.x - q.y > 0.f ? 1.f : -1.f);
    }
    // Distances were measured in coordinates stretched by 1 / 0.8, so they are scaled back.
    // Otherwise the soft edge would not be one pixel wide.
    return d * 0.8f;
}

// A point is in the union if it is inside either shape, so the smaller distance decides.
float Union(float a, float b) {
    return std::min(a, b);
}
// Negating b swaps its inside and outside; the larger value is then negative only where p is
// inside a and outside b. The sign is exact, while the amount can be less than the true distance.
float Subtract(float a, float b) {
    return std::max(a, -b);
}

// One coloured layer of a picture.
struct Layer {
    // Not marked explicit, so the pictures can write their layers as plain brace lists.
    Layer(Field f, Color c = Color::white(), Field alpha = {})
        : field(std::move(f)), color(c), fade(std::move(alpha)) {}
    // Must hold a function, since Paint calls it without a test.
    Field field;
    Color color;
    Field fade;  // optional: alpha multiplier across the picture
};

// Paints layers over each other at `size` pixels square; the field's distances are in units of
// the square, turned into one-pixel soft edges.
std::shared_ptr<Sprite> Paint(int size, const std::vector<Layer>& layers) {
    auto tex = std::make_shared<Texture2D>(size, size, Color::clear());
    float px = 1.f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the middle of each pixel: at size 128 the first one is at 0.5 / 128, about
            // 0.0039. This keeps the picture symmetric about 0.5.
            Vector2 p{(float(x) + 0.5f) * px, (float(y) + 0.5f) * px};
            Color out = Color::clear();
            for (const Layer& l : layers) {
                // Turns distance into coverage across one pixel: 0.5 on the outline, 1 from half a
                // pixel inside, 0 from half a pixel outside.
                float a = std::clamp(0.5f - l.field(p) / px, 0.f, 1.f) * l.color.a;
                // Clamped here, so a fade may run past 0 or 1, as the burst's does.
                if (l.fade) a *= std::clamp(l.fade(p), 0.f, 1.f);
                if (a <= 0.f) continue;
                // Standard "over" blending with colours not multiplied by alpha, hence the
                // division by the new alpha. White at 0.5 over black at 0.5 gives alpha 0.5 + 0.5
                // * 0.5 = 0.75 and a grey of 0.5 / 0.75 = 0.67.
                float oa = a + out.a * (1.f - a);
                if (oa <= 0.f) continue;
                out.r = (l.color.r * a + out.r * out.a * (1.f - a)) / oa;
                out.g = (l.color.g * a + out.g * out.a * (1.f - a)) / oa;
                out.b = (l.color.b * a + out.b * out.a * (1.f - a)) / oa;
                // Set after the three colour lines, which still need the alpha from before this
                // layer.
                out.a = oa;
            }
            tex->SetPixel32(x, y, Color32::From(out));
        }
    // The pictures are shown at other sizes than they are painted, for example 48 units wide in
    // the settings bar, so pixels are blended when scaled.
    tex->filterMode = FilterMode::Bilinear;
    tex->Apply();
    return Sprite::Create(tex);
}

// White multiplies cleanly with any image colour, which is how one crown sprite can be white on
// the home screen and gold in the level list.
std::shared_ptr<Sprite> Icon(const Field& f, int size = 128) {
    return Paint(size, {{f, Color::white()}});
}

// Each icon is drawn once per world; Engine::Reset drops them with the world.
struct IconCache {
    // Keyed by the name of the function that draws the icon, compared as text.
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
};
// Callers pass __func__ from the outer function; inside the lambda it would be the name of the
// lambda's call operator, and all icons would share one entry. make runs while the entry is still
// empty, and a null result is not remembered, so it would be tried again on the next call.
// References into an unordered_map survive rehashing, so slot stays valid even if make adds
// another icon.
std::shared_ptr<Sprite> Cached(const char* name, const std::function<std::shared_ptr<Sprite>()>& make) {
    std::shared_ptr<Sprite>& slot = Engine::Service<IconCache>().sprites[name];
    if (!slot) slot = make();
    return slot;
}

float PhoneD(Vector2 p) {
    float body = BoxD(p, {0.5f, 0.5f}, {0.17f, 0.3f}, 0.06f);
    // Set 0.02 above the body's centre, which leaves a wider border below the screen (0.11) than
    // above it (0.07).
    float screen = BoxD(p, {0.5f, 0.52f}, {0.11f, 0.21f}, 0.02f);
    return Subtract(body, screen);
}

// Two beamed notes: slanted heads, stems and a thick beam.
float NotesD(Vector2 p) {
    auto head = [p](Vector2 c) {
        Vector2 q = p - c;
        // A slanted oval: squash along a tilted axis.
        float u = q.x * 0.87f + q.y * 0.5f, v = -q.x * 0.5f + q.y * 0.87f;
        // Stretching v by 1.45 before measuring makes the oval 0.1 long but 0.1 / 1.45 = 0.069
        // thick to each side. The result is not a true distance off the outline, but its sign is
        // right and that is enough for a soft edge.
        return std::sqrt(u * u + (v * 1.45f) * (v * 1.45f)) - 0.1f;
    };
    float d = Union(head({0.3f, 0.26f}), head({0.68f, 0.34f}));
    d = Union(d, StrokeD(p, {{0.385f, 0.3f}, {0.385f, 0.78f}}, 0.035f));
    d = Union(d, StrokeD(p, {{0.765f, 0.38f}, {0.765f, 0.86f}}, 0.035f));
    // The beam climbs by 0.08 from left to right, the same amount by which the second note stands
    // higher than the first.
    return Union(d, StrokeD(p, {{0.385f, 0.76f}, {0.765f, 0.84f}}, 0.06f));
}

float WavesD(Vector2 p) {
    float d = 1e9f;
    for (float side : {-1.f, 1.f})
        for (float k : {0.27f, 0.37f}) {
            // Gives two zig-zags on each side, at x = 0.23 and 0.13 on the left and 0.77 and 0.87
            // on the right. Multiplying the kink by side as well makes both halves bulge away from
            // the phone.
            float cx = 0.5f + side * k;
            d = std::min(d, StrokeD(p,
                                    {{cx, 0.36f},
                                     {cx + side * 0.04f, 0.43f},
                                     {cx, 0.5f},
                                     {cx + side * 0.04f, 0.57f},
                                     {cx, 0.64f}},
                                    0.045f));
        }
    return d;
}

// Colours of the tutorial pictures.
const Color kZoneBlue = Color::FromBytes(62, 168, 251);
const Color kZoneBlueDark = Color::FromBytes(47, 126, 189);
const Color kRival = Color::FromBytes(252, 74, 60);
const Color kRivalDark = Color::FromBytes(201, 59, 48);
const Color kBoard = Color::FromBytes(250, 244, 228);
const Color kInk = Color::FromBytes(44, 48, 69);

// Captures centre and radius by value, so the returned field can outlive the arguments.
Field Disc(Vector2 c, float r) {
    return [c, r](Vector2 p) { return CircleD(p, c, r); };
}

// The starting blob of a territory and its shadow.
std::vector<Layer> Board() {
    // The pale rounded card that the tutorial pictures start from, with a margin of 0.02 round it.
    // It has to remain the first layer, because later ones paint over it.
    return {{[](Vector2 p) { return BoxD(p, {0.5f, 0.5f}, {0.48f, 0.48f}, 0.12f); }, kBoard}};
}

}  // namespace

std::shared_ptr<Sprite> ScreenIcons::Heart() {
    // Painted at 256 pixels instead of the default 128.
    return Cached(__func__, [] { return Icon(HeartD, 256); });
}

std::shared_ptr<Sprite> ScreenIcons::Gear() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            Vector2 c{0.5f, 0.5f};
            float d = CircleD(p, c, 0.3f);
            for (int i = 0; i < 8; ++i) {
                // Turns the point in steps of 45 degrees and tests it against one tooth at the
                // top, which gives eight teeth. The tooth starts at 0.72 and the disc reaches 0.8,
                // so they overlap without a seam.
                Vector2 q = Rotate(p, c, -float(i) * kPi / 4.f);
                d = Union(d, BoxD(q, {0.5f, 0.82f}, {0.075f, 0.1f}, 0.025f));
            }
            return Subtract(d, CircleD(p, c, 0.13f));
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Vibration() {
    return Cached(__func__, [] { return Icon([](Vector2 p) { return Union(PhoneD(p), WavesD(p)); }); });
}

// A switch's "off" face: the picture struck through from `a` to `b`, with a gap around the stroke.
float StruckD(float picture, Vector2 p, Vector2 a, Vector2 b) {
    // The cut is 0.15 wide and the stroke 0.07, leaving a clear strip of 0.04 on each side. The
    // cut has to come before the stroke is added, or it would erase the stroke too.
    float slash = StrokeD(p, {a, b}, 0.07f);
    float gap = StrokeD(p, {a, b}, 0.15f);
    return Union(Subtract(picture, gap), slash);
}

std::shared_ptr<Sprite> ScreenIcons::VibrationOff() {
    return Cached(__func__, [] {
        // Uses the phone alone: the waves belong to the "on" face.
        return Icon([](Vector2 p) { return StruckD(PhoneD(p), p, {0.2f, 0.18f}, {0.8f, 0.82f}); });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Music() {
    return Cached(__func__, [] { return Icon(NotesD); });
}

std::shared_ptr<Sprite> ScreenIcons::MusicOff() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) { return StruckD(NotesD(p), p, {0.16f, 0.16f}, {0.84f, 0.84f}); });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Shield() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            std::vector<Vector2> shape = {{0.5f, 0.9f}, {0.8f, 0.78f},  {0.78f, 0.45f}, {0.66f, 0.24f},
                                          {0.5f, 0.1f}, {0.34f, 0.24f}, {0.22f, 0.45f}, {0.2f, 0.78f}};
            // Subtracting a constant grows the shape by that much and rounds its corners. Several
            // icons below use the same step.
            float shield = PolygonD(p, shape) - 0.02f;
            float check = StrokeD(p, {{0.36f, 0.5f}, {0.47f, 0.38f}, {0.66f, 0.62f}}, 0.07f);
            // The tick is cut out rather than painted, so whatever lies behind the icon shows
            // through it.
            return Subtract(shield, check);
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Play() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            return PolygonD(p, {{0.3f, 0.2f}, {0.82f, 0.5f}, {0.3f, 0.8f}}) - 0.05f;
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Home() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            float roof = PolygonD(p, {{0.5f, 0.86f}, {0.88f, 0.52f}, {0.12f, 0.52f}}) - 0.03f;
            // Its top edge at 0.58 lies above the roof's base at 0.52, so the two join. The door
            // reaches down to 0.12, below the body's edge at 0.14, so it is open at the bottom.
            float body = BoxD(p, {0.5f, 0.36f}, {0.26f, 0.22f}, 0.04f);
            float door = BoxD(p, {0.5f, 0.24f}, {0.07f, 0.12f}, 0.03f);
            return Subtract(Union(roof, body), door);
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Crosshair() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            Vector2 c{0.5f, 0.5f};
            // The absolute value turns a disc into its outline: here a band of 0.045 to either
            // side of radius 0.3, from 0.255 to 0.345. The coin, exit and globe icons get their
            // rings in the same way.
            float ring = std::fabs(CircleD(p, c, 0.3f)) - 0.045f;
            float ticks = std::min({StrokeD(p, {{0.5f, 0.06f}, {0.5f, 0.3f}}, 0.08f),
                                    StrokeD(p, {{0.5f, 0.7f}, {0.5f, 0.94f}}, 0.08f),
                                    StrokeD(p, {{0.06f, 0.5f}, {0.3f, 0.5f}}, 0.08f),
                                    StrokeD(p, {{0.7f, 0.5f}, {0.94f, 0.5f}}, 0.08f)});
            return std::min({ring, ticks, CircleD(p, c, 0.07f)});
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Coin() {
    return Cached(__func__, [] {
        Color gold = Color::FromBytes(255, 204, 0), edge = Color::FromBytes(240, 138, 12);
        // Layers run from back to front. The gold face sits 0.04 higher than the dark disc, so the
        // rim is 0.1 thick at the bottom and just 0.02 at the top, which reads as thickness.
        return Paint(128, {{Disc({0.5f, 0.5f}, 0.46f), edge},
                           {Disc({0.5f, 0.54f}, 0.4f), gold},
                           {[](Vector2 p) {
                                return std::fabs(CircleD(p, {0.5f, 0.54f}, 0.28f)) - 0.03f;
                            },
                            Color::FromBytes(255, 232, 120)}});
    });
}

std::shared_ptr<Sprite> ScreenIcons::Video() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            float body = BoxD(p, {0.42f, 0.5f}, {0.28f, 0.2f}, 0.06f);
            // The lens's point at 0.68 lies inside the body, whose right edge is at 0.70, so they
            // stay connected.
            float lens = PolygonD(p, {{0.68f, 0.5f}, {0.92f, 0.68f}, {0.92f, 0.32f}}) - 0.02f;
            return Union(body, lens);
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Pencil() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            // The pencil is described upright with its tip at the bottom. Turning the sample by
            // -45 degrees shows it turned by +45, with the tip near (0.78, 0.22), at the lower
            // right.
            Vector2 q = Rotate(p, {0.5f, 0.5f}, -kPi / 4.f);
            float body = BoxD(q, {0.5f, 0.56f}, {0.1f, 0.26f}, 0.03f);
            float tip = PolygonD(q, {{0.4f, 0.28f}, {0.6f, 0.28f}, {0.5f, 0.1f}});
            // Wider than the body, 0.12 against 0.1, so the cut goes right through and separates
            // the pencil's end.
            float band = BoxD(q, {0.5f, 0.72f}, {0.12f, 0.015f}, 0.f);
            return Subtract(Union(body, tip), band);
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Crown() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            float crown = PolygonD(p, {{0.14f, 0.24f},
                                       {0.86f, 0.24f},
                                       {0.9f, 0.72f},
                                       {0.68f, 0.5f},
                                       {0.5f, 0.8f},
                                       {0.32f, 0.5f},
                                       {0.1f, 0.72f}}) -
                          0.02f;
            // Round beads centred 0.02 above the three points of the crown; moving a point means
            // moving its bead as well.
            float tips = std::min({CircleD(p, {0.1f, 0.74f}, 0.06f), CircleD(p, {0.5f, 0.82f}, 0.06f),
                                   CircleD(p, {0.9f, 0.74f}, 0.06f)});
            return Union(crown, tips);
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Burst() {
    return Cached(__func__, [] {
        Field rays = [](Vector2 p) {
            Vector2 c{0.5f, 0.5f};
            // sin(8a) crosses zero sixteen times round the circle, and the area near each crossing
            // becomes a ray. Multiplying by r below turns the angular value into something like a
            // distance, and r - 0.49 ends the rays before the texture's edge.
            float a = std::atan2(p.y - c.y, p.x - c.x);
            float r = Length(p - c);
            // Sixteen wedges widening outwards.
            return std::max((std::fabs(std::sin(a * 8.f)) - 0.32f) * r * 0.6f, r - 0.49f);
        };
        // Stays at full strength up to a radius of about 0.09, then falls to about 0.12 at the
        // rays' outer end of 0.49.
        Field fadeOut = [](Vector2 p) { return 1.2f - Length(p - Vector2{0.5f, 0.5f}) * 2.2f; };
        Field glow = [](Vector2 p) { return CircleD(p, {0.5f, 0.5f}, 0.3f); };
        // Reaches 0 exactly at the disc's radius of 0.3, so the glow has no visible outline.
        Field glowFade = [](Vector2 p) { return 1.f - Length(p - Vector2{0.5f, 0.5f}) / 0.3f; };
        return Paint(256, {{rays, Color::white(), fadeOut}, {glow, Color::white(), glowFade}});
    });
}

std::shared_ptr<Sprite> ScreenIcons::Exit() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            Vector2 c{0.5f, 0.46f};
            float arc = std::fabs(CircleD(p, c, 0.3f)) - 0.05f;
            // Open at the top for the bar.
            float gap = PolygonD(p, {{0.5f, 0.46f}, {0.2f, 1.f}, {0.8f, 1.f}});
            // Joined after the wedge has been cut from the ring; cut together with it, the bar
            // would vanish, as it lies inside that wedge.
            float bar = StrokeD(p, {{0.5f, 0.5f}, {0.5f, 0.88f}}, 0.1f);
            return Union(Subtract(arc, gap), bar);
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Globe() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            Vector2 c{0.5f, 0.5f};
            float outline = std::fabs(CircleD(p, c, 0.38f)) - 0.035f;
            // Dividing x by 0.45 squeezes the circle into an ellipse 0.38 * 0.45 = 0.171 wide to
            // each side. Its line gets thinner there by the same factor, about 0.016 to each side
            // instead of 0.035.
            Vector2 q{(p.x - 0.5f) / 0.45f + 0.5f, p.y};
            float meridian = std::fabs(CircleD(q, c, 0.38f)) - 0.035f;
            // Taking the larger distance keeps just the part inside the globe; the equator and the
            // vertical line are trimmed in the same way.
            meridian = std::max(meridian, CircleD(p, c, 0.38f));
            float equator = std::max(std::fabs(p.y - 0.5f) - 0.03f, CircleD(p, c, 0.38f));
            float vertical = std::max(std::fabs(p.x - 0.5f) - 0.03f, CircleD(p, c, 0.38f));
            return std::min({outline, meridian, equator, vertical});
        });
    });
}

// Two pictures fanned out, the front one showing a captured territory.
std::shared_ptr<Sprite> ScreenIcons::Pictures() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            // 0.94 and 0.34 are the cosine and sine of about 20 degrees. The sample is turned
            // clockwise, so the back picture leans anticlockwise.
            Vector2 q{0.5f + (p.x - 0.5f) * 0.94f + (p.y - 0.5f) * 0.34f,
                      0.5f - (p.x - 0.5f) * 0.34f + (p.y - 0.5f) * 0.94f};
            float back = std::fabs(BoxD(q, {0.56f, 0.56f}, {0.3f, 0.3f}, 0.06f)) - 0.03f;
            float front = BoxD(p, {0.44f, 0.42f}, {0.32f, 0.32f}, 0.07f);
            float hole = BoxD(p, {0.44f, 0.42f}, {0.24f, 0.24f}, 0.04f);
            float land = std::min(CircleD(p, {0.38f, 0.38f}, 0.12f), CircleD(p, {0.5f, 0.44f}, 0.1f));
            // The front picture, grown by 0.04, is cut out of the back one, which leaves a clear
            // gap between them where they overlap.
            return Union(Subtract(back, front - 0.04f), Union(Subtract(front, hole), land));
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::BrokenPicture() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            // The crack runs top to bottom in a zig-zag; points right of it belong to the piece
            // that fell, drawn turned and dropped a little.
            static const std::vector<Vector2> crack{
                {0.56f, 0.95f}, {0.46f, 0.66f}, {0.6f, 0.5f}, {0.48f, 0.3f}, {0.54f, 0.05f}};
            // Outside the crack's height range the loop finds no segment and the x of its last
            // point is used.
            float crackX = crack.back().x;
            for (size_t i = 0; i + 1 < crack.size(); ++i)
                if (p.y <= crack[i].y && p.y >= crack[i + 1].y) {
                    // Finds the crack's x at this height, relying on the points being listed from
                    // top to bottom. At y = 0.58, between 0.66 and 0.5, t is 0.5 and x is 0.46 +
                    // 0.14 * 0.5 = 0.53.
                    float t = (p.y - crack[i].y) / (crack[i + 1].y - crack[i].y);
                    crackX = crack[i].x + (crack[i + 1].x - crack[i].x) * t;
                }
            bool fallen = p.x > crackX;
            // The sample is moved up and turned anticlockwise, so the piece itself appears lower
            // and turned clockwise, by about 9 degrees.
            Vector2 q = fallen ? Rotate(p, {0.55f, 0.2f}, 0.16f) + Vector2{0.015f, 0.05f} : p;
            float frame = Subtract(BoxD(q, {0.5f, 0.5f}, {0.4f, 0.34f}, 0.07f),
                                   BoxD(q, {0.5f, 0.5f}, {0.31f, 0.25f}, 0.03f));
            float hills =
                PolygonD(q, {{0.2f, 0.26f}, {0.38f, 0.5f}, {0.5f, 0.38f}, {0.62f, 0.58f}, {0.8f, 0.26f}});
            float sun = CircleD(q, {0.33f, 0.62f}, 0.06f);
            float picture = Union(frame, Union(hills, sun));
            // Measured with p and not q, so the crack is one clean line through both pieces and
            // hides the seam where they change over.
            return Subtract(picture, StrokeD(p, crack, 0.045f));
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Shirt() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            // Body and sleeves in one outline, with a round collar cut out of the top.
            float body = PolygonD(p, {{0.3f, 0.12f},
                                      {0.7f, 0.12f},
                                      {0.7f, 0.56f},
                                      {0.8f, 0.5f},
                                      {0.93f, 0.68f},
                                      {0.66f, 0.86f},
                                      {0.34f, 0.86f},
                                      {0.07f, 0.68f},
                                      {0.2f, 0.5f},
                                      {0.3f, 0.56f}});
            // The collar's centre lies just above the shirt's top edge, so a little more than the
            // lower half of the circle would be open space otherwise and the cut leaves a round
            // neckline.
            return Subtract(body - 0.02f, CircleD(p, {0.5f, 0.88f}, 0.11f));
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::Cross() {
    return Cached(__func__, [] {
        return Icon([](Vector2 p) {
            return Union(StrokeD(p, {{0.25f, 0.25f}, {0.75f, 0.75f}}, 0.13f),
                         StrokeD(p, {{0.25f, 0.75f}, {0.75f, 0.25f}}, 0.13f));
        });
    });
}

std::shared_ptr<Sprite> ScreenIcons::TutorialSteer() {
    return Cached(__func__, [] {
        std::vector<Layer> l = Board();
        // The fourth value is an alpha of 60 out of 255, which lets the board show through the
        // stick's base.
        l.push_back({Disc({0.5f, 0.44f}, 0.3f), Color::FromBytes(44, 48, 69, 60)});
        l.push_back({[](Vector2 p) {
                         return std::fabs(CircleD(p, {0.5f, 0.44f}, 0.3f)) - 0.012f;
                     },
                     Color::FromBytes(44, 48, 69, 150)});
        // Sits up and to the right of the base's centre at (0.5, 0.44), so the stick looks pushed.
        l.push_back({Disc({0.63f, 0.55f}, 0.12f), Color::white()});
        l.push_back({[](Vector2 p) {
                         return std::fabs(CircleD(p, {0.63f, 0.55f}, 0.12f)) - 0.01f;
                     },
                     Color::FromBytes(44, 48, 69, 120)});
        // Arrows round the base: any direction.
        l.push_back({[](Vector2 p) {
                         float d = 1e9f;
                         for (int i = 0; i < 4; ++i) {
                             // One triangle above the base, tested at four quarter turns. It
                             // begins 0.37 from the centre, clear of the base's ring at 0.3.
                             Vector2 q = Rotate(p, {0.5f, 0.44f}, -float(i) * kPi / 2.f);
                             d = std::min(d, PolygonD(q, {{0.5f, 0.9f}, {0.44f, 0.81f}, {0.56f, 0.81f}}));
                         }
                         return d;
                     },
                     kInk});
        return Paint(192, l);
    });
}

std::shared_ptr<Sprite> ScreenIcons::TutorialTrail() {
    return Cached(__func__, [] {
        std::vector<Layer> l = Board();
        // The dark disc is painted first and 0.02 lower, so a thin edge of it shows under the blue
        // one.
        l.push_back({Disc({0.32f, 0.38f}, 0.2f), kZoneBlueDark});
        l.push_back({Disc({0.32f, 0.4f}, 0.2f), kZoneBlue});
        l.push_back(
            {[](Vector2 p) {
                 return StrokeD(p, {{0.45f, 0.5f}, {0.55f, 0.66f}, {0.68f, 0.74f}, {0.8f, 0.7f}}, 0.035f);
             },
             kZoneBlue});
        // Centred on the trail's last point and painted after it, so it covers the trail's round
        // end.
        l.push_back({[](Vector2 p) { return BoxD(p, {0.8f, 0.7f}, {0.05f, 0.05f}, 0.015f); }, kZoneBlueDark});
        return Paint(192, l);
    });
}

std::shared_ptr<Sprite> ScreenIcons::TutorialCapture() {
    return Cached(__func__, [] {
        std::vector<Layer> l = Board();
        // Blob and captured loop in one field, so they merge without a line between them and share
        // one shadow.
        auto zone = [](Vector2 p) {
            float blob = CircleD(p, {0.32f, 0.4f}, 0.2f);
            float loop =
                PolygonD(p, {{0.4f, 0.55f}, {0.55f, 0.78f}, {0.78f, 0.76f}, {0.82f, 0.5f}, {0.5f, 0.3f}});
            return Union(blob, loop - 0.02f);
        };
        // Sampling 0.02 higher shows the shape 0.02 lower. This layer has to come before the blue
        // one to look like its edge.
        l.push_back({[zone](Vector2 p) { return zone(p + Vector2{0.f, 0.02f}); }, kZoneBlueDark});
        l.push_back({zone, kZoneBlue});
        l.push_back({[](Vector2 p) {
                         return StrokeD(p, {{0.58f, 0.53f}, {0.64f, 0.47f}, {0.74f, 0.62f}}, 0.04f);
                     },
                     Color::white()});
        return Paint(192, l);
    });
}

std::shared_ptr<Sprite> ScreenIcons::TutorialDanger() {
    return Cached(__func__, [] {
        std::vector<Layer> l = Board();
        l.push_back({Disc({0.26f, 0.3f}, 0.16f), kZoneBlue});
        l.push_back(
            {[](Vector2 p) {
                 return StrokeD(p, {{0.36f, 0.42f}, {0.46f, 0.6f}, {0.62f, 0.66f}, {0.78f, 0.6f}}, 0.035f);
             },
             kZoneBlue});
        // The rival comes down from the top and ends where the blue trail passes, and its dark
        // head in the next layer covers the meeting point.
        l.push_back({[](Vector2 p) { return StrokeD(p, {{0.5f, 0.9f}, {0.53f, 0.64f}}, 0.035f); }, kRival});
        l.push_back({[](Vector2 p) {
                         return BoxD(p, {0.53f, 0.62f}, {0.045f, 0.045f}, 0.015f);
                     },
                     kRivalDark});
        // The spark where the rival touched the trail.
        l.push_back({[](Vector2 p) {
                         float d = 1e9f;
                         for (int i = 0; i < 6; ++i) {
                             // Six short strokes, 60 degrees apart, each running from 0.05 to 0.11
                             // away from the centre. Added last, so the spark lies over both
                             // trails and the rival's head.
                             Vector2 q = Rotate(p, {0.56f, 0.65f}, float(i) * kPi / 3.f);
                             d = std::min(d, StrokeD(q, {{0.56f, 0.7f}, {0.56f, 0.76f}}, 0.02f));
                         }
                         return d;
                     },
                     Color::FromBytes(255, 170, 0)});
        return Paint(192, l);
    });
}
