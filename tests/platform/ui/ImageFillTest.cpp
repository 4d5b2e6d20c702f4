/*
 * Checks the geometry a filled image generates, without rendering it. A test sets the fill
 * properties, has the image populate a new mesh and measures that mesh by area, bounds or
 * centroid. Combining measures matters: bounds show where the fill lies, area shows that it has
 * neither gaps nor overlaps, and the centroid tells which quadrant a radial fill went to.
 */
#include <cmath>

#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {
// The absolute value makes winding irrelevant, so triangles never cancel out; overlapping ones
// count twice and show up as too much area.
float Area(const UiMesh& m) {
    float a = 0.f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                r = m.vertices[m.indices[i + 2]].position;
        a += std::fabs(Vector2::Cross(q - p, r - p)) * 0.5f;
    }
    return a;
}

// For a mesh without vertices the start values remain and the rectangle is inside out, so callers
// need a mesh that is not empty.
Rect MeshBounds(const UiMesh& m) {
    Vector2 mn(1e9f, 1e9f), mx(-1e9f, -1e9f);
    for (auto& v : m.vertices) {
        mn = Vector2::Min(mn, v.position);
        mx = Vector2::Max(mx, v.position);
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

// Area-weighted centre of the filled geometry.
Vector2 Centroid(const UiMesh& m) {
    // Sums the centre of each triangle times its area. With no area the sum is returned undivided,
    // which avoids a division by zero.
    Vector2 c;
    float total = 0.f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                r = m.vertices[m.indices[i + 2]].position;
        float a = std::fabs(Vector2::Cross(q - p, r - p)) * 0.5f;
        c += (p + q + r) / 3.f * a;
        total += a;
    }
    return total > 0.f ? c / total : c;
}
}  // namespace

// The 200 x 100 image is centred on its own origin, so expected coordinates run from (-100, -50)
// to (100, 50).
class ImageFillTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* c = PixelCanvas();
        image = UiFactory::CreateImage("Fill", c->transform(), {200.f, 100.f}, Color::white());
        image->type = Image::Type::Filled;
    }
    // Starts from an empty mesh on every call, so property changes show at once without a frame
    // and no old vertices mix in.
    UiMesh Mesh() {
        UiMesh m;
        image->PopulateMesh(m);
        return m;
    }
    Image* image = nullptr;
};

TEST_F(ImageFillTest, FillAmountIsClampedAndNaNReadsEmpty) {
    struct Case {
        float in, out;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a clamp built
    // on comparisons can let it through.
    for (Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.f}, Case{-0.2f, 0.f}, Case{NAN, 0.f}}) {
        image->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << c.in;
    }
    image->SetFillAmount(0.f);
    EXPECT_TRUE(Mesh().empty());
}

TEST_F(ImageFillTest, HorizontalAndVerticalFillsCoverTheirShareFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect expected;  // rect is (-100, -50) .. (100, 50)
    };
    // A quarter of the width 200 is 50, so origin 0 covers -100 to -50 and origin 1 covers 50 to
    // 100. Likewise 0.4 of the height 100 is 40, from -50 to -10 or from 10 to 50.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, Rect::MinMaxRect(-100.f, -50.f, -50.f, 50.f)},
        {Image::FillMethod::Horizontal, 1, 0.25f, Rect::MinMaxRect(50.f, -50.f, 100.f, 50.f)},
        {Image::FillMethod::Vertical, 0, 0.4f, Rect::MinMaxRect(-100.f, -50.f, 100.f, -10.f)},
        {Image::FillMethod::Vertical, 1, 0.4f, Rect::MinMaxRect(-100.f, 10.f, 100.f, 50.f)},
        {Image::FillMethod::Horizontal, 0, 1.f, Rect::MinMaxRect(-100.f, -50.f, 100.f, 50.f)},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        UiMesh m = Mesh();
        Rect b = MeshBounds(m);
        EXPECT_NEAR(b.xMin(), c.expected.xMin(), 1e-3f);
        EXPECT_NEAR(b.xMax(), c.expected.xMax(), 1e-3f);
        EXPECT_NEAR(b.yMin(), c.expected.yMin(), 1e-3f);
        EXPECT_NEAR(b.yMax(), c.expected.yMax(), 1e-3f);
        EXPECT_NEAR(Area(m), c.expected.width * c.expected.height, 0.01f);
    }
}

TEST_F(ImageFillTest, Radial360CoversItsShareStartingAtTheOriginInTheFillDirection) {
    image->fillMethod = Image::FillMethod::Radial360;
    // At multiples of 45 degrees the sector of the rectangle is exactly that share of its area.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.f}) {
        // For 0.125 the expected area is 2500, the triangle between centre, top middle and corner.
        // The 45 degree step therefore has to end at the corner; a true 45 degree ray in this 2:1
        // rectangle would give 1250.
        image->SetFillAmount(amount);
        EXPECT_NEAR(Area(Mesh()), amount * 200.f * 100.f, 1.f) << amount;
    }
    // A quarter from each origin lands in the quadrant after it, clockwise or not.
    struct Case {
        Image::Origin360 origin;
        bool clockwise;
        float sx, sy;  // signs of the quarter's centroid
    };
    const Case cases[] = {
        {Image::Origin360::Top, true, +1, +1},    {Image::Origin360::Top, false, -1, +1},
        {Image::Origin360::Bottom, true, -1, -1}, {Image::Origin360::Right, true, +1, -1},
        {Image::Origin360::Left, false, -1, -1},
    };
    // A full quadrant has its centroid at (±50, ±25), so the limits 10 and 5 below leave a wide
    // margin while still telling quadrants apart.
    image->SetFillAmount(0.25f);
    for (const Case& c : cases) {
        image->fillOrigin = int(c.origin);
        image->fillClockwise = c.clockwise;
        Vector2 centre = Centroid(Mesh());
        // Multiplying by the expected sign turns both directions into one check for a positive
        // value.
        EXPECT_GT(centre.x * c.sx, 10.f) << int(c.origin) << c.clockwise;
        EXPECT_GT(centre.y * c.sy, 5.f) << int(c.origin) << c.clockwise;
    }
}

TEST_F(ImageFillTest, HorizontalFillOfARoundedBarKeepsTheCornersUnstretched) {
    auto tex = std::make_shared<Texture2D>(40, 40, Color::white());
    // The 20 pixel borders use up the whole 40 pixel texture, so the caps meet at u = 0.5 and the
    // middle of the bar has no texels of its own.
    image->sprite =
        Sprite::Create(tex, {0.f, 0.f, 40.f, 40.f}, {0.5f, 0.5f}, 100.f, {20.f, 20.f, 20.f, 20.f});
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->SetFillAmount(0.5f);
    UiMesh m = Mesh();
    EXPECT_NEAR(MeshBounds(m).xMax(), 0.f, 1e-3f);
    // The left cap is still 20 units wide and maps to the left half of the texture.
    bool capFound = false;
    // The left cap ends at -100 + 20 = -80. Stretching the texture over the full 200 units would
    // give u = 0.1 there instead of 0.5.
    for (const UiVertex& v : m.vertices)
        if (std::fabs(v.position.x - (-80.f)) < 1e-3f) {
            EXPECT_NEAR(v.uv.x, 0.5f, 1e-4f);
            capFound = true;
        }
    // Without this the loop would pass silently if no vertex lay on the cap's edge.
    EXPECT_TRUE(capFound);
}
