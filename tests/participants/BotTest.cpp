#include "arena/Playground.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics2d/Physics2D.h"
#include "tests/participants/ParticipantFixture.h"

// A bot standing still at the origin, heading +y; the tests call its decision step by hand.
class BotTest : public ParticipantFixture {
protected:
    void SetUp() override {
        ParticipantFixture::SetUp();
        bot = SpawnAt({0.f, 0.f}, false);
        ASSERT_NE(bot, nullptr);
        ia = bot->GetComponent<IA>();
        ia->SetEnabled(false);
        bot->SetEnabled(false);
        bot->transform()->SetPosition({0.f, 0.f, 0.f});
        bot->transform()->SetRotation(Quaternion::identity());
        far = {0.f, 80.f, 0.f};
        if (auto* s = bot->GetComponent<Seeker>()) s->CancelCurrentPathRequest();
        ia->ChooseDestinations();  // drops any path the first frames brought
        ia->MutableWaypoints() = {far};
    }
    // A piece of somebody's trail: a short segment across `at`, perpendicular to the way there.
    SceneObject* TrailPiece(int owner, Vector2 at) {
        SceneObject* o = Engine::CreateObject("TrailCollider_" + std::to_string(owner));
        o->tag = "TrailCollider";
        o->layer = owner == 1 ? 0 : 9;
        Vector2 across = Vector2{-at.y, at.x}.normalized();
        auto* edge = o->AddComponent<EdgeCollider2D>();
        edge->SetEdgeRadius(0.f);
        edge->isTrigger = true;
        edge->SetPoints({at - across, at + across});
        o->AddComponent<TrailCollider>()->OwnerID = owner;
        return o;
    }
    Player* bot = nullptr;
    IA* ia = nullptr;
    Vector3 far;
};

TEST_F(BotTest, PlanLeavesAtTheOutlineWandersTwiceAndComesBack) {
    ia->ChooseDestinations();
    const auto& w = ia->Waypoints();
    ASSERT_EQ(w.size(), 4u);
    const auto& outline = bot->PlayerZone()->zonePoints;
    auto onOutline = [&](Vector3 p) {
        for (Vector2 q : outline)
            if (q.ExactlyEquals(p.xy())) return true;
        return false;
    };
    EXPECT_TRUE(onOutline(w[0]));
    EXPECT_TRUE(onOutline(w[3]));
    for (int leg : {1, 2}) {
        float dx = std::fabs(w[leg].x - w[leg - 1].x), dy = std::fabs(w[leg].y - w[leg - 1].y);
        EXPECT_GE(dx, 3.f);
        EXPECT_LE(dx, 15.f);
        EXPECT_GE(dy, 3.f);
        EXPECT_LE(dy, 15.f);
    }
}

TEST_F(BotTest, WithoutOutlineDestinationsStayWithinFiveUnits) {
    bot->PlayerZone()->zonePoints.clear();
    for (int i = 0; i < 50; ++i) {
        Vector2 d = ia->ChooseRandomZoneDest();
        EXPECT_LE(std::fabs(d.x), 5.f);
        EXPECT_LE(std::fabs(d.y), 5.f);
    }
}

TEST_F(BotTest, PlanPointsOnTheRimArePulledOntoTheGrid) {
    // Just outside the board every point overlaps the rim collider (layer 11).
    bot->PlayerZone()->zonePoints = {{110.f, 0.f}, {110.f, 1.f}, {111.f, 0.f}};
    ia->ChooseDestinations();
    // The two outline points (first and last of the plan) sat in the rim band: now they are
    // walkable grid nodes, clear of it.
    for (size_t i : {size_t(0), size_t(3)}) {
        Vector3 p = ia->Waypoints()[i];
        EXPECT_EQ(Physics2D::OverlapCircle(p.xy(), 0.1f, IA::kAvoidLayerMask), nullptr);
        NearestNode n = PathfindingSystem::Get().GetNearest(p);
        ASSERT_TRUE(n);
        EXPECT_EQ(n.position, p);
    }
    // Clear of the rim, points stay exactly where drawn.
    bot->PlayerZone()->zonePoints = {{10.f, 10.f}};
    Random::InitState(99);
    ia->ChooseDestinations();
    std::vector<Vector3> kept = ia->Waypoints();
    Random::InitState(99);
    Vector2 z1 = ia->ChooseRandomZoneDest();
    EXPECT_TRUE(kept[0].xy().ExactlyEquals(z1));
}

TEST_F(BotTest, PlanPointsBeyondTheRimAreBroughtOntoTheBoard) {
    // Beyond the rim collider (20 units past the board's box) nothing overlaps a point; a bot
    // aiming there would stand pressed against the round board's edge for good.
    Playground* board = Playground::Instance.get();
    ASSERT_NE(board, nullptr);
    const std::vector<Vector2> beyond[] = {
        {{135.f, 0.f}}, {{0.f, -150.f}}, {{-95.f, 95.f}}, {{400.f, 400.f}}};
    for (const std::vector<Vector2>& outline : beyond) {
        bot->PlayerZone()->zonePoints = outline;
        for (int draw = 0; draw < 20; ++draw) {
            ia->ChooseDestinations();
            for (const Vector3& p : ia->Waypoints()) {
                EXPECT_LT(p.xy().magnitude(), board->Radius + 0.5f) << outline[0].x << "," << outline[0].y;
                NearestNode n = PathfindingSystem::Get().GetNearest(p);
                ASSERT_TRUE(n);
                EXPECT_EQ(n.position, p) << "not a walkable grid node";
            }
        }
    }
}

struct RayCase {
    const char* what;
    int owner;
    Vector2 at;
    bool hunts;
};

TEST_F(BotTest, LookOutRaysTurnTowardsTheHumansTrailOnly) {
    const float d = 0.70710678f;
    const RayCase cases[] = {
        {"human trail 9.5 ahead", 1, {0.f, 9.5f}, true},
        {"human trail 10.5 ahead", 1, {0.f, 10.5f}, false},
        {"human trail 14.5 on the right diagonal", 1, {14.5f * d, 14.5f * d}, true},
        {"human trail 14.5 on the left diagonal", 1, {-14.5f * d, 14.5f * d}, true},
        {"human trail 15.5 on a diagonal", 1, {15.5f * d, 15.5f * d}, false},
        {"another bot's trail ahead", 3, {0.f, 5.f}, false},
        {"another bot's trail on a diagonal", 3, {5.f * d, 5.f * d}, false},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* piece = TrailPiece(c.owner, c.at);
        ia->MutableWaypoints() = {far};
        ia->Update();
        EXPECT_EQ(ia->Hunting(), c.hunts);
        if (c.hunts) {
            EXPECT_NEAR(Vector2::Distance(ia->Waypoints()[0].xy(), c.at), 0.f, 0.05f);
        }
        Engine::DestroyImmediate(piece);
        // Reaching the destination ends a hunt.
        ia->MutableWaypoints() = {Vector3::zero(), far};
        ia->Update();
        ASSERT_FALSE(ia->Hunting());
    }
}

// The look-out skips its cast while no human trail is within reach: a trail that grows into
// reach, or one whose collider comes after its marker, must still be seen at the next look.
TEST_F(BotTest, LookOutSeesAHumanTrailThatGrowsOrGainsItsColliderLater) {
    SceneObject* piece = TrailPiece(1, {40.f, 40.f});
    ia->Update();
    ASSERT_FALSE(ia->Hunting());
    piece->GetComponent<EdgeCollider2D>()->AppendPoint({0.f, 8.f});
    ia->MutableWaypoints() = {far};
    ia->Update();
    EXPECT_TRUE(ia->Hunting()) << "the trail grew across the front ray";
    Engine::DestroyImmediate(piece);
    ia->MutableWaypoints() = {Vector3::zero(), far};
    ia->Update();
    ASSERT_FALSE(ia->Hunting());

    SceneObject* late = Engine::CreateObject("TrailCollider_1");
    late->tag = "TrailCollider";
    late->AddComponent<TrailCollider>()->OwnerID = 1;
    ia->Update();
    ASSERT_FALSE(ia->Hunting());
    auto* edge = late->AddComponent<EdgeCollider2D>();
    edge->isTrigger = true;
    edge->SetPoints({{-1.f, 6.f}, {1.f, 6.f}});
    ia->Update();
    EXPECT_TRUE(ia->Hunting()) << "a collider added after the marker";
}

TEST_F(BotTest, AHuntKeepsItsFirstTarget) {
    SceneObject* first = TrailPiece(1, {0.f, 8.f});
    ia->Update();
    ASSERT_TRUE(ia->Hunting());
    Vector3 target = ia->Waypoints()[0];
    Engine::DestroyImmediate(first);
    TrailPiece(1, {0.f, 4.f});
    ia->Update();
    EXPECT_EQ(ia->Waypoints()[0], target);
}

TEST_F(BotTest, DestinationWithinExactlyTwoUnitsIsReached) {
    ia->MutableWaypoints() = {{2.f, 0.f, 0.f}, far};
    ia->Update();
    ASSERT_EQ(ia->Waypoints().size(), 1u);
    EXPECT_EQ(ia->Waypoints()[0], far);
    ia->MutableWaypoints() = {{2.001f, 0.f, 0.f}, far};
    ia->Update();
    EXPECT_EQ(ia->Waypoints().size(), 2u);
}

TEST_F(BotTest, FailedPathLeavesTheBotHeadingStraightForItsDestination) {
    Path failed;
    failed.error = true;
    ia->FindPath(far, false);
    ia->OnPathComplete(failed);
    EXPECT_TRUE(ia->ComputingPath());
    ia->Update();
    EXPECT_TRUE(ia->WaypointsPath().empty());
    EXPECT_EQ(ia->GetCurrentDestination(), far);
}
