#pragma once
#include <functional>
#include <string>

// The language of the system locale on a desktop: the first of LC_ALL, LC_MESSAGES, LANG and
// LANGUAGE that is set decides; "zh" for a Chinese locale (zh, zh_CN.UTF-8, zh_TW, ...), "en" for
// any other and when none is set.
class SystemLocale {
public:
    using Lookup = std::function<const char*(const char* variable)>;
    static std::string Language(const Lookup& getenv);
    static std::string Language();  // from this process's environment
};
