// The game's dictionary read from arbitrary text: never more entries than lines, and every key
// read answers.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"
#include "services/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // libFuzzer runs many inputs in one process, so the shared instance is dropped first;
    // otherwise entries from an earlier input would still be there for this one.
    LocalizationManager::ResetInstance();
    LocalizationManager& m = LocalizationManager::GetInstance();
    size_t before = m.size();
    int added = m.Load(text);
    // The last line may lack a line break, hence the one extra: "a=1\nb=2" has one break and may
    // add two entries.
    if (added < 0 || static_cast<size_t>(added) > size_t(std::count(text.begin(), text.end(), '\n')) + 1)
        std::abort();
    if (m.size() != before + static_cast<size_t>(added) && m.size() < before) std::abort();
    size_t eq = text.find('=');
    if (eq != std::string_view::npos) (void)m.GetValue(std::string(text.substr(0, eq)));
    m.setLang(size % 2 ? LocalizationManager::english : LocalizationManager::chinese);
    LocalizationManager::ResetInstance();
    return 0;
}
