#pragma once
#include <functional>
#include <string>

struct MapDatas;

// What the level list shares between its rows and the screen controller: the texts of a row,
// where a map's best picture lives, and how a chosen row starts its match. Starting the match is
// the match lifecycle's business, which sits above the screens: it puts its entry point here.
class LevelList {
public:
    // The world's hook (Engine::Reset forgets it).
    struct Hooks {
        std::function<void()> PlayInMap;
    };
    static Hooks& hooks();

    // Makes map `index` current and starts a match on it.
    static void Select(int index);

    // The map's name in the current language ("MAP_" + name in the dictionary), else its own.
    static std::string MapName(const MapDatas& map);
    // "Cover 51% of the precedent map to unlock", in the current language.
    static std::string UnlockSentence(float unlockValue);
    // The data folder's "/MapsScreenshot_" + order + ".png"; empty when there is no data folder.
    static std::string PicturePath(const MapDatas& map);
};
