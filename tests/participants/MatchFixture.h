#pragma once
#include <functional>
#include <string>
#include <vector>

#include "devtools/Autopilot.h"
#include "devtools/MatchReport.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/Physics2D.h"
#include "scenes/game/GameScene.h"
#include "tests/support/EngineFixture.h"

// The real game scene, played headless: bots fill the board behind the home screen, and a match
// with the human starts on Play, steered by the pilot.
class MatchFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        JobSystem::SetDeterministic(true);
        Log::SetConsoleLevel(LogLevel::Error);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        JobSystem::SetDeterministic(false);
        Log::SetConsoleLevel(LogLevel::Info);
    }
    // Loads the game scene with the board seeded; with a human the match starts after `warmup`
    // frames of bots only.
    void StartMatch(uint64_t seed, bool withHuman, int warmup = 30,
                    std::function<void(GameManager*)> switches = {}) {
        Random::InitState(seed);
        RegisterGameScenes();
        Engine::LoadSceneNow("game");
        if (switches) switches(GameManager::instance.get());
        // Path searches finish within their frame, so their timing never depends on the clock.
        PathfindingSystem::Get().maxFrameTimeMs = 1e6f;
        report = MatchReport::Create(5);
        Frames(warmup);
        if (withHuman) {
            pilot = Autopilot::Create(seed * 7919u + 1u);
            GameManager::instance->Play(false);
        }
    }
    // Keeps the human on the board for long runs: revives him after a first death, starts a
    // new match after a final one.
    void KeepHumanPlaying() {
        Player* human = Human();
        if (human && human->IsDead() && !human->IsKilled() && human->ExtralifeUsed)
            GameManager::instance->ShowRewardedVideo();
        else if (!human)
            GameManager::instance->Play(false);
    }
    ZoneManager* Zones() const { return ZoneManager::instance.get(); }
    Player* Human() const { return Zones() ? Zones()->GetPlayerByID(1) : nullptr; }

    MatchReport* report = nullptr;
    Autopilot* pilot = nullptr;
};
