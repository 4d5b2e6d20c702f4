#pragma once
#include <string>

#include "platform/scene/Scene.h"
#include "progression/UtcDate.h"

// Counts the returning days: each return to the game more than 24 hours after the previous
// visit adds one to ConsecutiveDays. Checks two frames after it starts, whenever the game regains
// focus or resumes, and records the time of the visit when the game quits.
class PassiveDailyCheck : public Component {
public:
    static inline const std::string PLAYER_PREFS_LAST_CONNECTION = "LastConnection";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void CheckDailyReward();
    void SetLastTimeAsNow();
    // The stored visit; now when there is none or it cannot be read.
    UtcDate::TimePoint GetLastTime() const;

private:
    Routine WaitThenCheck();
    int _lifecycleListener = 0;
};
