/*
 * Picks "zh" or "en" from the first locale variable that has a value; the lookup is passed in, so
 * other sources than the environment can serve.
 */
#include "core/SystemLocale.h"

#include <cstdlib>

std::string SystemLocale::Language(const Lookup& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* v = getenv(variable);
        // A variable set to an empty text counts as unset, and the next one is asked.
        if (!v || !*v) continue;
        return std::string(v).rfind("zh", 0) == 0 ? "zh" : "en";
    }
    return "en";
}

std::string SystemLocale::Language() {
    return Language([](const char* variable) { return static_cast<const char*>(std::getenv(variable)); });
}
