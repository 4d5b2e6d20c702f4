/*
 * Feeds coordinates of up to 3e38, infinities and NaN to the 2D physics and checks that queries
 * still end and give the expected answers. The first test goes through colliders, which drop such
 * points as they are built and log it, so what remains is an ordinary square. The second bypasses
 * them and puts one odd box straight into a SegmentGrid, then counts how many entries and cells
 * its callbacks see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics2d/SegmentGrid.h"
#include "tests/platform/physics2d/PhysicsTestKit.h"

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
}  // namespace

class HugeCoordinatesTest : public PhysicsFixture {};

// Points far outside any board are faults upstream: shapes leave them out, as they do NaN, and
// casts across what is left still end.
TEST_F(HugeCoordinatesTest, ShapesLeaveOutPointsBeyondTheWorld) {
    // Each list holds two far points; without them both are the square from (0,0) to (10,10).
    const std::vector<std::vector<Vector2>> hostile = {
        {{0, 0}, {4.1e17f, 0}, {4.1e17f, 1e18f}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {-2e6f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 3e38f}},
    };
    for (const auto& points : hostile) {
        Engine::Reset();
        LogCapture log;
        auto* zone = Polygon(Make("zone"), {points});
        auto* trail = Edge(Make("trail"), points, 0.5f);
        EXPECT_EQ(log.CountContaining("beyond the world's limits; left out"), 2);
        EXPECT_TRUE(zone->OverlapPoint({5.f, 5.f}));  // the square that is left
        // Inside the first list's full polygon: at x = 1e5 its far edges run along y = 0 and y of
        // about 2.4e5.
        EXPECT_FALSE(zone->OverlapPoint({1e5f, 1.f}));
        EXPECT_TRUE(trail->OverlapPoint({10.f, 5.f}));
        EXPECT_EQ(Physics2D::LinecastAll({-100, 5}, {100, 5}).size(), 2u);
        // If it were kept, the second list's edge from (0,0) to (-2e6,0) would cross this line at
        // (-1e5,0).
        EXPECT_TRUE(Physics2D::LinecastAll({-1e5f, 1e5f}, {-1e5f, -1e5f}).empty());
        Frame();
    }
    LogCapture log;
    Make("disc", {4e17f, 0})->AddComponent<CircleCollider2D>();
    Make("wide", {0, 0})->AddComponent<CircleCollider2D>()->SetRadius(1e18f);
    EXPECT_EQ(log.CountContaining("circle's centre or radius"), 2);
    // The limit itself is far outside any board and still taken.
    auto* big = Polygon(Make("big"), {{{-1e5f, -1e5f}, {1e5f, -1e5f}, {0, 1e5f}}});
    EXPECT_TRUE(big->OverlapPoint({0.f, 0.f}));
}

// The grid itself stays safe whatever boxes reach it: cell lookups clamp and walks end.
TEST(SegmentGridLimits, HugeAndNanBoxesKeepQueriesBounded) {
    struct Case {
        const char* what;
        Aabb2D odd;
    } cases[] = {
        {"huge", Aabb2D::Of({4.1e17f, 4.1e17f}, {1e18f, 1e18f})},
        {"nan", Aabb2D{{kNaN, kNaN}, {kNaN, kNaN}}},
        {"infinite", Aabb2D::Of({-kInf, 0}, {kInf, 1})},
    };
    for (const Case& c : cases) {
        SegmentGrid grid;
        for (uint32_t i = 0; i < 40; ++i) grid.Insert(i, Aabb2D::Of({float(i), 0}, {float(i) + 1, 1}));
        grid.Insert(40, c.odd);
        for (uint32_t i = 41; i < 60; ++i) grid.Insert(i, Aabb2D::Of({float(i), 0}, {float(i) + 1, 1}));
        int seen = 0;
        // Box i covers x from i to i + 1, so 10 and 11 overlap the query while 9 and 12 touch its
        // sides.
        grid.Query(Aabb2D::Of({10, 0}, {12, 1}), [&](uint32_t) { return ++seen, false; });
        EXPECT_GE(seen, 3) << c.what;
        const Vector2 origins[] = {{-5, 0.5f}, {4.1e17f, 0.5f}, {kNaN, kNaN}, {kInf, 0.5f}};
        const Vector2 dirs[] = {{1, 0}, {0, 1}, {kNaN, 0}, {0.6f, 0.8f}};
        for (Vector2 o : origins)
            for (Vector2 d : dirs) {
                int cells = 0;
                grid.Ray(o, d, 1e30f, [&](const uint32_t*, size_t, float) { return ++cells, false; });
                // A straight walk moves only one way along each axis, so columns plus rows bounds
                // its steps.
                EXPECT_LE(cells, grid.columns() + grid.rows() + 1) << c.what;
            }
        EXPECT_EQ(grid.CellX(kNaN), 0) << c.what;
        EXPECT_LE(grid.CellX(1e30f), std::max(grid.columns() - 1, 0)) << c.what;
        EXPECT_EQ(grid.CellY(-1e30f), 0) << c.what;
    }
}
