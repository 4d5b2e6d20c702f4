/*
 * Checks how experience turns into levels, body size and bar fill, and how kills and land earn it
 * under the match switches. The tests set any switch on gm before spawning, act on the participant
 * directly, then step frames, because size, bar and zone share follow over several frames. Level
 * starts at 1 and CurrentXP is what remains after a hundred points per level gained, so the two
 * are read together. Two tests run several cases in one body and rebuild the scene in between,
 * which replaces gm.
 */
#include "arena/Playground.h"
#include "geometry/MathUtils.h"
#include "participants/ProgressCanvas.h"
#include "platform/ui/Image.h"
#include "progression/AchievementManager.h"
#include "tests/participants/ParticipantFixture.h"

using ExperienceTest = ParticipantFixture;

namespace {
// A missing bar or image gives -1, outside the 0 to 1 range of a fill, so the comparison fails
// instead of dereferencing null.
float Fill(Player* p) {
    ProgressCanvas* bar = p->LevelBar();
    return bar && bar->references.LevelProgress ? bar->references.LevelProgress->fillAmount() : -1.f;
}
}  // namespace

TEST_F(ExperienceTest, TwoHundredFiftyAtOnceGivesLevelThreeAndGrowth) {
    gm->SetEnableLevelZone(true);
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    ASSERT_NE(human->LevelBar(), nullptr);
    EXPECT_EQ(human->CurrentXP(), 0);  // the starting disc earned nothing
    Frames(20);
    human->AddXp(250);
    // Two hundred of the 250 points buy two levels on top of level 1; 50 stay as the remainder.
    EXPECT_EQ(human->Level, 3);
    EXPECT_EQ(human->CurrentXP(), 50);
    Frames(9);  // 0.15 s: the bar is full
    EXPECT_NEAR(Fill(human), 1.f, 0.05f);
    Frames(12);  // then back to half
    EXPECT_NEAR(Fill(human), 0.5f, 1e-3f);
    // Body size grows by a tenth per level gained: 1 + 2 * 0.1 at level 3.
    EXPECT_NEAR(human->transform()->localScale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(human->transform()->position().z, -0.1f, 1e-3f);
    EXPECT_NEAR(human->LevelBar()->transform()->localScale().x, 0.024f, 1e-4f);
}

TEST_F(ExperienceTest, NegativeExperienceNeverLowersTheLevel) {
    Player* bot = SpawnAt({0.f, 0.f}, false);
    bot->AddXp(150);
    // 150 points gave level 2 with 50 left, so this leaves 50 - 300 = -250: the debt stays in
    // CurrentXP.
    bot->AddXp(-300);
    EXPECT_EQ(bot->Level, 2);
    EXPECT_EQ(bot->CurrentXP(), -250);
}

TEST_F(ExperienceTest, KillsGiveALevelOnlyWithLevelKill) {
    for (bool levelKill : {true, false}) {
        gm->SetEnableLevelKill(levelKill);
        Player* bot = SpawnAt({0.f, 0.f}, false);
        bot->SetKillCount(1);
        EXPECT_EQ(bot->KillCount(), 1);
        EXPECT_EQ(bot->Level, levelKill ? 2 : 1);
        EXPECT_EQ(bot->CurrentXP(), 0);
        // No level bar without levels from area, yet the body grows all the same.
        EXPECT_EQ(bot->LevelBar(), nullptr);
        Frames(25);
        EXPECT_NEAR(bot->transform()->localScale().x, levelKill ? 1.1f : 1.f, 1e-3f);
        // The next pass needs a fresh scene, and SetUp fetches the new gm. The bot pointer must
        // not be used after the reset.
        Engine::Reset();
        SetUp();
    }
}

TEST_F(ExperienceTest, MultikillCountsKillsOfOneExcursion) {
    gm->SetEnableAchievements(true);
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_TRUE(GrowTrail(human, 4));
    // SetKillCount takes the running total, not an increment. Totals 1 and 2 form a series of two;
    // 3, after the return home, is a new series of one, so the best series stays 2.
    human->SetKillCount(1);
    human->SetKillCount(2);
    auto* am = AchievementManager::instance.get();
    EXPECT_EQ(am->GetData(AchievementKeys::Multikill), 2);
    EXPECT_EQ(am->GetData(AchievementKeys::Kill), 2);
    human->OnZoneEnter();  // back home: the series restarts
    EXPECT_EQ(human->SerialKillCount(), 0);
    human->SetKillCount(3);
    EXPECT_EQ(am->GetData(AchievementKeys::Multikill), 2);
    EXPECT_EQ(am->GetData(AchievementKeys::Kill), 3);
}

TEST_F(ExperienceTest, BotsStartWithABonusWhenLevelsComeFromArea) {
    gm->SetEnableLevelZone(true);
    Player* bot = SpawnAt({0.f, 0.f}, false);
    int xp = (bot->Level - 1) * 100 + bot->CurrentXP();
    EXPECT_GE(xp, 0);
    EXPECT_LT(xp, 250);
    EXPECT_NE(bot->LevelBar(), nullptr);
}

// Land won or lost pays experience by the share of the board: a bot a hundred points per percent,
// the human twenty; the starting disc pays nothing and a zone that shrinks takes points away.
TEST_F(ExperienceTest, LandWonOrLostPaysByTheShareOfTheBoard) {
    struct Case {
        bool human;
        int perPercent;
    } cases[] = {{false, 100}, {true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.human ? "human" : "bot");
        gm->SetEnableLevelZone(true);
        Player* p = c.human ? SpawnHuman({0.f, 0.f}) : SpawnAt({0.f, 0.f}, false);
        ASSERT_NE(p, nullptr);
        if (!c.human) p->GetComponent<IA>()->SetEnabled(false);
        // One running total, because CurrentXP alone hides a level gained: a bot going from 500 to
        // 600 points keeps the same remainder while Level rises by one. It also holds for losses,
        // where CurrentXP drops and Level stays.
        auto xp = [p] { return (p->Level - 1) * 100 + p->CurrentXP(); };
        const int atStart = xp();
        if (c.human) {
            EXPECT_EQ(atStart, 0) << "the starting disc earns nothing";
        }
        float boardArea = MathUtils::GetPolygonSurface(Playground::Instance->zonePoints);
        auto cover = [&](float share) {
            Vector2 at = p->transform()->position().xy();
            // Half the side of a square with the wanted share of the board, centred on the
            // participant so that he stands on his own land.
            float half = 0.5f * std::sqrt(share * boardArea);
            p->PlayerZone()->GenerateZoneMesh(std::vector<Vector2>{{at.x - half, at.y - half},
                                                                   {at.x + half, at.y - half},
                                                                   {at.x + half, at.y + half},
                                                                   {at.x - half, at.y + half}});
            Frames(5);
        };
        cover(0.05f);
        const int before = xp();
        cover(0.06f);
        EXPECT_EQ(xp() - before, c.perPercent) << "one more percent of the board";
        cover(0.05f);
        EXPECT_EQ(xp() - before, 0) << "losing it takes the points back";
        Engine::Reset();
        SetUp();
    }
}
