/*
 * Keeps the table of feature variants and presets, turns a comma-separated choice into variant
 * names, prints the table and holds the set chosen for the run. Variant lookup goes through one
 * normalised key, so case and the prefix do not matter. Table order is the reference order: Parse
 * marks positions in the table and reads them back, which sorts the choice and drops duplicates.
 * Parse only returns its result; SetRunSet is what stores it. The switch lists here are
 * descriptive text, while each variant's OnApplyTesting does the switching, so both must change
 * together.
 */
#include "modes/FeatureCatalog.h"

#include <algorithm>
#include <cctype>

#include "modes/FeatureAntisuicide.h"
#include "modes/FeatureBanner.h"
#include "modes/FeatureFPS.h"
#include "modes/FeatureFeedbacks.h"
#include "modes/FeatureGrowingAntisuicide.h"
#include "modes/FeatureGrowingPlayer.h"
#include "modes/FeatureGrowingPlayerKillOnly.h"
#include "modes/FeatureGrowingWithSpeed.h"
#include "modes/FeatureGrowingWithoutCrown.h"
#include "modes/FeatureMaps.h"
#include "modes/FeatureMediumSpeed.h"
#include "modes/FeatureNewCutAlgo.h"
#include "modes/FeaturePokedex.h"
#include "modes/FeatureSkin.h"
#include "modes/FeatureSkinCoins.h"
#include "modes/FeatureSkinGrowing.h"
#include "modes/FeatureSlowerTrail.h"
#include "modes/FeatureSpeed.h"
#include "modes/FeatureWithoutCrown.h"
#include "modes/FeatureZoom.h"

namespace {

// Gives the table rows one common function-pointer type: the new component comes back as the base
// class, so a caller can add a variant without knowing its concrete type.
template <class T>
AbstractFeature* AddVariant(SceneObject* o) {
    return o->AddComponent<T>();
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Without the prefix, lower case: what a name is compared by.
std::string Key(const std::string& name) {
    std::string k = Lower(name);
    // "FeatureZoom" and "zoom" both become "zoom". The bare word "feature" is exactly 7 characters
    // long and is kept, so it does not shrink to an empty key.
    if (k.rfind("feature", 0) == 0 && k.size() > 7) k.erase(0, 7);
    return k;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    // Text made only of spaces and tabs becomes empty, which Parse then reports as an empty name.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string Joined(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : sep) + s;
    return out;
}

}  // namespace

const std::vector<FeatureCatalog::Variant>& FeatureCatalog::Variants() {
    // Built on the first call and never changed afterwards, so the pointers Find returns stay
    // valid and positions can serve as indexes. Row order decides the order of Parse's result and
    // of the listing.
    static const std::vector<Variant> v = {
        {"FeatureAntisuicide", {"EnableAntiSuicide"}, "", AddVariant<FeatureAntisuicide>},
        {"FeatureBanner", {}, "", AddVariant<FeatureBanner>},
        {"FeatureFPS", {"EnableLowFPS"}, "frame-rate target 30", AddVariant<FeatureFPS>},
        {"FeatureFeedbacks", {"EnableFeedbacks"}, "", AddVariant<FeatureFeedbacks>},
        {"FeatureGrowingAntisuicide",
         {"EnableLevelKill", "EnableAntiSuicide"},
         "",
         AddVariant<FeatureGrowingAntisuicide>},
        {"FeatureGrowingPlayer",
         {"EnableLevelKill", "EnableLevelZone", "EnableFeedbacks"},
         "",
         AddVariant<FeatureGrowingPlayer>},
        {"FeatureGrowingPlayerKillOnly",
         {"EnableLevelKill", "EnableFeedbacks"},
         "",
         AddVariant<FeatureGrowingPlayerKillOnly>},
        {"FeatureGrowingWithSpeed", {"EnableLevelKill"}, "", AddVariant<FeatureGrowingWithSpeed>},
        {"FeatureGrowingWithoutCrown",
         {"EnableLevelKill", "CrownDisabled"},
         "",
         AddVariant<FeatureGrowingWithoutCrown>},
        {"FeatureMaps", {"EnableMaps"}, "", AddVariant<FeatureMaps>},
        {"FeatureMediumSpeed", {"EnableMediumSpeed"}, "speeds recomputed", AddVariant<FeatureMediumSpeed>},
        {"FeatureNewCutAlgo", {"EnableNewCutAlgo"}, "", AddVariant<FeatureNewCutAlgo>},
        {"FeaturePokedex", {"EnablePokedex"}, "", AddVariant<FeaturePokedex>},
        {"FeatureSkin",
         {"EnableSkins", "EnableAchievements", "EnableFeedbacks", "EnableNewHome"},
         "skin button shown, alternative home layout",
         AddVariant<FeatureSkin>},
        {"FeatureSkinCoins",
         {"EnableSkins", "EnableFeedbacks", "EnableCoins", "EnableNewHome"},
         "skin button and coin counter shown, alternative home layout",
         AddVariant<FeatureSkinCoins>},
        {"FeatureSkinGrowing",
         {"EnableSkins", "EnableAchievements", "EnableFeedbacks", "EnableNewHome", "EnableLevelKill"},
         "skin button shown, alternative home layout",
         AddVariant<FeatureSkinGrowing>},
        {"FeatureSlowerTrail", {"EnableSlowTailBurn"}, "", AddVariant<FeatureSlowerTrail>},
        {"FeatureSpeed", {"EnableSpeed"}, "speeds recomputed", AddVariant<FeatureSpeed>},
        {"FeatureWithoutCrown", {"CrownDisabled"}, "", AddVariant<FeatureWithoutCrown>},
        {"FeatureZoom", {"EnableNewZoom"}, "camera sizes 15 to 20", AddVariant<FeatureZoom>},
    };
    return v;
}

const std::vector<FeatureCatalog::Preset>& FeatureCatalog::Presets() {
    // full: the richest game whose parts agree with each other. Skins come with achievements
    // rather than coins, because the collection and the carousel order skins one way or the other.
    static const std::vector<Preset> p = {
        {"none", {}},
        {"full",
         {"FeatureGrowingPlayer", "FeatureMaps", "FeatureNewCutAlgo", "FeaturePokedex", "FeatureSkin"}},
    };
    return p;
}

// Compares whole keys, not beginnings: "growingplayer" finds FeatureGrowingPlayer and not
// FeatureGrowingPlayerKillOnly, and "growing" finds nothing. Returns null when no row matches.
const FeatureCatalog::Variant* FeatureCatalog::Find(const std::string& name) {
    std::string key = Key(name);
    for (const Variant& v : Variants())
        if (Key(v.name) == key) return &v;
    return nullptr;
}

// On failure the caller's list is left as it was; on success it is replaced. For example, "zoom,
// full, FeatureMaps" gives FeatureGrowingPlayer, FeatureMaps, FeatureNewCutAlgo, FeaturePokedex,
// FeatureSkin and FeatureZoom, with the repeated maps variant appearing once.
bool FeatureCatalog::Parse(const std::string& text, std::vector<std::string>& variants, std::string& error) {
    std::vector<bool> chosen(Variants().size(), false);
    // Matches the exact table spelling and ignores a name it does not find, so the names inside a
    // preset must be written just as in Variants.
    auto choose = [&](const std::string& name) {
        for (size_t i = 0; i < Variants().size(); ++i)
            if (Variants()[i].name == name) chosen[i] = true;
    };
    size_t begin = 0;
    // Runs once even for empty text, which therefore fails as an empty item. After a trailing
    // comma begin equals the text's length, which substr still accepts, and the empty item fails
    // in the same way.
    while (true) {
        size_t comma = text.find(',', begin);
        std::string item =
            Trim(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        const Preset* preset = nullptr;
        // Only the item is lowered here, so preset names in the table must be lower case.
        for (const Preset& p : Presets())
            if (Lower(item) == p.name) preset = &p;
        if (preset) {
            // Presets add to the choice rather than replace it: "none,zoom" still selects
            // FeatureZoom.
            for (const std::string& v : preset->variants) choose(v);
        } else if (const Variant* v = item.empty() ? nullptr : Find(item)) {
            choose(v->name);
        } else {
            std::vector<std::string> valid;
            for (const Variant& var : Variants()) valid.push_back(var.name);
            for (const Preset& p : Presets()) valid.push_back(p.name);
            error = (item.empty() ? std::string("empty feature name") : "unknown feature \"" + item + "\"") +
                    "; valid names: " + Joined(valid, ", ") + " (or list)";
            return false;
        }
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    variants.clear();
    for (size_t i = 0; i < Variants().size(); ++i)
        if (chosen[i]) variants.push_back(Variants()[i].name);
    return true;
}

std::string FeatureCatalog::ListText() {
    size_t width = 0;
    for (const Variant& v : Variants()) width = std::max(width, v.name.size());
    std::string out;
    for (const Variant& v : Variants()) {
        // Pads names to the longest one plus two spaces. With a longest name of 28 characters, the
        // 11 of FeatureZoom are followed by 19 spaces, and the switches start in the same column
        // on each row.
        std::string line = v.name + std::string(width + 2 - v.name.size(), ' ');
        line += v.switches.empty() ? std::string("(no switch)") : Joined(v.switches, ", ");
        if (!v.also.empty()) line += "; " + v.also;
        out += line + "\n";
    }
    out += "\npresets:\n";
    for (const Preset& p : Presets())
        out += "  " + p.name + ": " +
               (p.variants.empty() ? std::string("every switch off") : Joined(p.variants, ", ")) + "\n";
    return out;
}

// An exact, case-sensitive comparison, so it expects full names as Parse produces them and not the
// short forms Find accepts.
bool FeatureCatalog::InRunSet(const std::string& variant) {
    const auto& s = RunSet();
    return std::find(s.begin(), s.end(), variant) != s.end();
}

std::vector<std::string>& FeatureCatalog::RunSet() {
    // A local static is created on first use, so the set can be filled at any point of start-up
    // without depending on initialisation order.
    static std::vector<std::string> set;
    return set;
}
