#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "progression/SkinParameter.h"

// The skin catalogue and its achievements as authored in "skins/catalogue" (assets): each skin's
// id, model template, price, crown offset and whether it is owned from the start; each
// achievement's class, objective, dictionary description and the skin it unlocks.
struct SkinCatalogueData {
    struct SkinRow {
        std::string id;
        std::string model;
        bool defaultSkin = false;
        bool unlocked = false;
        float crownOffset = 0.f;
        int price = 0;
        template <class A>
        void Visit(A& a) {
            a.Field("id", id);
            a.Field("model", model);
            a.Field("defaultSkin", defaultSkin);
            a.Field("unlocked", unlocked);
            a.Field("crownOffset", crownOffset);
            a.Field("price", price);
        }
    };
    struct AchievementRow {
        std::string className;
        int objective = 0;
        std::string description;
        std::string skin;
        template <class A>
        void Visit(A& a) {
            a.Field("class", className);
            a.Field("objective", objective);
            a.Field("description", description);
            a.Field("skin", skin);
        }
    };
    std::vector<SkinRow> skins;
    std::vector<AchievementRow> achievements;
    template <class A>
    void Visit(A& a) {
        a.Field("skins", skins);
        a.Field("achievements", achievements);
    }
};

class SkinCatalogue {
public:
    // The authored data (read once); empty lists, with an error, when it cannot be read.
    static const SkinCatalogueData& Data();
    // Reads catalogue text. A row the game cannot use is left out with a warning naming it: a
    // skin without an id or model, or with an id taken by an earlier row; an achievement of an
    // unknown class or with an objective out of range. A negative price reads as free, a crown
    // offset that is not a small finite number as none. Nothing (and an error) when the text is
    // not a catalogue at all.
    static std::optional<SkinCatalogueData> Parse(const std::string& text);
    // Objectives count kills, seconds, days or whole percent (at most 100).
    static constexpr int kMaxObjective = 1'000'000;
    static constexpr float kMaxCrownOffset = 10.f;
    // The catalogue asset, icons rendered from the models.
    static std::shared_ptr<SkinParameter> LoadSkinParameter();
    // One achievement template per row; a row naming an unknown class is left out with an error.
    static std::vector<Template> AchievementTemplates();
    // A template for one achievement row.
    static Template AchievementTemplate(const SkinCatalogueData::AchievementRow& row);
};

// The skins and achievements of the game scene: the model templates, the inventory (kept across
// scene loads), the achievement manager with the authored achievements, the daily check, and the
// dictionary behind the descriptions. Idempotent for the inventory.
void BuildProgression(SceneObject* managers);
