#pragma once
// Small helpers shared by the files that make up Player (movement, zone exit, death, growth).
#include "core/FollowTarget.h"
#include "core/types/Vector3.h"
#include "match/GameManager.h"
#include "platform/scene/Scene.h"
#include "progression/AchievementManager.h"

namespace PlayerSupport {

inline constexpr float kTrailZ = 0.5f;
inline constexpr float kTrailStretch = 0.5f;
inline constexpr float kDeadBeyondZ = 50.f;
inline const Vector3 kRefreshBox{0.5f, 0.5f, 0.5f};

inline GameManager* GM() {
    return GameManager::instance.get();
}

inline bool Switch(bool (GameManager::*flag)() const) {
    GameManager* gm = GM();
    return gm && (gm->*flag)();
}

inline bool LevelsOn() {
    return Switch(&GameManager::EnableLevelKill) || Switch(&GameManager::EnableLevelZone);
}

inline void RecordBest(AchievementKeys key, int value) {
    if (auto* am = AchievementManager::instance.get()) am->SetPersistentData(key, value, true);
}

inline FollowTarget* FollowOf(SceneObject* o) {
    return o ? o->GetComponent<FollowTarget>() : nullptr;
}

}  // namespace PlayerSupport
