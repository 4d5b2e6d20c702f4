/*
 * Keeps the human's name in the settings store and draws bot names from two text lists. Names are
 * cleaned when read, not when written: SetPlayerName stores the text as given, and GetPlayerName
 * and NamesOf pass it through Bounded. The lists are loaded and parsed on first use and then kept
 * in function statics, so references to them stay valid while the game runs.
 */
#include "participants/NameManager.h"

#include "core/Phrases.h"
#include "core/StoredData.h"
#include "core/types/Random.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Utf8.h"

namespace {

// The lists are data: a missing file is an install fault, so say so and keep the game going.
std::string LoadList(const std::string& name) {
    std::optional<std::string> text = Resources::LoadText(name);
    if (!text || text->empty()) {
        Log::Error("NameManager: name list missing from the assets: " + name);
        // This is itself a valid list of one entry, so the parsing goes on as usual.
        return "Player";
    }
    // Split breaks only at commas, so a final line break would otherwise belong to the last name.
    std::string s = std::move(*text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

const std::string& NameManager::LIST_NAME() {
    static const std::string list = LoadList("names/LIST_NAME");
    return list;
}

const std::string& NameManager::LIST_NAME_CHINESE() {
    static const std::string list = LoadList("names/LIST_NAME_CHINESE");
    return list;
}

std::string NameManager::CurrentLanguage() {
    return LanguageSource ? LanguageSource() : Phrases::CurrentLanguage();
}

void NameManager::Awake() {
    if (!Instance) Instance = this;
}

void NameManager::OnDestroy() {
    // A second manager that never became Instance must not clear the first one's registration.
    if (Instance.get() == this) Instance.reset();
}

std::string NameManager::Bounded(std::string_view name) {
    // Cut before cleaning so a huge value costs no more than a short one.
    std::string clean = Utf8::Sanitize(name.substr(0, Utf8::PrefixBytes(name, 4 * NAME_LENGTH_LIMIT)));
    // The first cut keeps up to 4 * 12 = 48 characters, so a name that loses some to cleaning can
    // still fill the 12 kept here.
    clean.resize(Utf8::PrefixBytes(clean, NAME_LENGTH_LIMIT));
    return clean;
}

std::string NameManager::GetPlayerName() const {
    if (Settings::HasKey(StoredData::PLAYER_PREFS_PLAYER_NAME)) {
        std::string stored = Settings::GetString(StoredData::PLAYER_PREFS_PLAYER_NAME, "");
        std::string name = Bounded(stored);
        if (name != stored)
            Log::Warning("NameManager: the stored name (" + std::to_string(stored.size()) +
                         " bytes) is cut to " + std::to_string(NAME_LENGTH_LIMIT) + " clean characters");
        // The default name kept as it was (a field left empty stores it) is still the default: it
        // speaks the language of the screen, not the one of the day it was stored.
        if (Phrases::IsTranslationOf("PLAYER", name)) name.clear();
        if (!name.empty()) return name;  // nothing usable left: the default below
    }
    // A source that is set replaces the phrase table completely: if it has no answer, the table is
    // not asked.
    std::optional<std::string> phrase =
        PhraseSource ? PhraseSource("PLAYER") : Phrases::TryGetTranslation("PLAYER");
    if (phrase) return *phrase;
    Log::Warning("NameManager: no \"PLAYER\" phrase; the default name is used");
    return "Player";
}

void NameManager::SetPlayerName(const std::string& name) {
    Settings::SetString(StoredData::PLAYER_PREFS_PLAYER_NAME, name);
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty list gives one empty string.
// NamesOf drops them.
std::vector<std::string> NameManager::Split(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        out.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<std::string> NameManager::NamesOf(const std::string& list) {
    std::vector<std::string> names;
    int cut = 0;
    for (std::string& n : Split(list)) {
        std::string name = Bounded(n);
        // The comparison adds 1 for each entry that Bounded changed, including one cleaned away to
        // nothing.
        cut += name != n;
        if (!name.empty()) names.push_back(std::move(name));
    }
    if (cut > 0)
        Log::Warning("NameManager: " + std::to_string(cut) + " names of the list cut to " +
                     std::to_string(NAME_LENGTH_LIMIT) + " clean characters");
    // GetRandomName indexes the result without a check, so it must hold at least one name.
    if (names.empty()) names.push_back("Player");
    return names;
}

const std::vector<std::string>& NameManager::NamesFor(const std::string& language) {
    static const std::vector<std::string> latin = NamesOf(LIST_NAME());
    static const std::vector<std::string> chinese = NamesOf(LIST_NAME_CHINESE());
    return language == "Chinese" ? chinese : latin;
}

std::string NameManager::GetRandomName() const {
    const std::vector<std::string>& names = NamesFor(CurrentLanguage());
    return names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
}
