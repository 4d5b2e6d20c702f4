#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"

// Base of every achievement: an objective over one of the data store's keys, its progress and
// description, and a validation that happens once per record and unlocks a skin. The id is the
// class name followed by the objective ("KillXPlayer10"); the validation record is the id followed
// by "_v", holding the UTC date of validation.
class Achievement : public Component {
public:
    static inline const std::string KEY_ACHIEVEMENT_VALIDATED = "{0}_v";

    // Computed on creation.
    std::string achievementId;
    // Editor values.
    std::string unlockableSkinId;
    // Dictionary key or plain text; "{X}" stands for the objective.
    std::string description;
    int objective = 0;
    bool hasProgression = false;
    std::vector<AchievementKeys> keysToUse;
    // Names of keysToUse, filled on creation.
    std::vector<std::string> keysString;

    // Turns a description key into the player's language (the dictionary); unset or unknown
    // keys are shown as they stand.
    static inline std::function<std::string(const std::string&)> DescriptionSource;

    // The class name the id starts with.
    virtual std::string ClassName() const { return "Achievement"; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual int GetCurrentState() const;
    virtual int GetRealCurrentState() const { return 1; }
    virtual std::string GetStringCurrentState() const;
    virtual int GetObjective() const { return objective; }
    virtual std::string GetDescription() const;
    virtual bool IsValid() const;
    // Progress from 0 up; an objective of 0 counts as reached.
    virtual float GetPercent() const;
    virtual void OnValidation();

    bool IsValidated() const;
    void Validate();
    void CheckValidation();

    // The record's settings key: achievementId + "_v".
    std::string ValidationKey() const;
    // The objective as the descriptions write it: thousands after a space, " 50", "1 000".
    static std::string FormatObjective(int value);

protected:
    static int Data(AchievementKeys key);

private:
    AchievementManager::Listener _listener;
    Ref<AchievementManager> _manager;
};
