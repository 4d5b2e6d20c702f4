#pragma once
#include <memory>
#include <string>
#include <vector>

#include "arena/MapDatas.h"

// The authored maps of the maps mode, read from a JSON resource (assets/maps/maps.json, written
// by tools/make-maps). A map whose data cannot make a board is left out with a warning, so one
// bad entry never costs the others.
class MapLibrary {
public:
    static std::vector<std::shared_ptr<MapDatas>> Load(const std::string& resource = "maps/maps");
    static std::vector<std::shared_ptr<MapDatas>> Parse(const std::string& json);
};
