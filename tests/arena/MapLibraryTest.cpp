/*
 * Loads the shipped maps and parses hand-written JSON to pin down what makes a map usable, then
 * checks the manager that picks the current map. The parser tests wrap one or two entries in a map
 * list and count warnings as well as maps, so a bad entry must be both dropped and reported. The
 * manager tests skip the parser and fill the level list directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "arena/MapLibrary.h"
#include "arena/MapsManager.h"
#include "geometry/MathUtils.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

// Shoelace sum over (x, z), with the last point joined back to the first. Counter-clockwise
// outlines come out positive: the square (0,0), (0,10), (10,10), (10,0) runs clockwise and gives
// -200 / 2 = -100.
double SignedArea(const MapDatas& m) {
    double a = 0;
    const auto& p = m.m_Points;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector3& u = p[i];
        const Vector3& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.z - double(v.x) * u.z;
    }
    return a / 2;
}

std::string MapJson(const std::string& body) {
    return "{\"Maps\":[" + body + "]}";
}

}  // namespace

// What ships: every map can make a board, shows its icon, and the list climbs from easy to hard.
TEST(MapLibrary, TheAuthoredMapsMakeBoards) {
    auto maps = MapLibrary::Load();
    ASSERT_GE(maps.size(), 10u);
    std::set<std::string> names;
    // Starting at -1 lets the first map have order 0. Orders must then rise strictly, while player
    // counts may repeat.
    int previousOrder = -1, previousPlayers = 0;
    for (const auto& m : maps) {
        SCOPED_TRACE(m->m_Name);
        EXPECT_TRUE(names.insert(m->m_Name).second) << "two maps share a name";
        EXPECT_GT(m->m_Order, previousOrder);
        EXPECT_GE(m->m_PlayerCount, previousPlayers) << "a later map is never emptier";
        EXPECT_LE(m->m_PlayerCount, 14);
        previousOrder = m->m_Order;
        previousPlayers = m->m_PlayerCount;
        ASSERT_GE(m->m_Points.size(), 100u);
        EXPECT_EQ(m->m_Directions.size(), m->m_Points.size());
        // Clockwise, so the rim walls (on the outline's left) stand outside the board.
        EXPECT_LT(SignedArea(*m), -10000.0);
        EXPECT_FALSE(Resources::Find(m->m_LevelIcon, {".png"}).empty()) << m->m_LevelIcon;
        float half = 0.f;
        // The extent is measured from the origin, not from the outline's own centre, so an
        // off-centre map needs a larger m_ScreenSize.
        for (const Vector3& p : m->m_Points) half = std::max({half, std::fabs(p.x), std::fabs(p.z)});
        EXPECT_GE(m->m_ScreenSize, half) << "the map picture must frame the whole map";
    }
}

TEST(MapLibrary, BadEntriesAreLeftOutAndTheRestKept) {
    const std::string good = R"({"Name":"ok","Order":3,"PlayerCount":5,"Points":[0,0, 0,10, 10,10, 10,0]})";
    struct Case {
        const char* why;
        std::string entry;
    } cases[] = {
        {"too few points", R"({"Name":"a","Order":1,"Points":[0,0, 1,1]})"},
        {"odd coordinate count", R"({"Name":"b","Order":1,"Points":[0,0, 1,1, 2]})"},
        {"absurd coordinate", R"({"Name":"c","Order":1,"Points":[0,0, 0,1e30, 1,0]})"},
        {"no participants", R"({"Name":"d","Order":1,"PlayerCount":0,"Points":[0,0, 0,1, 1,0]})"},
        {"too many participants", R"({"Name":"e","Order":1,"PlayerCount":40,"Points":[0,0, 0,1, 1,0]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LogCapture log;
        // The bad entry comes first, so finding "ok" proves that parsing goes on after a rejected
        // one.
        auto maps = MapLibrary::Parse(MapJson(c.entry + "," + good));
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps[0]->m_Name, "ok");
        // Exactly one warning also means that the good entry, which has no directions or screen
        // size, is accepted silently.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    LogCapture log;
    EXPECT_TRUE(MapLibrary::Parse("{not json").empty());
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
}

TEST(MapLibrary, MismatchedDirectionsFallBackToTheOutlineAndTheFramingIsDerived) {
    LogCapture log;
    auto maps = MapLibrary::Parse(
        MapJson(R"({"Name":"x","Order":0,"Points":[0,0, 0,20, 20,20, 20,0],"Directions":[1,0]})"));
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_TRUE(maps[0]->m_Directions.empty());
    // The entry gives no framing size. For coordinates running from 0 to 20 the derived value is
    // 22, which leaves a margin around the outline.
    EXPECT_FLOAT_EQ(maps[0]->m_ScreenSize, 22.f);
    // Points are flat x, z pairs with y set to 0, so the second pair "0,20" becomes (0, 0, 20).
    EXPECT_EQ(maps[0]->m_Points[1], Vector3(0.f, 0.f, 20.f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

class MapsManagerRules : public EngineFixture {
protected:
    MapsManager* Manager(int maps) {
        auto* m = Engine::CreateObject("maps")->AddComponent<MapsManager>();
        for (int i = 0; i < maps; ++i) {
            auto d = std::make_shared<MapDatas>();
            d->m_Order = i;
            m->references.Levels.push_back(d);
        }
        return m;
    }
};

TEST_F(MapsManagerRules, AMapOutsideTheListIsRefused) {
    MapsManager* m = Manager(3);
    // One past the end, far past it, and below -1, the value that stands for no map.
    for (int bad : {3, 17, -2}) {
        LogCapture log;
        m->SetCurrentLevel(bad);
        EXPECT_EQ(m->GetCurrentLevelIndex(), -1) << bad;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    m->SetCurrentLevel(2);
    EXPECT_EQ(m->GetCurrentLevelIndex(), 2);
}

// The unlock threshold follows the map's place in the list even when the level list has never
// been shown (and so never wrote its runtime values onto the maps).
TEST_F(MapsManagerRules, TheNextMapOpensAtItsThresholdWithoutTheListShown) {
    MapsManager* m = Manager(4);
    struct Case {
        int map;
        float best;
        // Clearing map 0 opens map 1 at 50 and clearing map 1 opens map 2 at 51. The bound is
        // inclusive and 50.9 is not rounded up.
        bool opens;
    } cases[] = {{0, 49.99f, false}, {0, 50.f, true}, {1, 50.9f, false}, {1, 51.f, true}};
    for (const Case& c : cases) {
        m->SetCurrentLevel(c.map);
        EXPECT_EQ(m->CheckNextLevelUnlock(c.best), c.opens) << "map " << c.map << " best " << c.best;
    }
    // The first map needs nothing. After it the threshold is 49 plus the index, so index 5 gives
    // 54.
    EXPECT_EQ(MapsManager::UnlockThreshold(0), 0.f);
    EXPECT_EQ(MapsManager::UnlockThreshold(1), 50.f);
    EXPECT_EQ(MapsManager::UnlockThreshold(5), 54.f);
}
