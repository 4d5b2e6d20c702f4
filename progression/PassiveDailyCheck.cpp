/*
 * Measures the gap since the last saved visit and counts at most one return per check, however
 * long the gap. Each check then saves the present time, so gaps do not add up: checks at hours 0,
 * 20 and 40 count nothing, while hours 0 and 25 count one.
 */
#include "progression/PassiveDailyCheck.h"

#include "platform/log/Log.h"
#include "platform/scene/AppLifecycle.h"
#include "platform/storage/Settings.h"
#include "progression/AchievementManager.h"

void PassiveDailyCheck::Start() {
    StartCoroutine(WaitThenCheck());
}

Routine PassiveDailyCheck::WaitThenCheck() {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    CheckDailyReward();
}

void PassiveDailyCheck::OnEnable() {
    Ref<PassiveDailyCheck> self(this);
    _lifecycleListener = AppLifecycle::AddListener([self](AppEvent e) {
        PassiveDailyCheck* check = self.get();
        if (!check) return;
        if (e == AppEvent::FocusGained || e == AppEvent::Resume) check->CheckDailyReward();
        if (e == AppEvent::Quit) check->SetLastTimeAsNow();
    });
}

void PassiveDailyCheck::OnDisable() {
    if (_lifecycleListener) AppLifecycle::RemoveListener(_lifecycleListener);
    _lifecycleListener = 0;
}

void PassiveDailyCheck::CheckDailyReward() {
    // Without a saved visit, as on a first run, nothing is counted.
    if (Settings::HasKey(PLAYER_PREFS_LAST_CONNECTION) &&
        GetLastTime() + std::chrono::hours(24) < UtcDate::Now())
        if (AchievementManager* am = AchievementManager::instance.get())
            am->IncrementPersistentData(AchievementKeys::ConsecutiveDays, 1);
    // Saved only after the comparison, which would otherwise find no gap.
    SetLastTimeAsNow();
}

void PassiveDailyCheck::SetLastTimeAsNow() {
    Settings::SetString(PLAYER_PREFS_LAST_CONNECTION, UtcDate::Format(UtcDate::Now()));
}

UtcDate::TimePoint PassiveDailyCheck::GetLastTime() const {
    std::string text = Settings::GetString(PLAYER_PREFS_LAST_CONNECTION, UtcDate::Format(UtcDate::Now()));
    // Unreadable text gives a gap of about zero, and the running check then overwrites it.
    if (auto t = UtcDate::Parse(text)) return *t;
    Log::Warning("PassiveDailyCheck: unreadable last visit, counting from now: " + text);
    return UtcDate::Now();
}
