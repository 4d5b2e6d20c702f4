#pragma once
#include <string>
#include <vector>

class AbstractFeature;
class SceneObject;

// Every feature variant the game knows, the switches each sets, the named sets of variants and
// the set this run plays with (chosen on the command line; none unless someone chooses).
class FeatureCatalog {
public:
    struct Variant {
        std::string name;                   // also the name of its scene object
        std::vector<std::string> switches;  // the GameManager switches it turns on, in order
        std::string also;                   // what else applying it does, or empty
        AbstractFeature* (*addTo)(SceneObject*);
    };
    struct Preset {
        std::string name;
        std::vector<std::string> variants;
    };

    static const std::vector<Variant>& Variants();
    static const std::vector<Preset>& Presets();
    static const Variant* Find(const std::string& name);  // with or without "Feature", any case

    // Reads "A,B,..." of variant and preset names into variant names in catalogue order, each
    // once. False on an empty item or unknown name, with `error` saying which and what is valid.
    static bool Parse(const std::string& text, std::vector<std::string>& variants, std::string& error);
    // One line per variant with its switches, then the presets.
    static std::string ListText();

    // The run's variant set, read when the game scene is built.
    static void SetRunSet(std::vector<std::string> variants) { RunSet() = std::move(variants); }
    static const std::vector<std::string>& GetRunSet() { return RunSet(); }
    static bool InRunSet(const std::string& variant);

private:
    static std::vector<std::string>& RunSet();
};
