/*
 * Loads the dictionary, chooses the current language and looks texts up in it. GetInstance builds
 * the instance on first use: it fills both maps through Load, then takes the language from
 * runLanguage or else from the settings, writing a first choice there if none is stored. setLang
 * changes the language and the stored value together; labels follow because they look their text
 * up again each frame.
 */
#include "services/LocalizationManager.h"

#include <memory>
#include <vector>

#include "core/Phrases.h"
#include "core/StoredData.h"
#include "core/SystemLocale.h"
#include "platform/android/AndroidPlayer.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Settings.h"
#include "services/Constant.h"

namespace {

// The world's instance: Engine::Reset forgets it with the world.
struct LocalizationSlot {
    std::unique_ptr<LocalizationManager> instance;
};
std::unique_ptr<LocalizationManager>& Slot() {
    return Engine::Service<LocalizationSlot>().instance;
}

// The pieces are views into s and are valid only as long as its characters. Each separator adds a
// piece, empty ones included: "a==b" split at '=' gives "a", an empty piece and "b".
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// The language of a first start.
std::string FirstLanguage() {
    if (AndroidPlayer::IsRunningOnAndroid())
        return Constant::getChannel() == "overseas" ? LocalizationManager::english
                                                    : LocalizationManager::chinese;
    return SystemLocale::Language();
}

// On a desktop the phrase table speaks the game's language too, so a screen never mixes two.
void FollowWithPhrases(const std::string& lan) {
    if (!AndroidPlayer::IsRunningOnAndroid())
        Phrases::SetCurrentLanguage(lan == LocalizationManager::chinese ? "Chinese" : "English");
}

}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
    auto& slot = Slot();
    if (slot) return *slot;
    // The constructor is private, so std::make_unique could not call it.
    slot.reset(new LocalizationManager());
    LocalizationManager& m = *slot;
    if (auto text = Resources::LoadText("My/lang"))
        m.Load(*text);
    else
        Log::Error("Localization: the dictionary My/lang is missing; texts stay empty");
    if (!runLanguage.empty()) {
        m.language = runLanguage;
    } else {
        if (!Settings::HasKey(StoredData::lang)) Settings::SetString(StoredData::lang, FirstLanguage());
        m.language = Settings::GetString(StoredData::lang);
    }
    FollowWithPhrases(m.language);
    return m;
}

void LocalizationManager::ResetInstance() {
    Slot().reset();
}

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    Settings::SetString(StoredData::lang, lan);
    FollowWithPhrases(lan);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    // Load adds a key to both maps or to neither, so whether a key is found does not depend on the
    // language.
    const auto& dic = language == chinese ? dic1 : dic2;
    auto it = dic.find(key);
    if (it == dic.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::LabelText(const std::string& key) {
    if (auto value = GetValue(key)) return *value;
    // insert reports true only for a new key; without this, a label that asks every frame would
    // also log every frame.
    if (_missingReported.insert(key).second)
        Log::Warning("Localization: the dictionary has no text for " + key.substr(0, 80) +
                     "; its label stays empty");
    return {};
}

int LocalizationManager::Load(std::string_view text) {
    // A UTF-8 byte order mark would otherwise become part of the first key, and lookups of that
    // key would miss.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int added = 0;
    int lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;  // the line after a final line feed
        // A text that itself contains '=' makes more than three fields and its line is rejected,
        // while "key==text" passes with an empty Chinese text.
        auto fields = Split(line, '=');
        if (fields.size() != 3 || fields[0].empty()) {
            Log::Warning("Localization: skipped line " + std::to_string(lineNumber) +
                         " of the dictionary (needs key=chinese=english): " + std::string(line));
            continue;
        }
        std::string key(fields[0]);
        if (dic1.contains(key)) {
            Log::Warning("Localization: key defined twice, the first texts are kept: " + key);
            continue;
        }
        // The key is copied here and moved on the next line; in the other order this map would get
        // a moved-from key.
        dic1.emplace(key, std::string(fields[1]));
        dic2.emplace(std::move(key), std::string(fields[2]));
        ++added;
    }
    return added;
}
