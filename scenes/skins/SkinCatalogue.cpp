/*
 * Turns the authored skin catalogue text into checked rows, and those rows into the skin list and
 * achievement templates the game runs on. Parse filters the text, Data caches the result for the
 * life of the program, and LoadSkinParameter and AchievementTemplates both read from that cache.
 * One table of factories decides which achievement classes exist, both when rows are checked and
 * when objects are built. BuildProgression ties it together: models first, then the inventory, the
 * description source and the achievements.
 */
#include "scenes/skins/SkinCatalogue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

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

// Each factory entry binds one component class to the single key it listens to, and hands it back
// as the base type so the caller can fill in the shared fields.
template <class A>
Achievement* Add(SceneObject* o, AchievementKeys key) {
    A* a = o->AddComponent<A>();
    a->keysToUse = {key};
    return a;
}

using Factory = std::function<Achievement*(SceneObject*)>;

// Built on the first call and shared after that. A class name that is not a key here is dropped by
// Parse, so a new achievement class needs an entry before the catalogue can use it.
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

bool IsPercentClass(const std::string& className) {
    return className == "MapXpc" || className == "PacificMapXpc";
}

// Ids and model names are keys of the settings store and of the templates: short printable text.
bool IsName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    // The space (32) is refused too. Bytes above 126 fail whether char is signed or not: they are
    // either negative or too large.
    return std::all_of(s.begin(), s.end(), [](char c) { return c > 32 && c < 127; });
}

// Makes unchecked text fit for a log line: at most 40 characters, with anything unprintable shown
// as a question mark. A 50-character id gives its first 40 and three dots.
std::string Shown(const std::string& s) {
    std::string out;
    for (char c : s.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    return "\"" + out + (s.size() > 40 ? "...\"" : "\"");
}

}  // namespace

std::optional<SkinCatalogueData> SkinCatalogue::Parse(const std::string& text) {
    SkinCatalogueData read;
    if (!JsonUtility::FromJson(text, read)) return std::nullopt;
    SkinCatalogueData d;
    std::set<std::string> ids;
    for (SkinCatalogueData::SkinRow& row : read.skins) {
        if (!IsName(row.id) || !IsName(row.model)) {
            Log::Warning("SkinCatalogue: left out a skin without a usable id or model: " + Shown(row.id));
            continue;
        }
        // Reached only by rows with a usable id, so a rejected row never reserves one. The first
        // row with an id wins, and the set also serves the achievement check below.
        if (!ids.insert(row.id).second) {
            Log::Warning("SkinCatalogue: left out a second skin with the id " + Shown(row.id));
            continue;
        }
        if (row.price < 0) {
            Log::Warning("SkinCatalogue: the skin " + row.id + " had a negative price; it is free");
            row.price = 0;
        }
        // The finite test is needed as well as the range: a NaN compares false with everything and
        // would pass the second test.
        if (!std::isfinite(row.crownOffset) || std::fabs(row.crownOffset) > kMaxCrownOffset) {
            Log::Warning("SkinCatalogue: the skin " + row.id + " had an unusable crown offset; it has none");
            row.crownOffset = 0.f;
        }
        d.skins.push_back(std::move(row));
    }
    for (SkinCatalogueData::AchievementRow& row : read.achievements) {
        // The limit depends on the class: an objective of 101 is refused for MapXpc but accepted
        // for KillXPlayer.
        const int most = IsPercentClass(row.className) ? 100 : kMaxObjective;
        // Once this check has passed, the class name is one of the table's own keys, so the later
        // messages can print it without Shown.
        if (Factories().find(row.className) == Factories().end()) {
            Log::Warning("SkinCatalogue: left out an achievement of the unknown class " +
                         Shown(row.className));
            continue;
        }
        if (row.objective < 0 || row.objective > most) {
            Log::Warning("SkinCatalogue: left out " + row.className + " with the objective " +
                         std::to_string(row.objective) + " (0 to " + std::to_string(most) + ")");
            continue;
        }
        // Only a warning: the achievement is kept. An empty skin means it unlocks none. The skins
        // must all be read before this loop, or valid ids would be reported as missing.
        if (!row.skin.empty() && !ids.count(row.skin))
            Log::Warning("SkinCatalogue: " + row.className + std::to_string(row.objective) +
                         " unlocks the skin " + Shown(row.skin) + ", which the catalogue does not have");
        d.achievements.push_back(std::move(row));
    }
    return d;
}

const SkinCatalogueData& SkinCatalogue::Data() {
    // The initialiser runs once, so a failed read is remembered as empty lists and is not tried
    // again.
    static const SkinCatalogueData data = [] {
        auto text = Resources::LoadText("skins/catalogue");
        std::optional<SkinCatalogueData> d = text ? Parse(*text) : std::nullopt;
        if (!d) {
            Log::Error("SkinCatalogue: skins/catalogue cannot be read");
            return SkinCatalogueData{};
        }
        return *std::move(d);
    }();
    return data;
}

std::shared_ptr<SkinParameter> SkinCatalogue::LoadSkinParameter() {
    // Must come before the GetTemplate checks below, which look up the models by name.
    RegisterSkinModels();
    auto catalogue = std::make_shared<SkinParameter>();
    for (const auto& row : Data().skins) {
        if (!Engine::GetTemplate(row.model)) {
            Log::Warning("SkinCatalogue: left out the skin " + row.id + ": no model named " +
                         Shown(row.model));
            continue;
        }
        catalogue->skins.emplace_back(row.defaultSkin, row.unlocked, row.id, row.model,
                                      SkinPicture::Icon(row.model), row.crownOffset, row.price);
    }
    return catalogue;
}

Template SkinCatalogue::AchievementTemplate(const SkinCatalogueData::AchievementRow& row) {
    auto it = Factories().find(row.className);
    if (it == Factories().end()) {
        Log::Error("SkinCatalogue: unknown achievement class " + row.className);
        return nullptr;
    }
    // The factory and the row are captured by value, so the template can outlive the row it was
    // made from.
    Factory make = it->second;
    return [make, row](Transform* parent) {
        // An objective of 50 for KillXPlayer names the object KillXPlayer50.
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
    // An inventory that already exists is kept as it is, and the catalogue is not loaded into it
    // again.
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
        // A key the dictionary lacks is shown as it stands.
        return LocalizationManager::GetInstance().GetValue(key).value_or(key);
    };
    Engine::Instantiate([managers](Transform*) {
        // Unlike the inventory, this object is made anew on every call; without managers it has no
        // parent.
        SceneObject* o = Engine::CreateObject("Achievements", managers ? managers->transform() : nullptr);
        o->AddComponent<AchievementManager>()->references.achievementPrefabs =
            SkinCatalogue::AchievementTemplates();
        o->AddComponent<PassiveDailyCheck>();
        return o;
    });
}
