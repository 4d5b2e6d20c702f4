// The phrase table read from arbitrary text: never more phrases than lines, and every term and
// phrase kept holds no line break and no '=' (each line is exactly term=chinese=english).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Phrases.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    Phrases::Table table = Phrases::Parse(text);
    if (table.size() > size_t(std::count(text.begin(), text.end(), '\n')) + 1) std::abort();
    auto clean = [](const std::string& s) { return s.find_first_of("=\n") == std::string::npos; };
    for (const auto& [term, phrases] : table)
        if (!clean(term) || !clean(phrases.first) || !clean(phrases.second)) std::abort();
    return 0;
}
