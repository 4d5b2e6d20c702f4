/*
 * Adds one to the example achievement's persistent count on request, or just logs when no
 * AchievementManager exists.
 */
#include "devtools/DemoManager.h"

#include "platform/log/Log.h"
#include "progression/AchievementManager.h"

void DemoManager::TriggerAchievement() {
    Log::Info("Trigger Achievement");
    if (AchievementManager* am = AchievementManager::instance.get())
        am->IncrementPersistentData(AchievementKeys::Example, 1);
}
