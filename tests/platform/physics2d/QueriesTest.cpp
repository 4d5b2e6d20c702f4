/*
 * Checks what point, circle, box, line and ray queries find, mostly without running a frame. Each
 * test builds a few colliders with known coordinates, then compares the answers of the collider
 * itself or of the static Physics2D calls with values worked out by hand. Many are driven by
 * tables of cases, with the case printed on failure. Together they pin down that boundaries count
 * as inside, that results are ordered, and that edits to shapes, transforms, layers and active
 * state show in the very next query.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/platform/physics2d/PhysicsTestKit.h"

using Strings = std::vector<std::string>;

class QueriesTest : public PhysicsFixture {};

// A square ring: outer 10 x 10 around the origin, a 4 x 4 hole in the middle.
TEST_F(QueriesTest, PolygonPointsOnBoundaryAndInHole) {
    // Both boundaries belong to the solid. Along the x axis the band therefore runs from 2 to 5
    // with both ends included: 1.999 is out, 2 is in, 5 is in and 5.001 is out.
    auto* ring = Polygon(Make("ring"), {Square({0, 0}, 5), Square({0, 0}, 2)});
    struct Case {
        Vector2 p;
        bool inside;
        const char* what;
    } cases[] = {
        {{3.5f, 0.f}, true, "in the solid band"},       {{0.f, 0.f}, false, "in the hole"},
        {{1.f, 1.f}, false, "in the hole, off centre"}, {{5.f, 0.f}, true, "on the outer boundary"},
        {{5.f, 5.f}, true, "on an outer corner"},       {{2.f, 0.5f}, true, "on the hole's boundary"},
        {{-2.f, -2.f}, true, "on a hole corner"},       {{5.001f, 0.f}, false, "just outside"},
        {{1.999f, 0.f}, false, "just inside the hole"}, {{0.f, 5.0f}, true, "on the top edge"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ring->OverlapPoint(c.p), c.inside) << c.what;
        // The ring is the sole object in the scene, so the world query must return it exactly when
        // the collider's own test says yes. This catches a broad search that drops a shape at its
        // edge.
        EXPECT_EQ(Physics2D::OverlapPoint(c.p) == ring, c.inside) << c.what;
    }
}

TEST_F(QueriesTest, PolygonPathsFollowEvenOddRule) {
    // Two overlapping squares in one collider: their common part is crossed twice, so it is empty.
    auto* p = Polygon(Make("pair"), {Square({0, 0}, 2), Square({2, 0}, 2)});
    // The squares span x -2 to 2 and 0 to 4. So -1.5 lies in the first alone and 3.5 in the second
    // alone, while x = 1 below lies in both and counts as empty.
    EXPECT_TRUE(p->OverlapPoint({-1.5f, 0.f}));
    EXPECT_TRUE(p->OverlapPoint({3.5f, 0.f}));
    EXPECT_FALSE(p->OverlapPoint({1.f, 0.5f}));
    // An island inside the hole is solid again.
    auto* q = Polygon(Make("island"), {Square({20, 0}, 5), Square({20, 0}, 3), Square({20, 0}, 1)});
    // Measured from the centre at x = 20, the point 24 is within the outer path only (one path,
    // solid), 22 is within two (empty) and 20 is within all three (solid).
    EXPECT_TRUE(q->OverlapPoint({24.f, 0.f}));
    EXPECT_FALSE(q->OverlapPoint({22.f, 0.f}));
    EXPECT_TRUE(q->OverlapPoint({20.f, 0.f}));
    // `points` is path 0, and setting it leaves one path.
    EXPECT_EQ(q->points().size(), 4u);
    // Replacing the points must also drop the two inner paths. What is left spans x 19 to 21, so
    // 24, solid a moment ago, is now outside.
    q->SetPoints(Square({20, 0}, 1));
    EXPECT_EQ(q->pathCount(), 1);
    EXPECT_FALSE(q->OverlapPoint({24.f, 0.f}));
}

TEST_F(QueriesTest, PolygonWithFewerThanThreePointsIsEmpty) {
    // One path has a single point and the other has two, so neither encloses an area. The queries
    // aim at a vertex and at the middle of the two-point path, where a boundary test that skipped
    // the point count would report a hit.
    auto* p = Polygon(Make("degenerate"), {{{0, 0}}, {{1, 1}, {2, 2}}});
    EXPECT_FALSE(p->OverlapPoint({0, 0}));
    EXPECT_FALSE(p->OverlapPoint({1.5f, 1.5f}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 10.f).empty());
}

TEST_F(QueriesTest, EdgeRadiusMakesCapsules) {
    // Each segment is thickened by 0.5 with round ends. At the free end, (-0.35, 0.35) is about
    // 0.495 from the point (0, 0) and is inside, while (-0.4, 0.4) is about 0.566 away and
    // outside; a square end would take in both.
    auto* trail = Edge(Make("trail"), {{0, 0}, {10, 0}, {10, 10}}, 0.5f);
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{5.f, 0.49f}, true},    {{5.f, 0.51f}, false},  {{-0.49f, 0.f}, true},
        {{-0.35f, 0.35f}, true}, {{-0.4f, 0.4f}, false}, {{10.5f, 5.f}, true},
        {{9.4f, 5.f}, false},    {{10.f, 10.5f}, true},  {{5.f, 5.f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(trail->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    // A circle query reaches it from radius + edge radius away.
    EXPECT_EQ(Physics2D::OverlapCircleAll({5.f, 1.4f}, 0.9f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({5.f, 1.6f}, 0.9f).empty());
    // Without a radius the chain is a thin line.
    trail->SetEdgeRadius(0.f);
    EXPECT_FALSE(trail->OverlapPoint({5.f, 0.1f}));
    // A point exactly on the line still counts with a zero radius, and a cast across it must still
    // register, although the shape has no thickness to enter.
    EXPECT_TRUE(trail->OverlapPoint({5.f, 0.f}));
    auto hit = Physics2D::Linecast({5.f, -1.f}, {5.f, 1.f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
}

TEST_F(QueriesTest, LinecastStartingInsideHitsAtItsStart) {
    Polygon(Make("zone"), {Square({0, 0}, 5)});
    struct Case {
        Vector2 a, b;
        bool hit;
        Vector2 point;
        float distance;
    } cases[] = {
        {{0, 0}, {20, 0}, true, {0, 0}, 0.f},      // inside: at the start
        {{-20, 1}, {20, 1}, true, {-5, 1}, 15.f},  // from outside: first boundary point
        {{20, 1}, {-20, 1}, true, {5, 1}, 15.f},   // the other way round
        {{-20, 6}, {20, 6}, false, {}, 0.f},       // passes above
        {{-20, 1}, {-6, 1}, false, {}, 0.f},       // stops short
        {{-20, 1}, {-5, 1}, true, {-5, 1}, 15.f},  // ends on the boundary
        {{3, 3}, {4, 4}, true, {3, 3}, 0.f},       // wholly inside
        {{5, 0}, {9, 0}, true, {5, 0}, 0.f},       // starts on the boundary
    };
    for (const auto& c : cases) {
        auto h = Physics2D::Linecast(c.a, c.b);
        // This has to stop the test on a mismatch, because the checks below reach through
        // h.collider, which a miss does not supply.
        ASSERT_EQ(static_cast<bool>(h), c.hit) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        if (!c.hit) continue;
        EXPECT_NEAR(h.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(h.point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(h.distance, c.distance, 1e-3f);
        EXPECT_EQ(h.collider->gameObject()->name, "zone");
    }
    // A hit from outside carries the boundary's outward normal.
    auto h = Physics2D::Linecast({-20, 1}, {20, 1});
    EXPECT_NEAR(h.normal.x, -1.f, 1e-4f);
    // The fraction is the hit distance over the length of the whole cast: the line runs from -20
    // to 20, which is 40 units, and meets the zone after 15.
    EXPECT_NEAR(h.fraction, 15.f / 40.f, 1e-4f);
}

TEST_F(QueriesTest, LinecastThroughAHoleFindsTheInnerBoundary) {
    Polygon(Make("ring"), {Square({0, 0}, 5), Square({0, 0}, 2)});
    // The hole is not part of the solid, so this start does not count as inside and gives no hit
    // at distance 0. The cast meets the hole's edge at x = 2, where the normal points out of the
    // solid, back into the hole and against the cast.
    auto h = Physics2D::Linecast({0, 0}, {10, 0});  // starts in the hole
    ASSERT_TRUE(h);
    EXPECT_NEAR(h.point.x, 2.f, 1e-4f);
    EXPECT_NEAR(h.normal.x, -1.f, 1e-4f);
}

TEST_F(QueriesTest, RaycastListsHitsNearestFirstAndHonoursTheLimit) {
    // Four targets along +x, created out of order, plus one behind the origin.
    Make("c", {9, 0})->AddComponent<CircleCollider2D>()->SetRadius(1.f);
    // Polygon and edge points are local, but these objects sit at the origin, so the numbers are
    // world coordinates too. Near sides along the ray are at 3 - 1 = 2 for "a", 6 - 1 = 5 for "b",
    // 9 - 1 = 8 for "c" and 12 for the thin line "d".
    Polygon(Make("a"), {Square({3, 0}, 1)});
    Edge(Make("d"), {{12, -5}, {12, 5}}, 0.f);
    Make("b", {6, 0})->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    Make("behind", {-5, 0})->AddComponent<CircleCollider2D>();

    auto hits = Physics2D::Raycast({0, 0}, {1, 0});
    Strings names;
    for (auto& h : hits) names.push_back(h.collider->gameObject()->name);
    // Creation order would give c, a, d, b, so this list can only come from sorting by distance.
    EXPECT_EQ(names, (Strings{"a", "b", "c", "d"}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 2.f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5.f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 8.f, 1e-4f);
    EXPECT_NEAR(hits[3].distance, 12.f, 1e-4f);
    EXPECT_NEAR(hits[2].normal.x, -1.f, 1e-4f);

    // A limit of -1 means no limit, whereas 0 means no hits at all. Length 7 reaches the sides at
    // 2 and 5 but not the one at 8, and length 1 stops before the first.
    struct Case {
        float distance;
        int maxHits;
        size_t expect;
    } cases[] = {{100.f, 2, 2}, {100.f, 10, 4}, {100.f, 0, 0}, {7.f, -1, 2}, {1.f, -1, 0}, {8.f, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, c.distance, Physics2D::AllLayers, c.maxHits).size(),
                  c.expect)
            << c.distance << " max " << c.maxHits;
    // The direction need not be of unit length.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0.5f, 0}, 7.f).size(), 2u);
}

TEST_F(QueriesTest, RaycastStartingInsideReportsThatColliderFirst) {
    Make("self", {0, 0})->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Polygon(Make("zone"), {Square({0, 0}, 3)});
    Edge(Make("trail"), {{5, -2}, {5, 2}}, 0.5f);
    auto hits = Physics2D::Raycast({0, 0}, {1, 0}, 10.f, Physics2D::AllLayers, 5);
    ASSERT_EQ(hits.size(), 3u);
    // Exact zero is expected for a start inside a shape, so no tolerance is used here.
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[1].distance, 0.f);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "self");  // equal distances: creation order
    EXPECT_EQ(hits[2].collider->gameObject()->name, "trail");
    // The trail's line is at x = 5 and its radius is 0.5, so the ray enters it at 4.5.
    EXPECT_NEAR(hits[2].distance, 4.5f, 1e-4f);
}

TEST_F(QueriesTest, LayerMasksFilterEveryQuery) {
    // All three shapes cover the origin, so in the table only the mask decides who is found. Layer
    // 31 is included because its bit is the sign bit of an int mask, which a signed shift or
    // comparison could get wrong.
    Polygon(Make("zone0", {}, 0), {Square({0, 0}, 5)});
    Polygon(Make("zone31", {}, 31), {Square({0, 0}, 4)});
    Make("hazard11", {0, 0}, 11)->AddComponent<CircleCollider2D>()->SetRadius(1.f);
    struct Case {
        int mask;
        Strings expect;
    } cases[] = {
        {-1, {"zone0", "zone31", "hazard11"}},
        {1 << 0, {"zone0"}},
        {1 << 31, {"zone31"}},
        {2048, {"hazard11"}},
        {(1 << 0) | (1 << 11), {"zone0", "hazard11"}},
        {1 << 5, {}},
    };
    for (const auto& c : cases) {
        // Where several match, the lists are expected in creation order, for each kind of overlap
        // query.
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, c.mask)), c.expect) << c.mask;
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f, c.mask)), c.expect) << c.mask;
        EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {0.2f, 0.2f}, 30.f, c.mask)), c.expect) << c.mask;
        // The cast starts inside all three, so distances tie at 0 and only the number of hits is
        // compared.
        EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10.f, c.mask).size(), c.expect.size()) << c.mask;
    }
    // The layer is read when the query runs: moving an object to layer 31 for a cast works at once.
    SceneObject* zone0 = Engine::Find("zone0");
    zone0->layer = 31;
    // At x = 4.5 the point is inside zone0 (half side 5) but outside zone31 (half side 4), so a
    // hit under this mask can only come from the changed layer.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({4.5f, 0}, 1 << 31)), (Strings{"zone0"}));
    zone0->layer = 0;
    EXPECT_FALSE(Physics2D::Linecast({4.5f, 0}, {4.6f, 0}, 1 << 31));
}

TEST_F(QueriesTest, OverlapBoxTurnsWithItsAngle) {
    Make("dot", {1.2f, 1.2f})->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    // A 2 x 2 box at the origin misses (1.2, 1.2) - 0.1; turned by 45 degrees its corner reaches it.
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {2, 2}, 0.f).empty());
    // Positive angles turn anticlockwise, so -45 swings the long axis onto the diagonal through
    // the dot. The dot's centre is about 1.70 from the origin, within the half length of 1.75. At
    // +45 the short half side of 1 faces the dot, whose near rim is about 1.60 away, so it is
    // missed.
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {2.f, 3.5f}, -45.f).size(), 1u);
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {2.f, 3.5f}, 45.f).empty());
    EXPECT_NE(Physics2D::OverlapBox({1.2f, 1.2f}, {0.1f, 0.1f}, 0.f), nullptr);
}

TEST_F(QueriesTest, ShapesFollowTheirTransform) {
    SceneObject* o = Make("box", {10, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({4, 2});
    box->SetOffset({1, 0});
    // The offset moves the centre to (11, 0), so the box covers x 9 to 13 and y -1 to 1.
    EXPECT_TRUE(box->OverlapPoint({12.9f, 0.9f}));
    EXPECT_FALSE(box->OverlapPoint({8.9f, 0.f}));
    // Turned a quarter: the long side runs along y; scaled by 2.
    o->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    o->transform()->SetLocalScale({2, 2, 1});
    EXPECT_TRUE(box->OverlapPoint({10.f, 2.f + 3.9f}));  // offset (1,0) -> (0,2), half-length 2 -> 4
    // The centre is now (10, 2) and the half size 2 by 4, so the box covers x 8 to 12 and y -2 to
    // 6. The bounds checked next are the world-space box around the turned shape, with width and
    // height swapped and doubled.
    EXPECT_FALSE(box->OverlapPoint({12.5f, 0.f}));
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 10.f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.f, 1e-4f);
    EXPECT_NEAR(b.size.x, 4.f, 1e-4f);
    EXPECT_NEAR(b.size.y, 8.f, 1e-4f);
    // A child collider follows its parent.
    SceneObject* child = Make("child");
    child->transform()->SetParent(o->transform(), false);
    child->transform()->SetLocalPosition({3, 0, 0});
    child->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    // The child's centre lands at (10, 6). The query at 6.5 is past the parent box's top at y = 6,
    // so the child alone is found.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({10.f, 6.5f})),
              (Strings{"child"}));  // (3,0) turned and doubled
}

TEST_F(QueriesTest, QueriesSeeShapeEditsAtOnce) {
    auto* zone = Polygon(Make("zone"), {Square({0, 0}, 1)});
    auto* trail = Edge(Make("trail"), {{10, 0}, {11, 0}}, 0.5f);
    EXPECT_FALSE(zone->OverlapPoint({3, 0}));
    zone->SetPoints(Square({0, 0}, 4));
    EXPECT_TRUE(zone->OverlapPoint({3, 0}));
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 3.5f}), zone);
    std::vector<Vector2> pts = trail->points();
    // The trail is set again after each added point, as a growing trail would be, up to x = 10 +
    // 39 = 49. The query below aims at that last point, so an index left at an earlier length
    // would miss it.
    for (int i = 2; i < 40; ++i) {
        pts.push_back({10.f + i, 0.f});
        trail->SetPoints(pts);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({49.f, 0.3f}), trail);
    // With no points left the collider must vanish from point queries and casts alike; x = 20 lay
    // in the middle of the former trail.
    trail->SetPoints({});
    EXPECT_EQ(Physics2D::OverlapPoint({49.f, 0.3f}), nullptr);
    EXPECT_FALSE(Physics2D::Linecast({20, -5}, {20, 5}));
}

TEST_F(QueriesTest, DisabledAndInactiveCollidersAreLeftOut) {
    SceneObject* o = Make("c");
    auto* c = o->AddComponent<CircleCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    c->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // The collider's own test gives way as well, not just the search over the world.
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
    c->SetEnabled(true);
    o->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    o->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    auto* body = o->AddComponent<Rigidbody2D>();
    // The collider is enabled and its object active here, so the body alone takes it out of
    // queries.
    body->SetSimulated(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(QueriesTest, BadInputGivesEmptyResultsAndALogLine) {
    LogCapture capture;
    // A collider covers the start point, so the empty ray result below comes from the zero
    // direction and not from an empty scene.
    Make("c")->AddComponent<CircleCollider2D>();
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 0}).empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    // Layers have to fit the 32 bits of a mask, so 40 is refused. The counts in this test add up:
    // this is the first error and the bad path index below is the second.
    Physics2D::IgnoreLayerCollision(3, 40);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    auto* p = Polygon(Make("p"), {Square({0, 0}, 1)});
    p->SetPath(3, Square({0, 0}, 2));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(p->GetPath(7).empty());
}

TEST_F(QueriesTest, NoWorldMeansNothingFound) {
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}).empty());
    EXPECT_FALSE(Physics2D::Linecast({0, 0}, {1, 0}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 5.f).empty());
    // The queries above must answer without bringing a world into being, so this check has to come
    // after them.
    EXPECT_EQ(Engine::FindService<Physics2DWorld>(), nullptr);
}

TEST_F(QueriesTest, PointsThatAreNotNumbersAreLeftOut) {
    LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto* p = Polygon(Make("zone"), {{{0, 0}, {10, 0}, {nan, 5}, {10, 10}, {0, 10}}});
    EXPECT_TRUE(p->OverlapPoint({5, 5}));  // the other four still make the square
    // With the infinite point skipped, 20 joins directly to 30, and (25, 0.2) lies within 0.5 of
    // that segment.
    auto* e = Edge(Make("trail"), {{20, 0}, {std::numeric_limits<float>::infinity(), 0}, {30, 0}}, 0.5f);
    EXPECT_TRUE(e->OverlapPoint({25, 0.2f}));
    Make("c", {nan, 0})->AddComponent<CircleCollider2D>();
    // Only the zone and the trail are counted: a circle whose position is not a number cannot be
    // found anywhere.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 100.f).size(), 2u);
    // There are three bad inputs and each must be logged at least once; repeats are allowed.
    EXPECT_GE(capture.Count(LogLevel::Warning), 3);
    Frame();  // nothing in the step trips over them either
}

// Boxes and circles that hold a shape whole, or sit whole inside one, overlap it; a hole does not.
TEST_F(QueriesTest, OverlapQueriesFindContainmentBothWays) {
    // The shapes stand far enough apart along x that each query in the table can meet only the one
    // at its own centre.
    Make("disc", {20, 0})->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    Polygon(Make("ring"), {Square({0, 0}, 10), Square({0, 0}, 6)});
    Polygon(Make("small"), {Square({40, 0}, 1)});
    Edge(Make("trail"), {{59, 0}, {60, 0.5f}, {61, 0}}, 0.2f);
    Edge(Make("fat"), {{79, 0}, {81, 0}}, 3.f);
    struct Case {
        Vector2 center, size;
        float angle;
        Strings expect;
    } cases[] = {
        {{20, 0}, {4, 4}, 30.f, {"disc"}},      // holds the disc
        {{40, 0}, {5, 5}, 10.f, {"small"}},     // holds the polygon
        {{60, 0}, {6, 6}, 45.f, {"trail"}},     // holds the trail
        {{8, 0}, {1, 1}, 20.f, {"ring"}},       // inside the ring's solid band
        {{0, 0}, {3, 3}, 0.f, {}},              // inside the hole
        {{80, 0}, {0.5f, 0.5f}, 0.f, {"fat"}},  // inside a fat capsule
        {{40, 0}, {0.2f, 0.2f}, 70.f, {"small"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(Physics2D::OverlapBoxAll(c.center, c.size, c.angle)), c.expect) << c.center.x;
        // The circle stands in for the box of the same case: half its width when it should hold
        // the shape, such as 2.5 for the 5 x 5 box, and just 0.1 when it should sit inside a shape
        // or the hole.
        float r = (c.expect.empty() || c.size.x < 1.f) ? 0.1f : c.size.x * 0.5f;
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll(c.center, r)), c.expect) << c.center.x;
    }
}
