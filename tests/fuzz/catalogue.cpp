// The skin catalogue read from arbitrary text: every row kept is one the game can use (a
// unique printable id and model, a price of 0 or more, a small finite crown offset, an
// achievement of a known class with an objective in range), and each kept achievement row
// gives a template whose description writes its objective.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/log/Log.h"
#include "progression/Achievement.h"
#include "scenes/skins/SkinCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<SkinCatalogueData> d = SkinCatalogue::Parse(text);
    if (!d) return 0;
    std::set<std::string> ids;
    for (const auto& row : d->skins) {
        if (row.id.empty() || row.model.empty() || !ids.insert(row.id).second) std::abort();
        if (row.price < 0 || !std::isfinite(row.crownOffset) ||
            std::fabs(row.crownOffset) > SkinCatalogue::kMaxCrownOffset)
            std::abort();
    }
    for (const auto& row : d->achievements) {
        if (row.objective < 0 || row.objective > SkinCatalogue::kMaxObjective) std::abort();
        if (!SkinCatalogue::AchievementTemplate(row)) std::abort();
        const std::string shown = Achievement::FormatObjective(row.objective);
        if (shown.empty() || shown.size() > 12) std::abort();
    }
    return 0;
}
