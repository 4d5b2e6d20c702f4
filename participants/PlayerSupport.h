#pragma once
// Small helpers shared by the files that make up Player (movement, zone exit, death, growth).
#include "core/FollowTarget.h"
#include "core/GameSettings.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

namespace PlayerSupport {

inline constexpr float kTrailZ = 0.5f;
inline constexpr float kTrailStretch = 0.5f;
inline constexpr float kDeadBeyondZ = 50.f;
inline const Vector3 kRefreshBox{0.5f, 0.5f, 0.5f};

// The match's settings record; null while there is no match lifecycle.
inline const GameSettings* GS() {
    return GameSettings::Current();
}

inline bool Switch(bool (GameSettings::*flag)() const) {
    return GameSettings::On(flag);
}

inline bool LevelsOn() {
    return Switch(&GameSettings::EnableLevelKill) || Switch(&GameSettings::EnableLevelZone);
}

inline bool VibrationsOn() {
    const GameSettings* s = GS();
    return s && s->Vibrations();
}

inline FollowTarget* FollowOf(SceneObject* o) {
    return o ? o->GetComponent<FollowTarget>() : nullptr;
}

}  // namespace PlayerSupport
