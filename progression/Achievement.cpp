/*
 * Watches stored values for one goal and unlocks a skin when it is reached. Awake builds the id,
 * key names and listener that OnEnable then registers, so it has to run first. A write to one of
 * the keys calls CheckValidation, which leads through Validate to the settings record and then to
 * OnValidation. That record decides from then on whether the achievement counts as validated.
 */
#include "progression/Achievement.h"

#include <cstdlib>

#include "platform/storage/Settings.h"
#include "progression/InventoryManager.h"
#include "progression/SkinSwitches.h"
#include "progression/UtcDate.h"

void Achievement::Awake() {
    // The id is fixed here, so the objective must be set beforehand; a later change would not move
    // the record to another key.
    achievementId = ClassName() + std::to_string(objective);
    keysString.clear();
    for (AchievementKeys k : keysToUse) keysString.emplace_back(AchievementKeyName(k));
    // The listener goes through a Ref instead of a raw this, so a call arriving once the Ref is
    // empty does nothing.
    Ref<Achievement> self(this);
    _listener = std::make_shared<std::function<void()>>([self] {
        if (Achievement* a = self.get()) a->CheckValidation();
    });
}

void Achievement::OnEnable() {
    AchievementManager* am = GetComponentInParent<AchievementManager>();
    if (!am) am = AchievementManager::instance.get();
    // Remembers which manager got the listeners, so OnDisable removes them from that one even if
    // the instance has changed since.
    _manager = am;
    if (!am) return;
    for (const std::string& k : keysString) am->StartListening(k, _listener);
}

void Achievement::OnDisable() {
    if (AchievementManager* am = _manager.get())
        for (const std::string& k : keysString) am->StopListening(k, _listener);
}

int Achievement::Data(AchievementKeys key) {
    AchievementManager* am = AchievementManager::instance.get();
    return am ? am->GetData(key) : Settings::GetInt(AchievementKeyName(key), 0);
}

int Achievement::GetCurrentState() const {
    // Once validated, the state stays at the objective: with a goal of 10 and a counter back at 3,
    // it still reports 10.
    return IsValidated() ? GetObjective() : GetRealCurrentState();
}

std::string Achievement::GetStringCurrentState() const {
    return std::to_string(GetCurrentState());
}

std::string Achievement::FormatObjective(int value) {
    // Widened before abs because the magnitude of the lowest int does not fit in an int. 12345
    // splits into "12" and "345", giving "12 345".
    std::string digits = value == 0 ? std::string() : std::to_string(std::abs(static_cast<long long>(value)));
    std::string low = digits.size() > 3 ? digits.substr(digits.size() - 3) : digits;
    std::string high = digits.size() > 3 ? digits.substr(0, digits.size() - 3) : std::string();
    return (value < 0 ? "-" : "") + high + " " + low;
}

std::string Achievement::GetDescription() const {
    std::string text = description;
    if (DescriptionSource) text = DescriptionSource(description);
    const std::string token = "{X}";
    std::string value = FormatObjective(GetObjective());
    // The search resumes after the inserted value, so each pass moves forward and replaced text is
    // not scanned again.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

bool Achievement::IsValid() const {
    return GetCurrentState() >= GetObjective();
}

float Achievement::GetPercent() const {
    int goal = GetObjective();
    // Also keeps the division below away from zero; 250 out of 1000 gives 0.25.
    if (goal <= 0) return 1.f;
    return static_cast<float>(GetCurrentState()) / static_cast<float>(goal);
}

std::string Achievement::ValidationKey() const {
    std::string key = KEY_ACHIEVEMENT_VALIDATED;
    return key.replace(key.find("{0}"), 3, achievementId);
}

bool Achievement::IsValidated() const {
    return Settings::HasKey(ValidationKey());
}

void Achievement::Validate() {
    if (IsValidated()) return;
    // The record first: whatever the unlock does, this achievement validates once.
    Settings::SetString(ValidationKey(), UtcDate::Format(UtcDate::Now()));
    OnValidation();
}

void Achievement::CheckValidation() {
    // IsValid stays true after validation, since the state then equals the objective, so the
    // record must be tested too. The switch is tested here, not in Validate.
    if (SkinSwitches::AchievementsOn() && IsValid() && !IsValidated()) Validate();
}

void Achievement::OnValidation() {
    if (InventoryManager* inventory = InventoryManager::instance.get())
        inventory->UnlockSkin(unlockableSkinId);
}
