/*
 * Builds the arena board in a small scene and checks its outline, rim collider, path grid, shadow
 * copy and scoring. Without a map the board is a circle of radius 100; choosing a level through
 * the maps manager rebuilds it from that map's points, and level -1 brings the circle back.
 * Outline, area, grid and rim all have to follow the same rebuild, so the map tests check them
 * together. The last test covers the backdrop's vertex colours on a mesh of its own.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "arena/Background.h"
#include "arena/MapsManager.h"
#include "arena/Playground.h"
#include "core/types/Maths.h"
#include "geometry/MeshUtils.h"
#include "match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/territory/TerritoryFixture.h"

class PlaygroundTest : public TerritoryFixture {
protected:
    Playground* board = nullptr;
    // Makes a board with the wall helper and sets both colours before the first frame runs, so
    // each test starts from a finished board.
    void SetUp() override {
        TerritoryFixture::SetUp();
        board = MakeBoard(true);
        board->Color = Color::FromBytes(255, 255, 255);
        board->ShadowColor = Color::FromBytes(196, 232, 216);
        Frame();
    }
    // Leaves out shadows already marked for destruction, since a replaced one can still hang under
    // the board until the frame ends.
    int ShadowChildren() const {
        int n = 0;
        for (Transform* c : board->transform()->children())
            if (c->gameObject()->name == "shadow" && !c->gameObject()->IsDestroying()) ++n;
        return n;
    }
};

TEST_F(PlaygroundTest, RoundBoardOutlineRimAndGrid) {
    ASSERT_EQ(board->zonePoints.size(), 667u);
    for (Vector2 p : board->zonePoints) EXPECT_NEAR(p.magnitude(), 100.f, 1e-3f);
    // The first point lies one step of 0.0015 turns past the x axis, not on it; 667 such steps
    // make just over one turn.
    EXPECT_NEAR(std::atan2(board->zonePoints[0].y, board->zonePoints[0].x), 2.0 * Maths::PI * 0.0015, 1e-6);
    EXPECT_EQ(board->BoardMesh()->sharedMesh()->vertexCount(), 667);

    PolygonCollider2D* rim = board->RimCollider();
    ASSERT_TRUE(rim);
    ASSERT_EQ(rim->pathCount(), 2);
    // Path 0 is the outer square with corners at 120 on both axes, and path 1 is the hole cut in
    // it, one unit outside the board's edge.
    for (Vector2 p : rim->GetPath(0)) {
        EXPECT_NEAR(std::fabs(p.x), 120.f, 0.01f);
        EXPECT_NEAR(std::fabs(p.y), 120.f, 0.01f);
    }
    ASSERT_EQ(rim->GetPath(1).size(), 667u);
    for (Vector2 p : rim->GetPath(1)) EXPECT_NEAR(p.magnitude(), 101.f, 1e-3f);
    // The ring stops a little short of a full turn.
    Vector2 last = rim->GetPath(1).back();
    // atan2 gives a small negative angle for a point just below the x axis, so a full turn is
    // added before comparing with 0.9955 turns.
    EXPECT_NEAR(std::atan2(last.y, last.x) + 2.0 * Maths::PI, 2.0 * Maths::PI * 0.9955, 0.002);
    // The band just outside the board is solid; the board is not.
    EXPECT_TRUE(rim->OverlapPoint({0.f, 105.f}));
    EXPECT_FALSE(rim->OverlapPoint({0.f, 99.f}));

    // Twice the integer part of the extreme coordinates: vertex 500 sits exactly at the bottom
    // (y = -100), no vertex reaches x = -100.
    EXPECT_EQ(board->GridWidth(), 198);
    EXPECT_EQ(board->GridDepth(), 200);
    EXPECT_EQ(PathfindingSystem::Get().graph().width(), 198);
    EXPECT_EQ(PathfindingSystem::Get().graph().depth(), 200);
    EXPECT_FLOAT_EQ(PathfindingSystem::Get().graph().nodeSize(), 2.f);
}

TEST_F(PlaygroundTest, ShadowCopySitsBehindInTheShadowColour) {
    SceneObject* shadow = board->Shadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->transform()->parent(), board->transform());
    EXPECT_EQ(shadow->transform()->localPosition(), Vector3(0.f, 0.f, 0.8f));
    EXPECT_EQ(shadow->tag, "Untagged");
    // The copy carries neither the board component nor a collider, so it cannot build a board or
    // add a second rim.
    EXPECT_EQ(shadow->GetComponent<Playground>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<PolygonCollider2D>(), nullptr);
    auto* r = shadow->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->ResolvedColor(), board->ShadowColor);
    EXPECT_EQ(r->ResolvedColor("_ColorConstant"), board->ShadowColor);
    auto* own = board->GetComponent<MeshRenderer>();
    EXPECT_EQ(own->renderQueue(), 2000);
    EXPECT_LT(r->renderQueue(), own->renderQueue());  // painted first, so it shows only around the board
    EXPECT_EQ(own->ResolvedColor(), board->Color);
    // Both renderers share one mesh, so the shadow has exactly the board's shape.
    EXPECT_EQ(shadow->GetComponent<MeshFilter>()->sharedMesh(), board->BoardMesh()->sharedMesh());
}

// One scoring example: the share of the board's area that is owned, whether a maps game is
// running, and the percentage expected.
struct PercentCase {
    const char* name;
    float share;
    bool maps;
    float expected;
};

class PlaygroundPercent : public PlaygroundTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PlaygroundPercent, ShareOfTheBoard) {
    const PercentCase& c = GetParam();
    // The mode has to be switched before the score is asked for, because the same area scores
    // higher in a maps game.
    if (c.maps) gm->PlayInMap();
    EXPECT_NEAR(board->GetPercent(board->aera * c.share), c.expected, 1e-3f);
}

// The figures fit share * 100 + 0.5, times 1.01 in maps games, capped at 100. Half the board gives
// 50.5, or 50.5 * 1.01 = 51.005 in maps. A share of 0.986 gives 99.1 * 1.01 = 100.09, which the
// cap brings to 100.
INSTANTIATE_TEST_SUITE_P(Figures, PlaygroundPercent,
                         ::testing::Values(PercentCase{"Whole", 1.f, false, 100.f},
                                           PercentCase{"Half", 0.5f, false, 50.5f},
                                           PercentCase{"Empty", 0.f, false, 0.5f},
                                           PercentCase{"HalfInMaps", 0.5f, true, 51.005f},
                                           PercentCase{"AlmostAllInMaps", 0.986f, true, 100.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaygroundTest, AreaOfTheRoundBoard) {
    // 667 chords of a radius-100 circle.
    EXPECT_NEAR(board->aera, Maths::PI * 100.f * 100.f, 10.f);
    // No map is chosen, so there is no scale factor to report and the answer is 0.
    EXPECT_EQ(board->GetScaleFactor(), 0.f);
}

// A zero area must give 0 and a warning instead of a division by zero. The result is a plain 0,
// not the 0.5 that an empty share scores on a real board.
TEST_F(PlaygroundTest, ABoardWithoutAreaScoresNothing) {
    board->aera = 0.f;
    LogCapture log;
    EXPECT_EQ(board->GetPercent(100.f), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(PlaygroundTest, RandomPositionsLieOnTheBoard) {
    for (int i = 0; i < 200; ++i) {
        Vector2 p = board->GetAvailablePosition();
        EXPECT_TRUE(MeshUtils::IsPointInside(p, board->zonePoints));
    }
}

TEST_F(PlaygroundTest, GeneratingTwiceInAFrameLeavesOneShadow) {
    // Together with the board made in SetUp this is the second and third build, and each has to
    // replace the shadow of the one before.
    board->GenerateNewLevel();
    board->GenerateNewLevel();
    Frame();
    EXPECT_EQ(ShadowChildren(), 1);
    EXPECT_EQ(board->zonePoints.size(), 667u);
}

TEST_F(PlaygroundTest, MapBoardUsesTheMapOutlineAndWallsAlongItsDirections) {
    auto map = std::make_shared<MapDatas>();
    map->m_Order = 0;
    map->m_ScaleFactor = 1.5f;
    // A 60 x 40 rectangle, counter-clockwise in (x, z), directions along the outline.
    map->m_Points = {{-30, 0, -20}, {30, 0, -20}, {30, 0, 20}, {-30, 0, 20}};
    map->m_Directions = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    maps->references.Levels.push_back(map);
    maps->SetCurrentLevel(0);
    Frame();
    ASSERT_EQ(board->zonePoints.size(), 4u);
    // The map's z becomes the board's y, so the point (30, 0, -20) turns into (30, -20).
    EXPECT_TRUE(board->zonePoints[1].ExactlyEquals({30.f, -20.f}));
    EXPECT_EQ(board->GetScaleFactor(), 1.5f);
    EXPECT_NEAR(board->aera, 2400.f, 1e-2f);
    EXPECT_EQ(ShadowChildren(), 1);
    // Each wall point is its vertex moved one unit to the left of the direction.
    const auto& ring = board->RimCollider()->GetPath(1);
    ASSERT_EQ(ring.size(), 4u);
    // The first direction is (1, 0), whose left is (0, 1), so (-30, -20) moves to (-30, -19). The
    // second is (0, 1), whose left is (-1, 0), so (30, -20) moves to (29, -20). On this
    // counter-clockwise outline left points inward; a clockwise one gets its walls outside.
    EXPECT_NEAR(ring[0].x, -30.f, 1e-4f);
    EXPECT_NEAR(ring[0].y, -19.f, 1e-4f);
    EXPECT_NEAR(ring[1].x, 29.f, 1e-4f);
    EXPECT_NEAR(ring[1].y, -20.f, 1e-4f);
    EXPECT_NEAR(board->minX, -30.f, 1e-4f);
    EXPECT_NEAR(board->maxY, 20.f, 1e-4f);
    // Twice the extents of 30 and 20.
    EXPECT_EQ(board->GridWidth(), 60);
    EXPECT_EQ(board->GridDepth(), 40);

    // Index -1 drops the map, and the round board returns.
    maps->SetCurrentLevel(-1);
    Frame();
    EXPECT_EQ(board->zonePoints.size(), 667u);
}

TEST_F(PlaygroundTest, AnUnusableMapOutlineFallsBackToTheRoundBoard) {
    auto map = std::make_shared<MapDatas>();
    // Two points enclose no area, so the board must refuse this outline.
    map->m_Points = {{0, 0, 0}, {10, 0, 0}};
    maps->references.Levels.push_back(map);
    LogCapture log;
    maps->SetCurrentLevel(0);
    // Checked without running a frame: the fallback happens inside SetCurrentLevel. The board then
    // reports no level, although the manager was given a valid index.
    EXPECT_EQ(board->zonePoints.size(), 667u);
    EXPECT_EQ(board->CurrentLevel(), nullptr);
    EXPECT_EQ(log.CountContaining("map outline is unusable"), 1);
}

TEST_F(PlaygroundTest, MissingDirectionsAreFilledFromTheOutline) {
    auto map = std::make_shared<MapDatas>();
    map->m_Points = {{-30, 0, -20}, {30, 0, -20}, {30, 0, 20}, {-30, 0, 20}};
    maps->references.Levels.push_back(map);
    LogCapture log;
    maps->SetCurrentLevel(0);
    EXPECT_EQ(log.CountContaining("directions"), 1);
    // One wall point for each vertex shows that the directions worked out from the outline were
    // used for the rim.
    EXPECT_EQ(board->RimCollider()->GetPath(1).size(), 4u);
}

TEST_F(PlaygroundTest, WithoutTheWallHelperNoRimOrBoxIsMade) {
    // The first board keeps the Instance slot, so the fixture's board is destroyed and the slot
    // cleared before another one is made.
    Engine::DestroyImmediate(board->gameObject());
    Frame();
    Playground::Instance.reset();
    Playground* bare = MakeBoard(false);
    Frame();
    EXPECT_EQ(bare->zonePoints.size(), 667u);
    // The outline is still built, but the bounds stay at 0 and a random position falls back to the
    // origin.
    EXPECT_EQ(bare->minX, 0.f);
    EXPECT_EQ(bare->GetAvailablePosition(), Vector2::zero());
}

// A second board may exist, but it must not take over Instance from the first.
TEST_F(PlaygroundTest, FirstBoardWins) {
    Playground* second = MakeBoard(false);
    Frame();
    EXPECT_EQ(Playground::Instance.get(), board);
    EXPECT_NE(second, board);
}

TEST_F(PlaygroundTest, BackdropGradientRunsCreamToMint) {
    SceneObject* o = Engine::CreateObject("Background");
    auto mesh = std::make_shared<Mesh>();
    // The corners alternate between top and bottom, so cream is expected at indices 0 and 2 and
    // mint at 1 and 3.
    mesh->SetVertices({{-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    o->AddComponent<MeshFilter>()->SetMesh(mesh);
    o->AddComponent<MeshRenderer>();
    o->AddComponent<Background>();
    Frame();
    const auto& c = o->GetComponent<MeshFilter>()->sharedMesh()->colors();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].ToHtmlRGB(), "FFFBDB");
    EXPECT_EQ(c[1].ToHtmlRGB(), "ABF8E3");
    EXPECT_EQ(c[2].ToHtmlRGB(), "FFFBDB");
    EXPECT_EQ(c[3].ToHtmlRGB(), "ABF8E3");
}
