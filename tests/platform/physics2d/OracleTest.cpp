// The containment, overlap and cast results checked against brute force on random shapes:
// every segment tested, even-odd counted in double precision, and the plane sampled on a fine
// grid or along the ray.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/types/Random.h"
#include "tests/platform/physics2d/PhysicsTestKit.h"

namespace {

// A shape as the oracle sees it, in world space, computed through the transform itself.
struct Solid {
    // Circle uses center and radius. Region uses paths as closed outlines, filled even-odd over
    // all of them together, so a path inside another cuts a hole. Chain uses paths as open
    // polylines thickened by radius on every side.
    enum Kind { Circle, Region, Chain } kind;
    Vector2 center;
    double radius = 0.0;
    std::vector<std::vector<Vector2>> paths;

    // Projects the point onto the line through a and b and clamps t to the segment. For a = (0,0),
    // b = (4,0) and the point (7,4), t = 28/16 = 1.75 becomes 1, and the distance to b is 5. When
    // a equals b, l2 is 0 and t stays 0, which gives the distance to that one point.
    static double SegDist(double px, double py, Vector2 a, Vector2 b) {
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        double l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        double qx = a.x + dx * t - px, qy = a.y + dy * t - py;
        return std::sqrt(qx * qx + qy * qy);
    }
    // Region paths are closed by the segment from the last point to the first, and those under
    // three points enclose nothing and are skipped. A chain stays open; a single point comes out
    // as a zero-length segment, so with a radius it is a disc.
    template <class F>
    void ForSegments(F&& f) const {
        for (auto& path : paths) {
            size_t n = path.size();
            if (kind == Region) {
                if (n < 3) continue;
                for (size_t i = 0; i < n; ++i) f(path[i], path[(i + 1) % n]);
            } else if (n == 1) {
                f(path[0], path[0]);
            } else {
                for (size_t i = 0; i + 1 < n; ++i) f(path[i], path[i + 1]);
            }
        }
    }
    // Distance to the boundary of the solid.
    double Boundary(double px, double py) const {
        if (kind == Circle) return std::fabs(std::hypot(px - center.x, py - center.y) - radius);
        double m = std::numeric_limits<double>::infinity();
        ForSegments([&](Vector2 a, Vector2 b) { m = std::min(m, SegDist(px, py, a, b)); });
        // m measures to the centre line, so the rim is where m equals radius. Deep inside a chain
        // that folds over itself the real rim may be farther than this, never nearer, so callers
        // that skip points close to the boundary at worst skip a few too many.
        return kind == Chain ? std::fabs(m - radius) : m;
    }
    bool Inside(double px, double py) const {
        if (kind == Circle) return std::hypot(px - center.x, py - center.y) <= radius;
        if (kind == Chain) {
            double m = std::numeric_limits<double>::infinity();
            ForSegments([&](Vector2 a, Vector2 b) { m = std::min(m, SegDist(px, py, a, b)); });
            return m <= radius;
        }
        bool in = false;
        ForSegments([&](Vector2 a, Vector2 b) {
            // Counts edges crossing the horizontal line to the right of the point. A vertex lying
            // exactly on that line is taken as below it, so two edges passing through there count
            // once: from (5,0) to (5,1) to (5,2) with py = 1, only the second edge passes. Level
            // edges never pass, so the division below cannot be by zero.
            if ((a.y > py) != (b.y > py)) {
                double x = a.x + (py - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
                if (x > px) in = !in;
            }
        });
        return in;
    }
    // Distance from the point to the solid (0 inside).
    double Distance(double px, double py) const { return Inside(px, py) ? 0.0 : Boundary(px, py); }
    Aabb2D Box() const {
        Aabb2D b;
        if (kind == Circle) return Aabb2D::Of(center, center).Inflated(float(radius));
        ForSegments([&](Vector2 a, Vector2 c) {
            b.Add(a);
            b.Add(c);
        });
        return kind == Chain ? b.Inflated(float(radius)) : b;
    }
};

// Fixture holding the generator. The seed is fixed and gtest builds a new fixture for each test,
// so a failing round comes up again when its test runs alone. Adding or removing a draw shifts the
// random cases after it.
class OracleTest : public PhysicsFixture {
protected:
    RandomSource rng{20240601};

    float R(float lo, float hi) { return rng.Range(lo, hi); }

    // A star sorts its angles first, so the points go once round the centre c, at 0.2 to 1 times
    // size from it. Otherwise the points fall anywhere in a square of half-side size and the path
    // usually crosses itself.
    std::vector<Vector2> RandomPath(int n, bool star, float size) {
        std::vector<Vector2> pts;
        if (star) {
            std::vector<float> angles;
            for (int i = 0; i < n; ++i) angles.push_back(R(0.f, 6.2831f));
            std::sort(angles.begin(), angles.end());
            Vector2 c{R(-1.f, 1.f), R(-1.f, 1.f)};
            for (float a : angles) {
                float r = R(0.2f, 1.f) * size;
                pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            }
        } else {
            for (int i = 0; i < n; ++i) pts.push_back({R(-size, size), R(-size, size)});
        }
        return pts;
    }

    // A random collider on a new object with a random placement; returns the oracle's view.
    Solid AddRandom(SceneObject* o, int kind) {
        Transform* t = o->transform();
        // The transform is set before any point goes through TransformPoint, since the oracle
        // keeps world positions and does not follow later moves.
        t->SetPosition({R(-2.f, 2.f), R(-2.f, 2.f), 0.f});
        t->SetRotation(Quaternion::Euler(0, 0, R(0.f, 360.f)));
        float s = R(0.6f, 1.6f);
        Solid sol;
        switch (kind) {
            case 0: {  // circle
                // Scaled evenly: the oracle multiplies the radius by the one factor s, which an
                // uneven scale would not allow. The chain below does the same.
                t->SetLocalScale({s, s, 1});
                auto* c = o->AddComponent<CircleCollider2D>();
                c->SetRadius(R(0.2f, 2.f));
                c->SetOffset({R(-1.f, 1.f), R(-1.f, 1.f)});
                sol.kind = Solid::Circle;
                sol.center = t->TransformPoint(c->offset());
                sol.radius = c->radius() * s;
                break;
            }
            case 1: {  // box, stretched unevenly
                t->SetLocalScale({s, R(0.6f, 1.6f), 1});
                auto* b = o->AddComponent<BoxCollider2D>();
                b->SetSize({R(0.5f, 5.f), R(0.5f, 5.f)});
                b->SetOffset({R(-1.f, 1.f), R(-1.f, 1.f)});
                Vector2 h = b->size() * 0.5f, off = b->offset();
                sol.kind = Solid::Region;
                sol.paths.push_back({});
                for (Vector2 c :
                     {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
                    sol.paths[0].push_back(t->TransformPoint(off + c));
                break;
            }
            case 2: {  // polygon: one to three paths, star-shaped or tangled, small or large
                t->SetLocalScale({s, R(0.6f, 1.6f), 1});
                auto* p = o->AddComponent<PolygonCollider2D>();
                p->isTrigger = true;
                // The integer Range leaves out its upper end: this gives 1 to 3.
                int paths = rng.Range(1, 4);
                p->SetPathCount(paths);
                sol.kind = Solid::Region;
                for (int i = 0; i < paths; ++i) {
                    int n = rng.Range(0, 4) == 0 ? rng.Range(100, 300) : rng.Range(3, 40);
                    auto local = RandomPath(n, rng.Range(0, 3) != 0, R(1.f, 5.f));
                    p->SetPath(i, local);
                    sol.paths.push_back({});
                    for (Vector2 v : local) sol.paths.back().push_back(t->TransformPoint(v));
                }
                break;
            }
            default: {  // chain: a random walk
                t->SetLocalScale({s, s, 1});
                auto* e = o->AddComponent<EdgeCollider2D>();
                e->isTrigger = true;
                e->SetEdgeRadius(rng.Range(0, 4) == 0 ? 0.f : R(0.05f, 1.f));
                int n = rng.Range(0, 3) == 0 ? rng.Range(100, 400) : rng.Range(1, 30);
                std::vector<Vector2> local{{R(-3.f, 3.f), R(-3.f, 3.f)}};
                for (int i = 1; i < n; ++i)
                    local.push_back(local.back() + Vector2{R(-0.6f, 0.6f), R(-0.6f, 0.6f)});
                e->SetPoints(local);
                sol.kind = Solid::Chain;
                sol.radius = e->edgeRadius() * s;
                sol.paths.push_back({});
                for (Vector2 v : local) sol.paths[0].push_back(t->TransformPoint(v));
                break;
            }
        }
        return sol;
    }
};

}  // namespace

// Thirty rounds of each kind, 400 points a round. The count at the end makes sure that skipping
// points near the boundary still leaves more than 40000 of the 48000 compared.
TEST_F(OracleTest, PointContainmentMatchesBruteForce) {
    int checked = 0;
    for (int round = 0; round < 120; ++round) {
        Engine::Reset();
        SceneObject* o = Make("shape");
        int kind = round % 4;
        Solid sol = AddRandom(o, kind);
        auto* c = o->GetComponent<Collider2D>();
        // The margin lets points fall outside even when the shape fills its whole box.
        Aabb2D box = sol.Box().Inflated(0.5f);
        for (int i = 0; i < 400; ++i) {
            Vector2 p{R(box.min.x, box.max.x), R(box.min.y, box.max.y)};
            if (sol.Boundary(p.x, p.y) < 1e-3) continue;  // too close to call in single precision
            bool expect = sol.Inside(p.x, p.y);
            ASSERT_EQ(c->OverlapPoint(p), expect)
                << "round " << round << " kind " << kind << " at " << p.x << "," << p.y;
            // The shape is the only collider made since the reset, so the world's query must find
            // it exactly when the oracle says the point is inside.
            ASSERT_EQ(Physics2D::OverlapPoint(p) == c, expect) << "round " << round;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40000);
}

// Samples the plane instead of computing the overlap, so there are three outcomes: a sample well
// inside both shapes means they must be reported, no sample near both means they must not, and
// anything between, such as an overlap thinner than the grid, is accepted either way.
TEST_F(OracleTest, PairOverlapMatchesSampling) {
    const float h = 0.1f;
    int overlapping = 0, apart = 0;
    for (int round = 0; round < 160; ++round) {
        Engine::Reset();
        SceneObject* a = Make("a");
        SceneObject* b = Make("b");
        Solid sa = AddRandom(a, rng.Range(0, 4));
        Solid sb = AddRandom(b, rng.Range(0, 4));
        a->GetComponent<Collider2D>()->isTrigger = true;
        a->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        Frame();
        bool reported = a->GetComponent<Collider2D>()->IsTouching(b->GetComponent<Collider2D>());

        Aabb2D ba = sa.Box(), bb = sb.Box();
        // Only where the two boxes meet can there be a shared point, so only that part is sampled,
        // widened by h. Boxes far apart turn it inside out: one ending at x = 1 and one starting
        // at x = 3 give 2.9 to 1.1, the loops do not run and a report counts as an error.
        Aabb2D meet{{std::max(ba.min.x, bb.min.x) - h, std::max(ba.min.y, bb.min.y) - h},
                    {std::min(ba.max.x, bb.max.x) + h, std::min(ba.max.y, bb.max.y) + h}};
        bool surely = false, nearly = false;
        for (float y = meet.min.y; y <= meet.max.y && !surely; y += h)
            for (float x = meet.min.x; x <= meet.max.x && !surely; x += h) {
                double da = sa.Distance(x, y);
                // With nodes h = 0.1 apart, any point lies within about 0.071 of one, so a point
                // shared by both shapes has a node near it where both distances are at most h.
                if (da > h) continue;
                double db = sb.Distance(x, y);
                if (db > h) continue;
                nearly = true;
                // Inside both, and more than 1e-3 from either boundary, where single precision
                // could fall on the wrong side.
                if (da == 0 && db == 0 && sa.Boundary(x, y) > 1e-3 && sb.Boundary(x, y) > 1e-3) surely = true;
            }
        if (surely) {
            EXPECT_TRUE(reported) << "round " << round << ": a sampled point lies in both";
        }
        if (reported) {
            EXPECT_TRUE(nearly) << "round " << round << ": reported, but no point is near both";
        }
        (reported ? overlapping : apart)++;
    }
    // The random cases cover both outcomes well.
    EXPECT_GT(overlapping, 30);
    EXPECT_GT(apart, 30);
}

// Draws one circle and one box around the same centre and judges each by the surely and nearly
// samples of the pair test above, on a grid twice as fine.
TEST_F(OracleTest, CircleAndBoxQueriesMatchSampling) {
    const float h = 0.1f;
    for (int round = 0; round < 200; ++round) {
        Engine::Reset();
        SceneObject* o = Make("shape");
        Solid sol = AddRandom(o, round % 4);
        Vector2 c{R(-6.f, 6.f), R(-6.f, 6.f)};
        float r = R(0.f, 2.f);
        bool circle = !Physics2D::OverlapCircleAll(c, r).empty();
        // The circle meets the solid where the solid's distance from c is at most r.
        bool surely = false, nearly = false;
        for (float y = c.y - r - h; y <= c.y + r + h; y += h / 2)
            for (float x = c.x - r - h; x <= c.x + r + h; x += h / 2) {
                double dc = std::hypot(x - c.x, y - c.y) - r;
                double ds = sol.Distance(x, y);
                if (dc <= h && ds <= h) nearly = true;
                if (dc < -1e-3 && ds == 0 && sol.Boundary(x, y) > 1e-3) surely = true;
            }
        if (surely) {
            EXPECT_TRUE(circle) << "round " << round;
        }
        if (circle) {
            EXPECT_TRUE(nearly) << "round " << round;
        }

        Vector2 size{R(0.1f, 4.f), R(0.1f, 4.f)};
        float angle = R(0.f, 180.f);
        bool boxHit = !Physics2D::OverlapBoxAll(c, size, angle).empty();
        float cs = std::cos(angle * Maths::Deg2Rad), sn = std::sin(angle * Maths::Deg2Rad);
        surely = nearly = false;
        // Half the diagonal reaches the corners at any angle: a 4 by 3 box gives 2.5, plus h.
        float reach = 0.5f * std::hypot(size.x, size.y) + h;
        for (float y = c.y - reach; y <= c.y + reach; y += h / 2)
            for (float x = c.x - reach; x <= c.x + reach; x += h / 2) {
                // Turns the offset back by the angle into the box's own axes. At 90 degrees cs is
                // 0 and sn is 1, so a sample one unit above c gets lx = 1, ly = 0.
                float lx = (x - c.x) * cs + (y - c.y) * sn, ly = -(x - c.x) * sn + (y - c.y) * cs;
                // Negative inside the box. Past a corner this is less than the real distance, 0.1
                // rather than 0.14 when 0.1 beyond both sides, so nearly is a little generous
                // there.
                double out = std::max(std::fabs(lx) - size.x / 2, std::fabs(ly) - size.y / 2);
                double ds = sol.Distance(x, y);
                if (out <= h && ds <= h) nearly = true;
                if (out < -1e-3 && ds == 0 && sol.Boundary(x, y) > 1e-3) surely = true;
            }
        if (surely) {
            EXPECT_TRUE(boxHit) << "round " << round;
        }
        if (boxHit) {
            EXPECT_TRUE(nearly) << "round " << round;
        }
    }
}

// Walks each ray in steps of 0.01 and takes the first step inside the solid as the latest possible
// entry. The cast must not hit later than that, and the check on the hit point rules out hits that
// come too early, in front of the shape.
TEST_F(OracleTest, FirstRayHitMatchesMarching) {
    const float step = 0.01f;
    for (int round = 0; round < 120; ++round) {
        Engine::Reset();
        SceneObject* o = Make("shape");
        Solid sol = AddRandom(o, round % 4);
        for (int i = 0; i < 20; ++i) {
            Vector2 origin{R(-8.f, 8.f), R(-8.f, 8.f)};
            float a = R(0.f, 6.2831f);
            Vector2 d{std::cos(a), std::sin(a)};
            const float length = 16.f;
            auto hits = Physics2D::Raycast(origin, d, length);
            float marched = -1.f;
            for (float t = 0.f; t <= length; t += step)
                if (sol.Inside(origin.x + d.x * t, origin.y + d.y * t)) {
                    marched = t;
                    break;
                }
            // Grazes thinner than the marching step may be hit earlier; a sampled hit is never missed.
            if (marched >= 0.f) {
                ASSERT_FALSE(hits.empty()) << "round " << round << " ray " << i;
                EXPECT_LE(hits[0].distance, marched + 1e-3f) << "round " << round;
            }
            if (!hits.empty()) {
                Vector2 p = hits[0].point;
                EXPECT_LE(sol.Distance(p.x, p.y), 2e-3) << "round " << round << ": hit point off the shape";
                // A ray starting inside hits at once. Origins within 1e-3 of the boundary are left
                // out, as either answer could be right there.
                if (sol.Inside(origin.x, origin.y) && sol.Boundary(origin.x, origin.y) > 1e-3) {
                    EXPECT_EQ(hits[0].distance, 0.f);
                }
            }
        }
    }
}

// Rays cast together from one origin answer exactly as each cast alone: the same colliders in
// the same order, the same points, normals, distances and fractions, whatever the masks, caps
// and lengths (unbounded and zero-direction rays included), from inside shapes and outside.
TEST_F(OracleTest, RayFanMatchesSingleCasts) {
    // Compares with no tolerance at all, so the fan must reproduce a single cast's rounding as
    // well.
    auto same = [](const std::vector<RaycastHit2D>& a, const std::vector<RaycastHit2D>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].collider != b[i].collider || !a[i].point.ExactlyEquals(b[i].point) ||
                !a[i].normal.ExactlyEquals(b[i].normal) || a[i].distance != b[i].distance ||
                a[i].fraction != b[i].fraction)
                return false;
        return true;
    };
    Log::SetConsoleEnabled(false);
    for (int round = 0; round < 40; ++round) {
        Engine::Reset();
        for (int k = 0; k < 12; ++k) {
            SceneObject* o = Make("shape" + std::to_string(k), {}, rng.Range(0, 3));
            AddRandom(o, rng.Range(0, 4));
            // Spreads the shapes wider. This would leave the Solid from AddRandom out of date, but
            // it is not kept: this test compares the engine's answers only with each other.
            o->transform()->SetPosition({R(-6.f, 6.f), R(-6.f, 6.f), 0.f});
        }
        for (int i = 0; i < 30; ++i) {
            Vector2 origin{R(-8.f, 8.f), R(-8.f, 8.f)};
            std::vector<Physics2D::FanRay> rays;
            int count = rng.Range(1, 5);
            for (int r = 0; r < count; ++r) {
                float a = R(0.f, 6.2831f);
                Physics2D::FanRay ray{{std::cos(a) * R(0.1f, 3.f), std::sin(a) * R(0.1f, 3.f)}, R(0.f, 14.f)};
                switch (rng.Range(0, 6)) {
                    case 0:
                        ray.distance = Physics2D::Infinity;
                        break;
                    case 1:
                        ray.direction = {};
                        break;
                    case 2:
                        ray.layerMask = 1 << rng.Range(0, 3);
                        break;
                    case 3:
                        ray.maxHits = rng.Range(0, 3);
                        break;
                    default:
                        break;
                }
                rays.push_back(ray);
            }
            // Each list starts with a leftover hit, so a fan that appends without clearing, or
            // leaves the list of a missing ray untouched, fails the size check.
            std::vector<std::vector<RaycastHit2D>> fan(rays.size(), {RaycastHit2D{}});
            Physics2D::RaycastFan(origin, rays, fan);
            for (size_t r = 0; r < rays.size(); ++r) {
                auto alone = Physics2D::Raycast(origin, rays[r].direction, rays[r].distance,
                                                rays[r].layerMask, rays[r].maxHits);
                EXPECT_TRUE(same(fan[r], alone))
                    << "round " << round << " origin " << i << " ray " << r << ": " << fan[r].size()
                    << " hits in the fan, " << alone.size() << " alone";
            }
        }
    }
}

// A polyline cast against one collider in a single walk answers segment by segment exactly as
// Linecast does, on outlines like the game's (wobbly rings of close points, at game scale and far
// off) and on tangled ones, for paths that cross, graze, run along the outline through its own
// vertices and edge midpoints, repeat points, or stay far away.
TEST_F(OracleTest, PathCastMatchesSegmentCasts) {
    auto same = [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.collider == b.collider && a.point.ExactlyEquals(b.point) &&
               a.normal.ExactlyEquals(b.normal) && a.distance == b.distance && a.fraction == b.fraction;
    };
    int hitsSeen = 0, segments = 0;
    for (int round = 0; round < 60; ++round) {
        Engine::Reset();
        // Shape by round modulo 4 and scale by round modulo 3 go through all twelve pairings, five
        // rounds each.
        const float scale = round % 3 == 0 ? 1.f : (round % 3 == 1 ? 150.f : 3000.f);
        Vector2 centre{R(-1.f, 1.f) * scale, R(-1.f, 1.f) * scale};
        std::vector<std::vector<Vector2>> outline;
        if (round % 4 == 3) {
            outline.push_back(RandomPath(rng.Range(3, 60), false, scale));
        } else {
            int n = rng.Range(50, 2000);
            float r = scale * R(0.3f, 1.f), phase = R(0.f, 6.f);
            outline.push_back({});
            for (int k = 0; k < n; ++k) {
                float a = 6.2831853f * k / n;
                float rr = r * (1.f + 0.1f * std::sin(5.f * a + phase) + 0.03f * std::sin(29.f * a));
                outline[0].push_back({centre.x + rr * std::cos(a), centre.y + rr * std::sin(a)});
            }
            if (round % 4 == 1) outline.push_back(RandomPath(12, true, r * 0.3f));  // a hole
        }
        auto* zone = Polygon(Make("zone"), outline);
        const auto& ring = outline[0];
        for (int p = 0; p < 12; ++p) {
            std::vector<Vector2> path;
            int kind = p % 4;
            Vector2 at{centre.x + R(-1.5f, 1.5f) * scale, centre.y + R(-1.5f, 1.5f) * scale};
            int len = rng.Range(2, 300);
            for (int i = 0; i < len; ++i) {
                if (kind == 0) {  // a random walk
                    at = at + Vector2{R(-0.05f, 0.05f), R(-0.05f, 0.05f)} * scale;
                    path.push_back(at);
                } else if (kind == 1) {  // a straight line across, 0.4 apart at game scale
                    path.push_back(at + Vector2{0.f, 0.004f * scale * i});
                    // Along an axis: a cast from inside hits at its start, whose zero keeps the
                    // direction's sign.
                    if (p == 1) path.back().x = 0.f;
                    // -0.f equals 0.f in a plain comparison, so it takes the bit comparison of
                    // points below to notice a lost sign.
                    if (p == 5) path.back().x = -0.f;
                } else if (kind == 2) {  // along the outline: its vertices and edge midpoints
                    // Starts at the vertex numbered len and wraps round the ring: with 50 vertices
                    // and len = 120, the first is vertex 20.
                    size_t k = (static_cast<size_t>(len) + static_cast<size_t>(i)) % ring.size();
                    Vector2 v = ring[k], w = ring[(k + 1) % ring.size()];
                    path.push_back(rng.Range(0, 2) == 0 ? v : (v + w) * 0.5f);
                } else {  // repeated points and jumps
                    if (rng.Range(0, 3) != 0)
                        at = Vector2{centre.x + R(-1.2f, 1.2f) * scale, centre.y + R(-1.2f, 1.2f) * scale};
                    path.push_back(at);
                }
            }
            // Both walks give one entry per segment: entry i answers for path[i] to path[i + 1],
            // misses included, so a path of n points needs n - 1.
            std::vector<RaycastHit2D> walked;
            zone->LinecastPath(path, walked);
            std::vector<Vector2> points;
            std::vector<uint8_t> hit;
            zone->LinecastPathPoints(path, points, hit);
            ASSERT_EQ(walked.size(), path.size() - 1);
            ASSERT_EQ(hit.size(), walked.size());
            ASSERT_EQ(points.size(), walked.size());
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                RaycastHit2D alone = zone->Linecast(path[i], path[i + 1]);
                ++segments;
                if (alone) ++hitsSeen;
                ASSERT_TRUE(same(walked[i], alone))
                    << "round " << round << " path " << p << " segment " << i << ": walked "
                    << (walked[i] ? "hit" : "miss") << ", alone " << (alone ? "hit" : "miss");
                // The points-only walk: the same hits at the same points, to the bit.
                ASSERT_EQ(hit[i] != 0, static_cast<bool>(alone))
                    << "round " << round << " path " << p << " segment " << i;
                if (alone) {
                    // Comparing the 8 bytes of each point tells 0 from -0, which == on floats does
                    // not.
                    ASSERT_TRUE(std::bit_cast<uint64_t>(points[i]) == std::bit_cast<uint64_t>(alone.point))
                        << "round " << round << " path " << p << " segment " << i;
                }
            }
        }
    }
    // Both outcomes were exercised in quantity.
    EXPECT_GT(hitsSeen, segments / 10);
    EXPECT_LT(hitsSeen, segments - segments / 10);
}

// Outlines and trails edited in place again and again (stretches replaced, points inserted,
// dropped, the start moved, the same list set twice) answer like freshly built shapes.
TEST_F(OracleTest, EditedShapesMatchBruteForce) {
    // One polygon and one chain live through all 150 edits, taking turns, and each edit starts
    // from the points that shape's last one left. Anything a collider wrongly keeps from an
    // earlier list can therefore show up in later rounds, against a Solid built afresh each time.
    SceneObject* po = Make("polygon");
    po->transform()->SetPosition({0.5f, -0.25f, 0.f});
    auto* poly = po->AddComponent<PolygonCollider2D>();
    SceneObject* eo = Make("chain");
    auto* chain = eo->AddComponent<EdgeCollider2D>();
    chain->SetEdgeRadius(0.3f);
    std::vector<Vector2> outline = RandomPath(200, true, 6.f), line;
    for (int i = 0; i < 80; ++i) line.push_back({-6.f + 0.15f * i, R(-3.f, 3.f)});
    for (int edit = 0; edit < 150; ++edit) {
        auto& pts = edit % 2 ? line : outline;
        int n = static_cast<int>(pts.size());
        // A quarter of the edits work at either end, where the closing segment joins them.
        int at = n > 0 ? rng.Range(0, n) : 0;
        if (rng.Range(0, 4) == 0) at = rng.Range(0, 2) ? 0 : std::max(0, n - 1);
        switch (rng.Range(0, 6)) {
            case 0:  // a stretch replaced by a different number of points
                if (n > 10) {
                    // Never runs past the end: with n = 80 and at = 75 the upper bound is 6, so
                    // len is 1 to 5.
                    int len = rng.Range(1, std::min(30, n - at) + 1);
                    std::vector<Vector2> fresh;
                    // The count is drawn once, 0 to 39; at 0 the stretch is simply removed.
                    for (int k = rng.Range(0, 40); k > 0; --k) fresh.push_back({R(-6.f, 6.f), R(-6.f, 6.f)});
                    pts.erase(pts.begin() + at, pts.begin() + at + len);
                    pts.insert(pts.begin() + at, fresh.begin(), fresh.end());
                }
                break;
            case 1:
                pts.insert(pts.begin() + at, {R(-6.f, 6.f), R(-6.f, 6.f)});
                break;
            case 2:
                if (n > 4) pts.erase(pts.begin() + at);
                break;
            case 3:
                // Leaves a closed outline the same shape with another first point. An open chain
                // changes unless at is 0: its old ends become joined and the segment leading to
                // point at goes.
                std::rotate(pts.begin(), pts.begin() + at, pts.end());
                break;
            case 4:
                if (n > 6) pts.resize(n - rng.Range(1, 4));
                break;
            default:
                break;  // the same points again
        }
        // Only the replaced stretch can leave fewer than three points; the oracle would skip such
        // an outline.
        if (pts.size() < 3) pts = RandomPath(20, true, 4.f);
        if (edit % 2)
            chain->SetPoints(line);
        else
            poly->SetPoints(outline);

        Solid sol;
        sol.kind = edit % 2 ? Solid::Chain : Solid::Region;
        sol.radius = edit % 2 ? 0.3 : 0.0;
        sol.paths.push_back({});
        Transform* t = (edit % 2 ? eo : po)->transform();
        for (Vector2 v : pts) sol.paths[0].push_back(t->TransformPoint(v));
        Collider2D* c = edit % 2 ? static_cast<Collider2D*>(chain) : poly;
        for (int i = 0; i < 300; ++i) {
            Vector2 p{R(-8.f, 8.f), R(-8.f, 8.f)};
            if (sol.Boundary(p.x, p.y) < 1e-3) continue;
            ASSERT_EQ(c->OverlapPoint(p), sol.Inside(p.x, p.y))
                << "edit " << edit << " at " << p.x << "," << p.y;
        }
        // The points above are queried straight after the edit, so a new list must count before
        // any step has run.
        if (edit % 10 == 0) Frame();  // steps in between, as in a match
    }
}
