#include "scenes/skins/SkinCatalogue.h"

#include <functional>
#include <map>

#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"
#include "platform/resources/Resources.h"
#include "progression/AchievementManager.h"
#include "progression/ConsecutiveDays.h"
#include "progression/ExampleAchievement.h"
#include "progression/ExampleUnlocker.h"
#include "progression/InventoryManager.h"
#include "progression/KillXPlayer.h"
#include "progression/Kingslayer.h"
#include "progression/MapXpc.h"
#include "progression/Multikill.h"
#include "progression/PacificMapXpc.h"
#include "progression/PassiveDailyCheck.h"
#include "progression/Revive.h"
#include "progression/SkinPicture.h"
#include "progression/TimeOutsideZone.h"
#include "scenes/skins/SkinModels.h"
#include "services/LocalizationManager.h"

namespace {

template <class A>
Achievement* Add(SceneObject* o, AchievementKeys key) {
    A* a = o->AddComponent<A>();
    a->keysToUse = {key};
    return a;
}

using Factory = std::function<Achievement*(SceneObject*)>;

const std::map<std::string, Factory>& Factories() {
    static const std::map<std::string, Factory> f{
        {"ConsecutiveDays",
         [](SceneObject* o) { return Add<ConsecutiveDays>(o, AchievementKeys::ConsecutiveDays); }},
        {"KillXPlayer", [](SceneObject* o) { return Add<KillXPlayer>(o, AchievementKeys::Kill); }},
        {"Kingslayer", [](SceneObject* o) { return Add<Kingslayer>(o, AchievementKeys::Kingslayer); }},
        {"Multikill", [](SceneObject* o) { return Add<Multikill>(o, AchievementKeys::Multikill); }},
        {"Revive", [](SceneObject* o) { return Add<Revive>(o, AchievementKeys::Revive); }},
        {"TimeOutsideZone",
         [](SceneObject* o) { return Add<TimeOutsideZone>(o, AchievementKeys::SecondsOutsideZone); }},
        {"MapXpc", [](SceneObject* o) { return Add<MapXpc>(o, AchievementKeys::GameScore); }},
        {"PacificMapXpc",
         [](SceneObject* o) { return Add<PacificMapXpc>(o, AchievementKeys::PacificScore); }},
        {"ExampleAchievement",
         [](SceneObject* o) { return Add<ExampleAchievement>(o, AchievementKeys::Example); }},
    };
    return f;
}

}  // namespace

const SkinCatalogueData& SkinCatalogue::Data() {
    static const SkinCatalogueData data = [] {
        SkinCatalogueData d;
        auto text = Resources::LoadText("skins/catalogue");
        if (!text || !JsonUtility::FromJson(*text, d))
            Log::Error("SkinCatalogue: skins/catalogue cannot be read");
        return d;
    }();
    return data;
}

std::shared_ptr<SkinParameter> SkinCatalogue::LoadSkinParameter() {
    RegisterSkinModels();
    auto catalogue = std::make_shared<SkinParameter>();
    for (const auto& row : Data().skins)
        catalogue->skins.emplace_back(row.defaultSkin, row.unlocked, row.id, row.model,
                                      SkinPicture::Icon(row.model), row.crownOffset, row.price);
    return catalogue;
}

Template SkinCatalogue::AchievementTemplate(const SkinCatalogueData::AchievementRow& row) {
    auto it = Factories().find(row.className);
    if (it == Factories().end()) {
        Log::Error("SkinCatalogue: unknown achievement class " + row.className);
        return nullptr;
    }
    Factory make = it->second;
    return [make, row](Transform* parent) {
        SceneObject* o = Engine::CreateObject(row.className + std::to_string(row.objective), parent);
        Achievement* a = make(o);
        a->objective = row.objective;
        a->description = row.description;
        a->unlockableSkinId = row.skin;
        a->hasProgression = true;
        return o;
    };
}

std::vector<Template> SkinCatalogue::AchievementTemplates() {
    std::vector<Template> out;
    for (const auto& row : Data().achievements)
        if (Template t = AchievementTemplate(row)) out.push_back(std::move(t));
    return out;
}

void BuildProgression(SceneObject* managers) {
    RegisterSkinModels();
    if (!InventoryManager::instance) {
        Engine::Instantiate([](Transform*) {
            SceneObject* o = Engine::CreateObject("Inventory");
            auto* inventory = o->AddComponent<InventoryManager>();
            inventory->skinParameter = SkinCatalogue::LoadSkinParameter();
            inventory->Unlocker = o->AddComponent<ExampleUnlocker>();
            return o;
        });
    }
    Achievement::DescriptionSource = [](const std::string& key) {
        return LocalizationManager::GetInstance().GetValue(key).value_or(key);
    };
    Engine::Instantiate([managers](Transform*) {
        SceneObject* o = Engine::CreateObject("Achievements", managers ? managers->transform() : nullptr);
        o->AddComponent<AchievementManager>()->references.achievementPrefabs =
            SkinCatalogue::AchievementTemplates();
        o->AddComponent<PassiveDailyCheck>();
        return o;
    });
}
