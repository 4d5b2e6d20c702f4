#include "participants/ProgressCanvas.h"
#include "platform/ui/Image.h"
#include "progression/AchievementManager.h"
#include "tests/participants/ParticipantFixture.h"

using ExperienceTest = ParticipantFixture;

namespace {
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
    EXPECT_EQ(human->Level, 3);
    EXPECT_EQ(human->CurrentXP(), 50);
    Frames(9);  // 0.15 s: the bar is full
    EXPECT_NEAR(Fill(human), 1.f, 0.05f);
    Frames(12);  // then back to half
    EXPECT_NEAR(Fill(human), 0.5f, 1e-3f);
    EXPECT_NEAR(human->transform()->localScale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(human->transform()->position().z, -0.1f, 1e-3f);
    EXPECT_NEAR(human->LevelBar()->transform()->localScale().x, 0.024f, 1e-4f);
}

TEST_F(ExperienceTest, NegativeExperienceNeverLowersTheLevel) {
    Player* bot = SpawnAt({0.f, 0.f}, false);
    bot->AddXp(150);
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
        Engine::Reset();
        SetUp();
    }
}

TEST_F(ExperienceTest, MultikillCountsKillsOfOneExcursion) {
    gm->SetEnableAchievements(true);
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_TRUE(GrowTrail(human, 4));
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
