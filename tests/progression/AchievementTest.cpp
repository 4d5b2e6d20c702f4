/*
 * Checks how counters, stored or temporary, turn into validated achievements, unlocked skins and
 * displayed texts. The tests build a manager from catalogue-style rows, change counters through
 * it, and read the outcome from the achievement, the inventory, the unlock hook's count or
 * Settings. The inventory has to hold the skins the rows name, so SetUp fills it before a manager
 * is made. Validation leaves a dated record in Settings, and that record outlives an engine reset
 * while temporary values do not.
 */
#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "progression/AchievementManager.h"
#include "progression/KillXPlayer.h"
#include "progression/Kingslayer.h"
#include "progression/MapXpc.h"
#include "progression/PacificMapXpc.h"
#include "progression/TimeOutsideZone.h"
#include "progression/UtcDate.h"
#include "scenes/skins/SkinCatalogue.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

class AchievementTest : public ProgressionFixture {
protected:
    // The base SetUp comes first because it makes the game manager that gm is used for here.
    void SetUp() override {
        ProgressionFixture::SetUp();
        gm->SetEnableAchievements(true);
        // Only CUBE is owned at the start; the other three are there to be unlocked.
        MakeInventory({Row("CUBE", 0, true), Row("DUCK"), Row("FROG"), Row("FISH")});
    }
    // An achievement manager built from catalogue-style rows.
    AchievementManager* MakeManager(const std::vector<SkinCatalogueData::AchievementRow>& rows) {
        // The templates are added inside the callback, so the list is complete by the time
        // Instantiate returns.
        SceneObject* o = Engine::Instantiate([&](Transform*) {
            SceneObject* root = Engine::CreateObject("Achievements");
            auto* am = root->AddComponent<AchievementManager>();
            for (const auto& row : rows)
                am->references.achievementPrefabs.push_back(SkinCatalogue::AchievementTemplate(row));
            return root;
        });
        return o->GetComponent<AchievementManager>();
    }
    // Takes the skin before the optional text, while the row itself stores the text first.
    static SkinCatalogueData::AchievementRow A(const char* cls, int objective, const char* skin,
                                               const char* text = "") {
        return {cls, objective, text, skin};
    }
};

TEST_F(AchievementTest, KillsValidateOnceOnTheEventThatReachesTheObjective) {
    AchievementManager* am = MakeManager({A("KillXPlayer", 10, "DUCK")});
    Achievement* a = am->GetAchievementForSkin("DUCK");
    ASSERT_NE(a, nullptr);
    // The id is the class name followed by the objective, so one class can appear with several
    // objectives and keep a separate record for each.
    EXPECT_EQ(a->achievementId, "KillXPlayer10");
    EXPECT_EQ(a->ValidationKey(), "KillXPlayer10_v");
    // One kill short: 9 / 10 gives 0.9 and no skin.
    am->SetPersistentData(AchievementKeys::Kill, 9, true);
    EXPECT_FALSE(inventory->HasSkin("DUCK"));
    EXPECT_FLOAT_EQ(a->GetPercent(), 0.9f);
    // Equalling the objective is enough; it need not be exceeded.
    am->SetPersistentData(AchievementKeys::Kill, 10, true);
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
    ASSERT_TRUE(Settings::HasKey("KillXPlayer10_v"));
    // The record holds the date of validation in ISO 8601 UTC.
    EXPECT_TRUE(UtcDate::Parse(Settings::GetString("KillXPlayer10_v")).has_value());
    EXPECT_EQ(Settings::GetString("KillXPlayer10_v").back(), 'Z');
    // A later, better match changes nothing more.
    am->SetPersistentData(AchievementKeys::Kill, 12, true);
    // Three writes, one unlock: only the write of 10 reached the hook.
    EXPECT_EQ(unlocker->heard, 1);
    // Once validated, the state reads as the objective, 10, not the 12 just passed in.
    EXPECT_EQ(a->GetCurrentState(), 10);
    EXPECT_EQ(am->GetAchievementForSkin("FROG"), nullptr);
}

TEST_F(AchievementTest, MapsGamesWriteNothingAndValidateNothing) {
    AchievementManager* am = MakeManager({A("KillXPlayer", 1, "DUCK"), A("MapXpc", 10, "FROG")});
    gm->PlayInMap();
    // Both values would pass outside a maps game: 5 kills against 1, and 9000 hundredths against
    // 10% (1000). Only the mode holds them back.
    am->SetPersistentData(AchievementKeys::Kill, 5, true);
    am->SetPersistentData(AchievementKeys::GameScore, 9000, true);
    EXPECT_FALSE(Settings::HasKey("Kill"));
    EXPECT_FALSE(Settings::HasKey("GameScore"));
    EXPECT_EQ(unlocker->heard, 0);
}

TEST_F(AchievementTest, KingslayerStaysValidatedThroughItsRecordAfterARestart) {
    AchievementManager* am = MakeManager({A("Kingslayer", 1, "DUCK")});
    am->SetTemporaryData(AchievementKeys::Kingslayer, 1);
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
    // A new process: temporary values are gone, the record is not.
    Engine::Reset();
    // The reset took the managers and the inventory with it, so they are rebuilt and am is
    // assigned again before it is used.
    MakeGameManager()->SetEnableAchievements(true);
    MakeInventory({Row("CUBE", 0, true), Row("DUCK")});
    am = MakeManager({A("Kingslayer", 1, "DUCK")});
    Achievement* a = am->GetAchievementForSkin("DUCK");
    // The counter reads 0, so the validation below can only come from the stored record.
    EXPECT_EQ(am->GetData(AchievementKeys::Kingslayer), 0);
    EXPECT_TRUE(a->IsValidated());
    EXPECT_EQ(a->GetCurrentState(), 1);
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
}

TEST_F(AchievementTest, CoverageIsInHundredthsOfAPercent) {
    AchievementManager* am = MakeManager({A("MapXpc", 50, "DUCK"), A("PacificMapXpc", 50, "FROG")});
    // The cast also proves that the class name in the row produced a MapXpc.
    auto* cover = dynamic_cast<MapXpc*>(am->GetAchievementForSkin("DUCK"));
    ASSERT_NE(cover, nullptr);
    // An objective of 50% is 5000 hundredths, so 4999 is one short: 4999 / 5000 = 0.9998, shown as
    // 49,99% with a decimal comma.
    am->SetPersistentData(AchievementKeys::GameScore, 4999, true);
    EXPECT_FALSE(cover->IsValidated());
    EXPECT_EQ(cover->GetStringCurrentState(), "49,99%");
    EXPECT_NEAR(cover->GetPercent(), 0.9998f, 1e-4f);
    am->SetPersistentData(AchievementKeys::GameScore, 5000, true);
    EXPECT_TRUE(cover->IsValidated());
    EXPECT_FLOAT_EQ(cover->GetPercent(), 1.f);
    am->SetPersistentData(AchievementKeys::GameScore, 5034, true);
    EXPECT_EQ(cover->GetStringCurrentState(), "50,34%");  // the stored value, also once validated
    // The kill-free coverage reads its own key.
    EXPECT_FALSE(inventory->HasSkin("FROG"));
    am->SetPersistentData(AchievementKeys::PacificScore, 5000, true);
    EXPECT_TRUE(inventory->HasSkin("FROG"));
}

TEST_F(AchievementTest, DescriptionsWriteTheObjectiveWithAThousandsSpace) {
    // Only the last three digits are split off, so 1234567 has a single space. Below 1000 nothing
    // stands before the space, yet the space stays, and 0 leaves the space alone.
    struct Case {
        int objective;
        const char* shown;
    } cases[] = {{1000, "1 000"}, {50, " 50"}, {1234567, "1234 567"}, {999, " 999"}, {0, " "}};
    for (const Case& c : cases) EXPECT_EQ(Achievement::FormatObjective(c.objective), c.shown) << c.objective;

    AchievementManager* am = MakeManager({A("KillXPlayer", 1000, "DUCK", "Kills:{X} ({X})")});
    // Every {X} in the text is replaced, not just the first.
    EXPECT_EQ(am->GetAchievementForSkin("DUCK")->GetDescription(), "Kills:1 000 (1 000)");
    // Through the dictionary when one is installed.
    Achievement::DescriptionSource = [](const std::string& key) {
        // The source gets the raw text with {X} still in it as its key; the number is filled into
        // whatever it returns.
        return key == "Kills:{X} ({X})" ? std::string("击败{X}") : key;
    };
    EXPECT_EQ(am->GetAchievementForSkin("DUCK")->GetDescription(), "击败1 000");
    // The source is static, so leaving it set would change the descriptions in later tests.
    Achievement::DescriptionSource = nullptr;
}

TEST_F(AchievementTest, AZeroObjectiveCountsAsReachedInsteadOfDividingByZero) {
    AchievementManager* am = MakeManager({A("TimeOutsideZone", 0, "DUCK"), A("MapXpc", 0, "FROG")});
    for (const char* skin : {"DUCK", "FROG"}) {
        float p = am->GetAchievementForSkin(skin)->GetPercent();
        // The counters are unset too, so a plain division would be 0 / 0, which is NaN and not
        // finite.
        EXPECT_TRUE(std::isfinite(p)) << skin;
        EXPECT_FLOAT_EQ(p, 1.f) << skin;
    }
}

TEST_F(AchievementTest, TwoAchievementsSharingARecordAreRefusedNamingBoth) {
    LogCapture log;
    // The capture above must already exist, as the refusal is logged while the manager is built.
    // The first two rows both give the id KillXPlayer3; the earlier row is kept, and the objective
    // of 4 has an id of its own.
    AchievementManager* am =
        MakeManager({A("KillXPlayer", 3, "DUCK"), A("KillXPlayer", 3, "FROG"), A("KillXPlayer", 4, "FISH")});
    EXPECT_EQ(am->Achievements().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("\"DUCK\""), 1);
    EXPECT_EQ(log.CountContaining("\"FROG\""), 1);
    EXPECT_EQ(am->GetAchievementForSkin("FROG"), nullptr);
    // Four kills pass both objectives, 3 and 4, so FROG stays locked only because its row was
    // refused.
    am->SetPersistentData(AchievementKeys::Kill, 4, true);
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
    EXPECT_TRUE(inventory->HasSkin("FISH"));
    EXPECT_FALSE(inventory->HasSkin("FROG"));
}

TEST_F(AchievementTest, TheDaysAndSecondsTextsReadTheStoredValue) {
    AchievementManager* am = MakeManager({A("TimeOutsideZone", 10, "DUCK"), A("ConsecutiveDays", 2, "FROG")});
    // 14 is over the objective of 10 and is still shown uncapped.
    am->SetPersistentData(AchievementKeys::SecondsOutsideZone, 14, true);
    am->IncrementPersistentData(AchievementKeys::ConsecutiveDays, 1);
    EXPECT_EQ(am->GetAchievementForSkin("DUCK")->GetStringCurrentState(), "14s");
    EXPECT_EQ(am->GetAchievementForSkin("FROG")->GetStringCurrentState(), "1d");
    EXPECT_TRUE(inventory->HasSkin("DUCK"));
    EXPECT_FALSE(inventory->HasSkin("FROG"));
}

// Counters come from the store, which anyone can edit: one already at the limit stays there
// instead of wrapping to a negative count (undefined behaviour in the adding itself).
TEST_F(AchievementTest, CountersAndCoinsAtTheirLimitStayThere) {
    AchievementManager* am = MakeManager({A("ConsecutiveDays", 2, "FROG")});
    const std::string days = AchievementKeyName(AchievementKeys::ConsecutiveDays);
    // Written straight to the store, so the manager meets a counter that is already full.
    Settings::SetInt(days, INT32_MAX);
    am->IncrementPersistentData(AchievementKeys::ConsecutiveDays, 1);
    EXPECT_EQ(Settings::GetInt(days), INT32_MAX);
    // One above the lowest int: adding -5 would pass the lower end, so the result stops at
    // INT32_MIN.
    am->SetTemporaryData(AchievementKeys::Kill, INT32_MIN + 1);
    am->IncrementTemporaryData(AchievementKeys::Kill, -5);
    EXPECT_EQ(am->GetData(AchievementKeys::Kill), INT32_MIN);

    gm->SetEnableCoins(true);
    gm->AddCoins(INT32_MAX);
    // The balance is already full, so these 153 coins change neither it nor its stored copy.
    gm->AddCoins(153);
    EXPECT_EQ(gm->Coins(), INT32_MAX);
    EXPECT_EQ(Settings::GetInt(StoredData::COINS), INT32_MAX);
    EXPECT_FALSE(gm->CanSpendCoin(-1)) << "spending a negative amount would be a gift";
}

}  // namespace
