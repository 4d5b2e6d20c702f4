#pragma once
// A seeded match of the real game scene, shared by the match and render benchmarks: 13 bots and
// the human on the scripted pilot, played for a minute so the board is busy and the zones have
// grown.
#include <cstdint>
#include <functional>

#include "core/types/Random.h"
#include "devtools/Autopilot.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "scenes/game/GameScene.h"

namespace bench {

constexpr float kFrameStep = 1.f / 60.f;

// `beforeScene` runs on the fresh world before the game scene loads, `afterPlay` once Play was
// pressed and before the minute of play.
inline void StartMatch(uint64_t seed, bool inlineJobs, const std::function<void()>& beforeScene = {},
                       const std::function<void()>& afterPlay = {}, int playFrames = 3600) {
    Engine::Reset();
    Settings::UseMemory();
    Log::SetConsoleLevel(LogLevel::Error);
    JobSystem::SetDeterministic(inlineJobs);
    Random::InitState(seed);
    if (beforeScene) beforeScene();
    RegisterGameScenes();
    Engine::LoadSceneNow("game");
    PathfindingSystem::Get().maxFrameTimeMs = 1e6f;
    Engine::StepFrames(30, kFrameStep);
    Autopilot::Create(seed * 7919u + 1u);
    GameManager::instance->Play(false);
    if (afterPlay) afterPlay();
    Engine::StepFrames(playFrames, kFrameStep);
}

// The human's match ends with his death; keep him on the board so every run measures 14.
inline void KeepHumanPlaying() {
    ZoneManager* zm = ZoneManager::instance.get();
    Player* human = zm ? zm->GetPlayerByID(1) : nullptr;
    if (!human && GameManager::instance) GameManager::instance->Play(false);
}

}  // namespace bench
