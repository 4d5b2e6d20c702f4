#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// The game's own two-language dictionary ("My/lang": one `key=chinese=english` line per text) and
// the current language, kept under the settings key "lang". The first start chooses it: on Android
// from the publisher's channel, on a desktop from the system locale. One instance, created on
// first use.
class LocalizationManager {
public:
    static inline const std::string chinese = "zh";
    static inline const std::string english = "en";

    static LocalizationManager& GetInstance();
    // Forgets the instance so the next GetInstance starts afresh (a new process; tests).
    static void ResetInstance();

    std::string language = chinese;
    // A language for this run only (the --lang option): shown from the start, never stored.
    static inline std::string runLanguage;

    void setLang(const std::string& lan);
    // The Chinese text when the language is "zh", the English one for any other language;
    // nothing when the key is unknown.
    std::optional<std::string> GetValue(const std::string& key) const;
    // The text a label shows: its value, or empty with one warning per missing key.
    std::string LabelText(const std::string& key);

    // Fills both columns from dictionary text; returns the number of entries read. Malformed lines
    // (not exactly three fields) are skipped with a warning, a repeated key keeps its first texts,
    // and a carriage return before the line feed is dropped.
    int Load(std::string_view text);
    size_t size() const { return dic1.size(); }

private:
    LocalizationManager() = default;
    std::unordered_map<std::string, std::string> dic1;  // key -> Chinese
    std::unordered_map<std::string, std::string> dic2;  // key -> English
    std::unordered_set<std::string> _missingReported;
};
