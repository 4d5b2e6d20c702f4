/*
 * Keeps the values that achievements are measured against and tells listeners when one is written.
 * Match events reach the handlers set up in Awake, which write through RecordBest or
 * SetTemporaryData; the write then calls TriggerEvent, and each listening Achievement checks
 * itself. Persistent values live in Settings and temporary ones in a map that GetData consults
 * first. The set and increment methods do nothing, event included, while achievements are switched
 * off.
 */
#include "progression/AchievementManager.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "core/MatchEvent.h"
#include "core/types/Maths.h"
#include "participants/Player.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "progression/Achievement.h"
#include "progression/SkinSwitches.h"

// These strings are the names under which values are stored and listeners registered, so altering
// one cuts existing saved values off from their key. A value outside the enum gives an empty name.
const char* AchievementKeyName(AchievementKeys key) {
    switch (key) {
        case AchievementKeys::AllTimeScore:
            return "AllTimeScore";
        case AchievementKeys::GameScore:
            return "GameScore";
        case AchievementKeys::ConsecutiveDays:
            return "ConsecutiveDays";
        case AchievementKeys::GamePlayed:
            return "GamePlayed";
        case AchievementKeys::PlayedSkins:
            return "PlayedSkins";
        case AchievementKeys::UnlockedSkins:
            return "UnlockedSkins";
        case AchievementKeys::Kill:
            return "Kill";
        case AchievementKeys::PacificScore:
            return "PacificScore";
        case AchievementKeys::Kingslayer:
            return "Kingslayer";
        case AchievementKeys::Revive:
            return "Revive";
        case AchievementKeys::SecondsOutsideZone:
            return "SecondsOutsideZone";
        case AchievementKeys::Multikill:
            return "Multikill";
        case AchievementKeys::Example:
            return "Example";
    }
    return "";
}

bool AchievementManager::Gated() {
    return SkinSwitches::AchievementsOn();
}

void AchievementManager::Awake() {
    // Set before the templates are built, because Achievement falls back on it in OnEnable and
    // reads its data through it.
    instance = this;
    using namespace MatchEvent;
    auto human = [](const Player* p) { return p && !p->IsIA; };
    // The handlers capture this, so their subscriptions are held in the member that OnDestroy
    // clears.
    auto& s = _subscriptions;
    s.push_back(MatchEvents::Subscribe<BackInZone>([this, human](const BackInZone& e) {
        if (human(e.who))
            RecordBest(AchievementKeys::SecondsOutsideZone, Maths::RoundToInt(e.secondsOutside));
    }));
    s.push_back(MatchEvents::Subscribe<PercentChanged>([this, human](const PercentChanged& e) {
        if (!human(e.who)) return;
        // Turns the fraction into whole points, rounding down: 0.1239 becomes 12.
        int score = Maths::FloorToInt(static_cast<double>(e.percent) * 100.0);
        RecordBest(AchievementKeys::GameScore, score);
        // Only counts while the player has no kills; after the first one, the best reached so far
        // stays as it was.
        if (e.kills <= 0) RecordBest(AchievementKeys::PacificScore, score);
    }));
    s.push_back(MatchEvents::Subscribe<KillCountChanged>([this, human](const KillCountChanged& e) {
        if (!human(e.who)) return;
        RecordBest(AchievementKeys::Kill, e.kills);
        // Kill and Multikill are separate bests: the first takes the event's kill total, the
        // second its serial count, and only once there is a kill.
        if (e.kills > 0) RecordBest(AchievementKeys::Multikill, e.serialKills);
    }));
    s.push_back(MatchEvents::Subscribe<Kill>([this](const Kill& e) {
        // A temporary flag, so it lasts until it is deleted or the temporary data is reset, and is
        // not saved to the settings.
        if (e.killer && e.killer->OwnerID == 1 && e.victimWasKing)
            SetTemporaryData(AchievementKeys::Kingslayer, 1);
    }));
    achievements.clear();
    for (const Template& t : references.achievementPrefabs) {
        SceneObject* o = Engine::Instantiate(t, transform());
        Achievement* a = o ? o->GetComponent<Achievement>() : nullptr;
        // A template that yields no Achievement is logged and skipped; the ones after it are still
        // built.
        if (!a) {
            Log::Error("AchievementManager: an achievement template builds no achievement");
            if (o) Engine::Destroy(o);
            continue;
        }
        // Compares ids straight after Instantiate, so it depends on Achievement::Awake having
        // filled them by then. Of two achievements with id "KillXPlayer10", the earlier template
        // wins and the later never enters the list.
        Achievement* same = nullptr;
        for (const Ref<Achievement>& other : achievements)
            if (other && other->achievementId == a->achievementId) same = other.get();
        if (same) {
            Log::Error("AchievementManager: " + a->achievementId + " (unlocks \"" + a->unlockableSkinId +
                       "\") has the class and objective of " + same->achievementId + " (unlocks \"" +
                       same->unlockableSkinId + "\"); they would share one record, the second is refused");
            o->SetActive(false);
            Engine::Destroy(o);
            continue;
        }
        achievements.emplace_back(a);
    }
}

// Skips references that have gone empty; when several achievements unlock the same skin, template
// order decides.
Achievement* AchievementManager::GetAchievementForSkin(const std::string& skinId) const {
    for (const Ref<Achievement>& a : achievements)
        if (a && a->unlockableSkinId == skinId) return a.get();
    return nullptr;
}

void AchievementManager::OnDestroy() {
    // Clears the instance only if it is still this one, so a manager that has since taken its
    // place stays registered.
    if (instance.get() == this) instance.reset();
    _subscriptions.clear();
}

int AchievementManager::GetData(AchievementKeys key) const {
    const char* name = AchievementKeyName(key);
    auto it = temporaryDataStore.find(name);
    // A temporary value hides the stored one even when lower: with 40 stored and 3 temporary, this
    // returns 3.
    return it != temporaryDataStore.end() ? it->second : Settings::GetInt(name, 0);
}

void AchievementManager::SetTemporaryData(AchievementKeys key, int newData) {
    if (!Gated()) return;
    temporaryDataStore[AchievementKeyName(key)] = newData;
    TriggerEvent(AchievementKeyName(key));
}

void AchievementManager::IncrementTemporaryData(AchievementKeys key, int increment) {
    if (!Gated()) return;
    // A missing entry is created as 0, so counting starts from 0 and not from the stored value:
    // with 5 stored and nothing temporary, adding 2 gives 2.
    int& value = temporaryDataStore[AchievementKeyName(key)];
    value = Maths::AddSaturated(value, increment);
    TriggerEvent(AchievementKeyName(key));
}

// Neither gated nor announced: listeners hear nothing, and GetData goes back to the stored value.
void AchievementManager::DeleteTemporaryData(AchievementKeys key) {
    temporaryDataStore.erase(AchievementKeyName(key));
}

void AchievementManager::SetPersistentData(AchievementKeys key, int newData, bool best) {
    if (!Gated()) return;
    const char* name = AchievementKeyName(key);
    // With best, a stored 12 outlives a new 9; without it, any value overwrites, lower ones
    // included.
    if (!best || newData > Settings::GetInt(name, 0)) Settings::SetInt(name, newData);
    TriggerEvent(name);
}

void AchievementManager::IncrementPersistentData(AchievementKeys key, int increment) {
    if (!Gated()) return;
    const char* name = AchievementKeyName(key);
    Settings::SetInt(name, Maths::AddSaturated(Settings::GetInt(name, 0), increment));
    TriggerEvent(name);
}

void AchievementManager::DeletePersistentData(AchievementKeys key) {
    Settings::DeleteKey(AchievementKeyName(key));
}

void AchievementManager::StartListening(const std::string& name, const Listener& listener) {
    if (listener) eventDictionary[name].push_back(listener);
}

void AchievementManager::StopListening(const std::string& name, const Listener& listener) {
    auto it = eventDictionary.find(name);
    if (it == eventDictionary.end()) return;
    auto& v = it->second;
    // Removes every entry holding this handle, so one call undoes repeated registrations under the
    // name.
    v.erase(std::remove(v.begin(), v.end(), listener), v.end());
}

void AchievementManager::TriggerEvent(const std::string& name) {
    auto it = eventDictionary.find(name);
    if (it == eventDictionary.end()) return;
    auto listeners = it->second;  // a listener may stop listening while it runs
    // Going through the copy means a listener removed during the pass can still be called, and one
    // added during it waits for the next trigger.
    for (auto& l : listeners)
        if (l && *l) (*l)();
}
