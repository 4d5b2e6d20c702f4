/*
 * Builds a crowded physics scene and offers the moves and queries to time on it. Build must run
 * first and once per Arena, because it fills the vectors the other methods index by participant
 * and does not clear them. Steer sets the headings and velocities that Ray and the next engine
 * step use, while AppendTrail and TrimTrail lengthen and restore a trail. Build, Steer and
 * AppendTrail draw from one seeded generator, so changing their order or number changes later
 * inputs.
 */
#pragma once
// The 2D physics world at game scale, shared by the physics benchmarks: 14 moving participants
// (circles on bodies), 14 trails of 500 points (edge chains, radius 0.5), 14 territories of 1,000
// points (polygons) and the board's rim (a rectangle with a 667-point ring hole).
#include <cmath>
#include <string>
#include <vector>

#include "core/types/Random.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace bench {

constexpr int kParticipants = 14;
constexpr int kTrailPoints = 500;
constexpr int kZonePoints = 1000;
constexpr float kStep = 1.f / 60.f;
constexpr float kPi = 3.14159265f;

// Counts the colliders overlapping the participant at this moment, since an exit takes back one
// enter.
class Listener : public Component {
public:
    int contacts = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++contacts; }
    void OnTriggerExit2D(Collider2D*) override { --contacts; }
};

struct Arena {
    RandomSource rng{7};
    std::vector<SceneObject*> movers;
    std::vector<float> headings;
    std::vector<EdgeCollider2D*> trails;
    std::vector<std::vector<Vector2>> trailPoints;
    std::vector<SceneObject*> zoneObjects;
    std::vector<PolygonCollider2D*> zones;
    std::vector<std::vector<Vector2>> zoneOutlines;
    int frame = 0;

    // Points run counter-clockwise from angle 0, and the first is not repeated at the end. The two
    // waves together change the radius by at most 1.5 * wobble, so radius 10 with wobble 0.08
    // stays between 8.8 and 11.2.
    static std::vector<Vector2> Outline(Vector2 c, float r, int n, float wobble, float phase) {
        std::vector<Vector2> pts;
        pts.reserve(n);
        for (int i = 0; i < n; ++i) {
            float a = 2.f * kPi * i / n;
            float rr = r * (1.f + wobble * std::sin(5.f * a + phase) + 0.5f * wobble * std::sin(13.f * a));
            pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
        }
        return pts;
    }

    void Build() {
        Engine::Reset();
        Physics2D::ResetLayerCollisionMatrix();
        // The rim: everything just outside the round board.
        SceneObject* board = Engine::CreateObject("Board");
        auto* rim = board->AddComponent<PolygonCollider2D>();
        rim->isTrigger = true;
        rim->SetPathCount(2);
        rim->SetPath(0, {{-120, -120}, {-120, 120}, {120, 120}, {120, -120}});
        // Same point count and radius as the ring Playground makes around a round board of radius
        // 100.
        rim->SetPath(1, Outline({0, 0}, 101.f, 667, 0.f, 0.f));
        board->tag = "DeathCollider";

        for (int i = 0; i < kParticipants; ++i) {
            float a = 2.f * kPi * i / kParticipants;
            // Neighbouring centres are about 24.5 apart, more than twice the zones' largest radius
            // of 11.2, so the zones do not overlap.
            Vector2 c{55.f * std::cos(a), 55.f * std::sin(a)};
            SceneObject* z = Engine::CreateObject("Zone" + std::to_string(i));
            z->tag = "Zone";
            auto* zb = z->AddComponent<Rigidbody2D>();
            zb->bodyType = RigidbodyType2D::Kinematic;
            zb->gravityScale = 0.f;
            auto* poly = z->AddComponent<PolygonCollider2D>();
            poly->isTrigger = true;
            zoneOutlines.push_back(Outline(c, 10.f, kZonePoints, 0.08f, float(i)));
            poly->SetPoints(zoneOutlines.back());
            zoneObjects.push_back(z);
            zones.push_back(poly);

            // A trail leaving the zone: a wandering walk of 0.5-unit stretches.
            SceneObject* t = Engine::CreateObject("TrailCollider_" + std::to_string(i + 1));
            t->tag = "TrailCollider";
            t->layer = i == 0 ? 0 : 9;
            auto* tb = t->AddComponent<Rigidbody2D>();
            tb->bodyType = RigidbodyType2D::Kinematic;
            auto* edge = t->AddComponent<EdgeCollider2D>();
            edge->isTrigger = true;
            edge->SetEdgeRadius(0.5f);
            std::vector<Vector2> pts;
            Vector2 p = c + Vector2{std::cos(a), std::sin(a)} * 10.5f;
            float h = a + rng.Range(-0.5f, 0.5f);
            for (int k = 0; k < kTrailPoints; ++k) {
                pts.push_back(p);
                h += rng.Range(-0.25f, 0.25f);
                Vector2 next = p + Vector2{std::cos(h), std::sin(h)} * 0.5f;
                // A stretch that would pass 95 is retaken a quarter turn to the left, which turns
                // the walk away from the rim at 101.
                if (next.magnitude() > 95.f)
                    h += kPi * 0.5f, next = p + Vector2{std::cos(h), std::sin(h)} * 0.5f;
                p = next;
            }
            edge->SetPoints(pts);
            trailPoints.push_back(pts);
            trails.push_back(edge);

            // The participant at the head of its trail.
            SceneObject* m = Engine::CreateObject("Player" + std::to_string(i + 1));
            // The loop leaves p one stretch past the last stored point, so the participant starts
            // 0.5 ahead of its trail.
            m->transform()->SetPosition({p.x, p.y, 0.f});
            auto* mb = m->AddComponent<Rigidbody2D>();
            mb->gravityScale = 0.f;
            auto* circle = m->AddComponent<CircleCollider2D>();
            circle->SetRadius(0.5f);
            circle->isTrigger = true;
            m->AddComponent<Listener>();
            movers.push_back(m);
            headings.push_back(h);
        }
        Engine::Step(kStep);
    }

    // Steering as the participants do: turn a little, move at speed 10, stay on the board.
    void Steer() {
        for (int i = 0; i < kParticipants; ++i) {
            float& h = headings[i];
            h += rng.Range(-0.1f, 0.1f);
            Vector2 p = movers[i]->transform()->position().xy();
            // Beyond 90 the heading is replaced by the direction to the centre: at (91, 0) it
            // becomes (-1, 0).
            if (p.magnitude() > 90.f) h = std::atan2(-p.y, -p.x);
            movers[i]->GetComponent<Rigidbody2D>()->velocity = Vector2{std::cos(h), std::sin(h)} * 10.f;
        }
    }

    void Ray(int i) {
        Vector2 p = movers[i]->transform()->position().xy();
        Vector2 d{std::cos(headings[i]), std::sin(headings[i])};
        benchmark::DoNotOptimize(Physics2D::Raycast(p, d, 10.f, Physics2D::AllLayers, 5));
    }

    // The cut's cast: one zone alone on layer 31, a 0.2-unit stretch of the cutting path.
    void Line(int i, int k) {
        SceneObject* z = zoneObjects[i];
        const auto& outline = zoneOutlines[i];
        // The start lies near the outline: 98 % of one point and 2 % of another. 37 shares no
        // factor with 1,000, so k from 0 to 999 uses every outline point once as the main one.
        Vector2 a = outline[(k * 37) % outline.size()] * 0.98f + outline[(k * 53) % outline.size()] * 0.02f;
        Vector2 b = a + Vector2{std::cos(float(k)), std::sin(float(k))} * 0.2f;
        z->layer = 31;
        benchmark::DoNotOptimize(Physics2D::Linecast(a, b, 1 << 31));
        // Left on layer 31, this zone would also answer the next zone's cast.
        z->layer = 0;
    }

    // One more visible stretch for participant i: the collider holds the line minus its last two.
    void AppendTrail(int i) {
        auto& pts = trailPoints[i];
        Vector2 last = pts.back(), prev = pts[pts.size() - 2];
        // The new stretch continues the last one, turned by up to 0.3 radians, so the trail must
        // already hold two distinct points.
        Vector2 dir = (last - prev).normalized();
        float turn = rng.Range(-0.3f, 0.3f);
        Vector2 next = last + Vector2{dir.x * std::cos(turn) - dir.y * std::sin(turn),
                                      dir.x * std::sin(turn) + dir.y * std::cos(turn)} *
                                  0.5f;
        if (next.magnitude() > 95.f) next = last - dir * 0.5f;
        pts.push_back(next);
        trails[i]->SetPoints(std::vector<Vector2>(pts.begin(), pts.end() - 2));
    }
    void TrimTrail(int i) {
        // Drops the appended points so that later appends start from the same size: 500 points
        // kept here, 498 in the collider.
        trailPoints[i].resize(kTrailPoints);
        trails[i]->SetPoints(std::vector<Vector2>(trailPoints[i].begin(), trailPoints[i].end() - 2));
    }
};

}  // namespace bench
