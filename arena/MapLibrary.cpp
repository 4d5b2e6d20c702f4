/*
 * Reads the authored map list and turns each usable entry into a MapDatas. Load fetches the text
 * and hands it to Parse, which fills plain records from the JSON, has ToMap check and convert them
 * one by one, and sorts what is left by order. Failures end in a warning and a shorter or empty
 * list, so callers must cope with having no maps.
 */
#include "arena/MapLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"
#include "platform/resources/Resources.h"

namespace {

// Far outside any board: an outline beyond it is authoring garbage, not a map.
constexpr float kMaxCoordinate = 10000.f;

// An entry as it stands in the JSON, not yet checked. Coordinates are flat number lists here and
// become Vector3 points in ToMap.
struct MapRecord {
    std::string Name;
    int Order = -1;
    int PlayerCount = 10;
    float ScaleFactor = 1.f;
    float ScreenSize = 0.f;
    std::string LevelIcon;
    std::vector<float> Points;      // x, z pairs
    std::vector<float> Directions;  // x, z pairs, one per point
    template <class A>
    void Visit(A& a) {
        a.Field("Name", Name);
        a.Field("Order", Order);
        a.Field("PlayerCount", PlayerCount);
        a.Field("ScaleFactor", ScaleFactor);
        a.Field("ScreenSize", ScreenSize);
        a.Field("LevelIcon", LevelIcon);
        a.Field("Points", Points);
        a.Field("Directions", Directions);
    }
};

struct MapFile {
    std::vector<MapRecord> Maps;
    template <class A>
    void Visit(A& a) {
        a.Field("Maps", Maps);
    }
};

// An empty list passes as well, so callers must check the size themselves.
bool Finite(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(),
                       [](float f) { return std::isfinite(f) && std::fabs(f) <= kMaxCoordinate; });
}

// Returns null for an entry that must be left out, which Parse then skips. Bad scale, screen size
// or directions do not cost the map; they fall back to a usable value.
std::shared_ptr<MapDatas> ToMap(const MapRecord& r) {
    const std::string who = "MapLibrary => map \"" + r.Name + "\" (order " + std::to_string(r.Order) + ")";
    // Six numbers are three points, the fewest that enclose an area. An odd count would leave an x
    // without its z.
    if (r.Points.size() < 6 || r.Points.size() % 2 != 0 || !Finite(r.Points)) {
        Log::Warning(who + " has no usable outline; left out");
        return nullptr;
    }
    if (r.PlayerCount < 1 || r.PlayerCount > 14) {
        Log::Warning(who + " asks for " + std::to_string(r.PlayerCount) +
                     " participants (1 to 14); left out");
        return nullptr;
    }
    auto map = std::make_shared<MapDatas>();
    map->m_Name = r.Name;
    map->m_Order = r.Order;
    map->m_PlayerCount = r.PlayerCount;
    // Zero, negative and non-finite scales all become 1.
    map->m_ScaleFactor = std::isfinite(r.ScaleFactor) && r.ScaleFactor > 0.f ? r.ScaleFactor : 1.f;
    map->m_LevelIcon = r.LevelIcon;
    // Numbers 3, 4, 5, 6 become the points (3, 0, 4) and (5, 0, 6).
    for (size_t i = 0; i + 1 < r.Points.size(); i += 2)
        map->m_Points.emplace_back(r.Points[i], 0.f, r.Points[i + 1]);
    map->m_PointCount = static_cast<int>(map->m_Points.size());
    // Directions are optional: without a full, finite set the board follows the outline itself.
    if (r.Directions.size() == r.Points.size() && Finite(r.Directions))
        for (size_t i = 0; i + 1 < r.Directions.size(); i += 2)
            map->m_Directions.emplace_back(r.Directions[i], 0.f, r.Directions[i + 1]);
    else if (!r.Directions.empty())
        Log::Warning(who + " has directions that do not match its points; the outline's own are used");
    // The largest distance from the origin along either axis. An outline whose farthest coordinate
    // is -20 gives 20, and so a screen size of 22 when the entry has no valid one.
    float half = 0.f;
    for (const Vector3& p : map->m_Points) half = std::max({half, std::fabs(p.x), std::fabs(p.z)});
    map->m_ScreenSize = std::isfinite(r.ScreenSize) && r.ScreenSize > 0.f ? r.ScreenSize : half * 1.1f;
    return map;
}

}  // namespace

std::vector<std::shared_ptr<MapDatas>> MapLibrary::Parse(const std::string& json) {
    std::vector<std::shared_ptr<MapDatas>> maps;
    MapFile file;
    if (!JsonUtility::FromJson(json, file)) {
        Log::Warning("MapLibrary => the map list is not valid JSON; no maps");
        return maps;
    }
    for (const MapRecord& r : file.Maps)
        if (auto map = ToMap(r)) maps.push_back(std::move(map));
    // Stable, so maps with the same order keep their sequence from the file.
    std::stable_sort(maps.begin(), maps.end(), [](auto& a, auto& b) { return a->m_Order < b->m_Order; });
    return maps;
}

std::vector<std::shared_ptr<MapDatas>> MapLibrary::Load(const std::string& resource) {
    auto text = Resources::LoadText(resource);
    if (!text) {
        Log::Warning("MapLibrary => no map list at " + resource + "; the maps mode has no maps");
        return {};
    }
    return Parse(*text);
}
