#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "arena/MapLibrary.h"
#include "arena/MapsManager.h"
#include "arena/Playground.h"
#include "core/FollowTarget.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Platform.h"
#include "platform/tween/Tweens.h"
#include "territory/Zone.h"
#include "tests/participants/MatchFixture.h"

namespace {
constexpr int kAuthoredMaps = 12;
}

TEST(MapLibrary, EveryAuthoredMapIsPlayedBelow) {
    EXPECT_EQ(MapLibrary::Load().size(), size_t(kAuthoredMaps));
}

// Two game minutes on each map with the pilot and a full board of bots: nobody gets stuck, the
// board fills up to the map's count, and no outline ever goes non-finite.
class MapsPlay : public MatchFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MapsPlay, TwoMinutesWithoutAStuckParticipant) {
    const int index = GetParam();
    StartMatch(1000u + uint64_t(index), false, 10, [](GameManager* gm) { gm->SetEnableMaps(true); });
    ASSERT_TRUE(MapsManager::Instance);
    MapsManager::Instance->SetCurrentLevel(index);
    MapDatas* map = MapsManager::Instance->GetCurrentLevel();
    ASSERT_NE(map, nullptr);
    SCOPED_TRACE(map->m_Name);
    ASSERT_EQ(Playground::Instance->zonePoints.size(), map->m_Points.size())
        << "the map's board was not built";
    pilot = Autopilot::Create(uint64_t(index) * 7919u + 1u);
    GameManager::instance->PlayInMap();

    struct Track {
        Vector3 at;
        float still = 0.f;
    };
    std::map<Player*, Track> tracks;
    float worstStill = 0.f;
    int fullFrames = 0;
    const int frames = 120 * 60;
    for (int f = 0; f < frames; ++f) {
        Frame();
        Player* human = Human();
        if (human && human->IsDead() && !human->IsKilled() && human->ExtralifeUsed)
            GameManager::instance->ShowRewardedVideo();
        else if (!human && f % 60 == 0)
            GameManager::instance->PlayInMap();
        std::map<Player*, Track> next;
        for (Player* p : Zones()->GetPlayers()) {
            if (!p || p->IsDead()) continue;
            Vector3 at = p->transform()->position();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "participant " << p->OwnerID;
            Track t{at, 0.f};
            if (auto it = tracks.find(p); it != tracks.end() && (it->second.at - at).sqrMagnitude() < 1e-4f)
                t.still = it->second.still + kStep;
            worstStill = std::max(worstStill, t.still);
            next[p] = t;
        }
        tracks = std::move(next);
        // Bots top the board up to one short of the map's count once anyone has died.
        if (Zones()->GetNbPlayers() >= map->m_PlayerCount - 1) ++fullFrames;
        if (f % 30 != 0) continue;
        for (Zone* z : Zones()->GetZones()) {
            for (Vector2 v : z->zonePoints) {
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "zone " << z->OwnerID;
            }
        }
    }
    EXPECT_LT(worstStill, 5.f) << "a participant stood still that long (s)";
    // Deaths leave gaps for a frame or two; a board that cannot be filled stays short for good.
    EXPECT_GT(fullFrames, frames / 2) << "spawning could not fill the map";
}

INSTANTIATE_TEST_SUITE_P(Authored, MapsPlay, ::testing::Range(0, kAuthoredMaps));

// A picture of every map's board after a few seconds of bots, the whole map in view: saved as
// map_board_NN.png (TURF_TEST_PNG_DIR, else /tmp) for a look at how each one plays.
class MapBoardPictures : public MatchFixture {};

TEST_F(MapBoardPictures, EveryBoardInFull) {
    ASSERT_TRUE(Platform::Init({true, 540, 960, "map boards"}));
    // Only the saved frames are drawn.
    RenderBackend* backend = RenderBackend::Active();
    RenderBackend::SetActive(nullptr);
    const char* dir = std::getenv("TURF_TEST_PNG_DIR");
    for (int index = 0; index < kAuthoredMaps; ++index) {
        StartMatch(77u + uint64_t(index), false, 10, [](GameManager* gm) { gm->SetEnableMaps(true); });
        MapsManager::Instance->SetCurrentLevel(index);
        MapDatas* map = MapsManager::Instance->GetCurrentLevel();
        ASSERT_NE(map, nullptr);
        GameManager::instance->PlayInMap();
        Frames(600);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        // Hold the camera still: nothing follows the human or zooms for this frame.
        if (auto* follow = cam->gameObject()->GetComponent<FollowTarget>()) follow->SetEnabled(false);
        GameManager::instance->SetEnabled(false);
        Tweens::KillAll();
        RenderBackend::SetActive(backend);
        cam->transform()->SetPosition({0.f, 0.f, cam->transform()->position().z});
        cam->orthographicSize = map->m_ScreenSize / cam->aspect();
        // The backdrop rides on the camera and is sized for the match's zoom (4.5 at size 20):
        // zoomed out this far, an unscaled one shows as a pale rectangle behind the board.
        if (Transform* backdrop = GameManager::instance->Background.get()) {
            float s = cam->orthographicSize * 4.5f / 20.f;
            backdrop->SetLocalScale({s, s, s});
        }
        Frame();
        char name[64];
        std::snprintf(name, sizeof name, "/map_board_%02d.png", index);
        EXPECT_TRUE(Platform::SavePng(std::string(dir ? dir : "/tmp") + name)) << map->m_Name;
        RenderBackend::SetActive(nullptr);
        Engine::Reset();
    }
    RenderBackend::SetActive(backend);
    Platform::Shutdown();
    Screen::SetSize(540, 960);
}
