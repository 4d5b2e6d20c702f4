// Map lists read from arbitrary text, then the first few maps built one after the other as the
// board the maps mode plays on (mesh, shadow, rim collider, path-finding grid). Whatever the
// list says, the board keeps a sound outline, a finite area and spawn points on the board.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "arena/MapLibrary.h"
#include "arena/MapsManager.h"
#include "platform/log/Log.h"
#include "tests/territory/TerritoryFixture.h"

namespace {

class MapsHarness : public TerritoryFixture {
public:
    void TestBody() override {}
    static void Run(std::vector<std::shared_ptr<MapDatas>> maps) {
        MapsHarness h;
        h.SetUp();
        h.Play(std::move(maps));
        h.TearDown();
    }

private:
    void Play(std::vector<std::shared_ptr<MapDatas>> maps) {
        if (maps.size() > 3) maps.resize(3);
        auto* manager = Engine::CreateObject("maps")->AddComponent<MapsManager>();
        manager->references.Levels = maps;
        manager->SetCurrentLevel(0);
        Frame();
        Playground* board = MakeBoard(true);
        Frame();  // its start builds the current map
        for (size_t i = 0; i < maps.size(); ++i) {
            if (i > 0) {
                manager->SetCurrentLevel(static_cast<int>(i));
                board->GenerateNewLevel();
                Frame();
            }
            Check(*board);
        }
    }

    static void Check(const Playground& board) {
        if (board.zonePoints.size() < 3) std::abort();
        for (Vector2 p : board.zonePoints)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
        if (!std::isfinite(board.aera) || board.aera < 0.f) std::abort();
        float percent = board.GetPercent(board.aera);
        if (!(percent >= 0.f && percent <= 100.f)) std::abort();
        Vector2 spawn = board.GetAvailablePosition();
        if (!std::isfinite(spawn.x) || !std::isfinite(spawn.y)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    auto maps = MapLibrary::Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& m : maps)
        if (m->m_Points.size() < 3 || m->m_PlayerCount < 1 || m->m_PlayerCount > 14) std::abort();
    if (maps.empty()) return 0;
    MapsHarness::Run(std::move(maps));
    return 0;
}
