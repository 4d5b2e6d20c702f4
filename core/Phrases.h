#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

// The phrase table: named phrases ("PLAYER", "BEST", ...) in the device's language, read from
// "My/phrases" (`term=chinese=english` lines). Independent of the game's own dictionary and its
// language switch: the language is the device's, "Chinese" or "English".
class Phrases {
public:
    // "Chinese" when the device language is Chinese (its locale starts with "zh"), else "English".
    static const std::string& CurrentLanguage();
    // For tests and tools; the game never switches it.
    static void SetCurrentLanguage(const std::string& language);

    // The phrase in the current language, or nothing when the term is unknown.
    static std::optional<std::string> TryGetTranslation(const std::string& term);
    // Whether `text` is the phrase of `term` in either language.
    static bool IsTranslationOf(const std::string& term, const std::string& text);
    // The phrase, or an empty text.
    static std::string GetTranslation(const std::string& term);

    // term -> (Chinese, English) from phrase text; a line that is not term=chinese=english is
    // skipped with a warning, a repeated term keeps its first phrases.
    using Table = std::unordered_map<std::string, std::pair<std::string, std::string>>;
    static Table Parse(const std::string& text);

    // Forgets the loaded table and language (tests).
    static void Reset();
};
