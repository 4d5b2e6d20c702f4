#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/FollowTarget.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Platform.h"
#include "territory/Zone.h"
#include "tests/participants/MatchFixture.h"

// Whole seeded matches in the real game scene, under both cutting rules: every zone on the board
// keeps a sound outline, a drawn mesh and a share between 0 and 100, and the ranking stays in
// order, while bots and the piloted human capture and cut each other.
class ZoneMatchTest : public MatchFixture, public ::testing::WithParamInterface<bool> {
protected:
    void CheckBoard(int frame) {
        ZoneManager* zm = Zones();
        ASSERT_TRUE(zm);
        std::set<int> ids;
        for (Zone* z : zm->GetZones()) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", zone " + std::to_string(z->OwnerID));
            EXPECT_TRUE(ids.insert(z->OwnerID).second);
            ASSERT_GE(z->zonePoints.size(), 3u);
            for (Vector2 p : z->zonePoints) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_TRUE(std::isfinite(z->GetMeshArea()));
            if (Player* p = z->Owner.get()) {
                EXPECT_GE(p->ZonePercent, 0.f);
                EXPECT_LE(p->ZonePercent, 100.f);
            }
        }
        std::vector<Player*> ranking = zm->GetSortedPlayerList();
        for (size_t i = 1; i < ranking.size(); ++i)
            EXPECT_GE(ranking[i - 1]->ZonePercent, ranking[i]->ZonePercent);
    }
};

TEST_P(ZoneMatchTest, ZonesStaySoundThroughAMatch) {
    const bool newRule = GetParam();
    LogCapture log;
    Random::InitState(newRule ? 31 : 37);
    RegisterGameScenes();
    Engine::LoadSceneNow("game");
    GameManager::instance->SetEnableNewCutAlgo(newRule);
    PathfindingSystem::Get().maxFrameTimeMs = 1e6f;
    Frames(30);
    pilot = Autopilot::Create(newRule ? 101u : 103u);
    GameManager::instance->Play(false);
    int captures = 0;
    size_t lastOutlines = 0;
    for (int frame = 0; frame < 1800; ++frame) {
        Frame();
        KeepHumanPlaying();
        size_t outlines = 0;
        for (Zone* z : Zones()->GetZones()) outlines += z->zonePoints.size();
        if (outlines != lastOutlines) ++captures;
        lastOutlines = outlines;
        if (frame % 60 == 0) CheckBoard(frame);
        if (HasFatalFailure()) return;
    }
    CheckBoard(1800);
    EXPECT_GT(captures, 20);  // the board did change hands
    EXPECT_EQ(log.CountContaining("unusable"), 0);
}

INSTANTIATE_TEST_SUITE_P(BothRules, ZoneMatchTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NewCutRule" : "OldCutRule"; });

// A picture of a match from a camera turned a little about x, as the board is meant to be seen:
// the zones' shadows show under them. Saved as board_match.png (TURF_TEST_PNG_DIR, else /tmp).
class ZoneMatchPicture : public MatchFixture {};

TEST_F(ZoneMatchPicture, MatchSeenThroughTheTiltedCamera) {
    ASSERT_TRUE(Platform::Init({true, 540, 960, "match picture"}));
    StartMatch(41, true);
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    Quaternion tilt = Quaternion::Euler(-25.f, 0.f, 0.f);
    cam->transform()->SetRotation(tilt);
    if (auto* follow = cam->gameObject()->GetComponent<FollowTarget>())
        follow->references.offset = -(tilt * Vector3{0.f, 0.f, 1.f}) * 50.f;
    // Until the human is out on the board with some ground of his own.
    for (int i = 0; i < 1800; ++i) {
        Frame();
        Player* human = Human();
        if (i > 240 && human && !human->IsDead() && human->ZonePercent > 0.8f) break;
    }
    const char* dir = std::getenv("TURF_TEST_PNG_DIR");
    EXPECT_TRUE(Platform::SavePng(std::string(dir ? dir : "/tmp") + "/board_match.png"));
    Platform::Shutdown();
    Screen::SetSize(540, 960);
}
