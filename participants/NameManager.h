#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/StoredData.h"
#include "platform/scene/Scene.h"

// The human's name (kept in the settings store) and the bots' names, drawn from two built-in
// lists: one for every language but Chinese, and that list plus Chinese names for Chinese.
class NameManager : public Component {
public:
    static inline Ref<NameManager> Instance;
    static inline const std::string& PLAYER_PREFS_PLAYER_NAME = StoredData::PLAYER_PREFS_PLAYER_NAME;
    // The name field's limit, in code points; stored names and list entries are cut to it.
    static constexpr size_t NAME_LENGTH_LIMIT = 12;
    // `name` without malformed bytes or control characters, cut to the limit on whole code points.
    static std::string Bounded(std::string_view name);

    // Comma-separated lists, read once from assets/names/.
    static const std::string& LIST_NAME();
    static const std::string& LIST_NAME_CHINESE();

    // The localization component's language ("Chinese", "English") and its phrases; tools may
    // put other sources in, and without one the phrase table answers.
    static inline std::function<std::string()> LanguageSource;
    static inline std::function<std::optional<std::string>(const std::string&)> PhraseSource;
    static std::string CurrentLanguage();

    void Awake() override;
    void OnDestroy() override;

    // The stored name, else the localized default.
    std::string GetPlayerName() const;
    void SetPlayerName(const std::string& name);
    // A bot name for the current language; two bots may share one.
    std::string GetRandomName() const;

    // The candidates GetRandomName draws from for a language.
    static const std::vector<std::string>& NamesFor(const std::string& language);
    static std::vector<std::string> Split(const std::string& list);
    // The names of a comma-separated list, each bounded; never empty.
    static std::vector<std::string> NamesOf(const std::string& list);
};
