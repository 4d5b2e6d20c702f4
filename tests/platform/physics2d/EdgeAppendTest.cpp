#include <cmath>

#include "tests/platform/physics2d/PhysicsTestKit.h"

namespace {

using EdgeAppendTest = PhysicsFixture;

// A trail grown point by point answers queries exactly as the same trail set in one go, under an
// offset, through the lone-point disc, and a mover touching only the newest segment is told.
TEST_F(EdgeAppendTest, AGrownTrailIsTheSameSolidAsOneSetWhole) {
    std::vector<Vector2> line;
    for (int i = 0; i < 40; ++i) line.push_back({float(i) * 0.7f, 3.f * std::sin(float(i) * 0.4f)});

    SceneObject* whole = Make("whole", {0.f, 0.f}, 1);
    auto* a = whole->AddComponent<EdgeCollider2D>();
    a->SetEdgeRadius(0.5f);
    a->SetOffset({0.f, 20.f});
    a->SetPoints(line);

    SceneObject* grown = Make("grown", {0.f, 0.f}, 2);
    auto* b = grown->AddComponent<EdgeCollider2D>();
    b->SetEdgeRadius(0.5f);
    b->SetOffset({0.f, 20.f});
    for (Vector2 p : line) b->AppendPoint(p);
    EXPECT_EQ(b->points(), line);

    for (float x = -2.f; x < 30.f; x += 0.37f)
        for (float y = 14.f; y < 26.f; y += 0.41f) {
            bool inWhole = Physics2D::OverlapPoint({x, y}, 1 << 1) != nullptr;
            bool inGrown = Physics2D::OverlapPoint({x, y}, 1 << 2) != nullptr;
            ASSERT_EQ(inWhole, inGrown) << x << ", " << y;
        }

    // A mover parked just past the end is touched once the trail reaches it.
    SceneObject* mover = Mover("mover", {line.back().x + 1.5f, line.back().y + 20.f}, 0.4f, 2);
    Frame();
    EXPECT_TRUE(mover->GetComponent<TriggerLog>()->Take().empty());
    b->AppendPoint({line.back().x + 1.5f, line.back().y});
    Frame();
    EXPECT_EQ(mover->GetComponent<TriggerLog>()->Take(), std::vector<std::string>{"+grown"});
}

}  // namespace
