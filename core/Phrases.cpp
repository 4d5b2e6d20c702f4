/*
 * Looks up phrases by term in a table that is loaded on the first lookup and kept with the world's
 * services. Each row holds both languages, so changing the language needs no reload; the choice is
 * made at lookup time. The language is settled separately from the table: it is taken from the
 * device only while it is still empty, so one set before the first lookup survives the load.
 */
#include "core/Phrases.h"

#include <vector>

#include "core/SystemLocale.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"

namespace {

struct State {
    bool loaded = false;
    std::string language;
    Phrases::Table phrases;
};

// The world's table: a new world (Engine::Reset) loads it afresh.
State& T() {
    return Engine::Service<State>();
}

std::string DeviceLanguage() {
    return SystemLocale::Language() == "zh" ? "Chinese" : "English";
}

void EnsureLoaded() {
    State& t = T();
    if (t.loaded) return;
    // Set before the load is tried, so a missing table is reported once and later lookups simply
    // find nothing.
    t.loaded = true;
    if (t.language.empty()) t.language = DeviceLanguage();
    auto text = Resources::LoadText("My/phrases");
    if (!text) {
        Log::Error("Phrases: the phrase table My/phrases is missing");
        return;
    }
    t.phrases = Phrases::Parse(*text);
}

}  // namespace

Phrases::Table Phrases::Parse(const std::string& text) {
    Phrases::Table phrases;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end; start then becomes size + 1, which
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Files with CRLF line ends would otherwise leave a carriage return at the end of each
        // English phrase.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // For "BEST=x=Best", a is 4 and b is 6, giving the term "BEST" and the phrases "x" and
        // "Best". A third "=" makes the split ambiguous, so such a line is refused below.
        size_t a = line.find('='), b = a == std::string::npos ? a : line.find('=', a + 1);
        if (a == std::string::npos || b == std::string::npos || line.find('=', b + 1) != std::string::npos) {
            Log::Warning("Phrases: skipped a line without term=chinese=english: " + line.substr(0, 80));
            continue;
        }
        phrases.emplace(line.substr(0, a), std::make_pair(line.substr(a + 1, b - a - 1), line.substr(b + 1)));
    }
    return phrases;
}

const std::string& Phrases::CurrentLanguage() {
    State& t = T();
    if (t.language.empty()) t.language = DeviceLanguage();
    return t.language;
}

void Phrases::SetCurrentLanguage(const std::string& language) {
    T().language = language;
}

std::optional<std::string> Phrases::TryGetTranslation(const std::string& term) {
    EnsureLoaded();
    auto it = T().phrases.find(term);
    if (it == T().phrases.end()) return std::nullopt;
    return CurrentLanguage() == "Chinese" ? it->second.first : it->second.second;
}

bool Phrases::IsTranslationOf(const std::string& term, const std::string& text) {
    EnsureLoaded();
    auto it = T().phrases.find(term);
    return it != T().phrases.end() && (text == it->second.first || text == it->second.second);
}

std::string Phrases::GetTranslation(const std::string& term) {
    return TryGetTranslation(term).value_or("");
}

void Phrases::Reset() {
    // Clears the loaded mark as well, so the next lookup reads the table and the device language
    // again.
    T() = State{};
}
