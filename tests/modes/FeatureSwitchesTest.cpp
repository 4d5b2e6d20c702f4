/*
 * Checks how a run's chosen variants reach the game: names are parsed into a run set, the set
 * decides which variant objects are active, and active variants turn on switches on the
 * GameManager, from which speeds, camera sizes and frame rate follow. Most tests build the variant
 * objects on a bare set of managers; the last two load the real game scene. The run set is static
 * and outlives a test, so both fixtures empty it in TearDown. Order matters throughout: the
 * GameManager has to exist before the variants are created, and the run set has to be stored
 * before the objects or the scene are built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/StoredData.h"
#include "match/GameManager.h"
#include "modes/FeatureCatalog.h"
#include "modes/FeatureManager.h"
#include "modes/FeatureSpeed.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/game/GameScene.h"
#include "scenes/modes/FeatureObjects.h"
#include "screens/SettingsBar.h"
#include "tests/core/game/GameFixture.h"

namespace {

// Every switch a variant may turn on, by the name the catalogue lists.
const std::vector<std::pair<std::string, std::function<bool(GameManager*)>>>& AllSwitches() {
    // Built on the first call and then shared. SwitchesOn sees nothing beyond this table, so a new
    // switch needs a row here or the exact comparisons below can't notice it being on. Some rows,
    // such as HideUI and UnlockSkins, belong to no variant in the cases below; they are here so
    // that one turned on by mistake fails a test.
    static const std::vector<std::pair<std::string, std::function<bool(GameManager*)>>> s = {
        {"CrownDisabled", &GameManager::CrownDisabled},
        {"UnlockSkins", &GameManager::UnlockSkins},
        {"EnableMaps", &GameManager::EnableMaps},
        {"EnablePokedex", &GameManager::EnablePokedex},
        {"EnableNewZoom", &GameManager::EnableNewZoom},
        {"EnableSpeed", &GameManager::EnableSpeed},
        {"EnableMediumSpeed", &GameManager::EnableMediumSpeed},
        {"EnableLowFPS", &GameManager::EnableLowFPS},
        {"EnableSlowTailBurn", &GameManager::EnableSlowTailBurn},
        {"EnableFeedbacks", &GameManager::EnableFeedbacks},
        {"EnableLevelKill", &GameManager::EnableLevelKill},
        {"EnableLevelZone", &GameManager::EnableLevelZone},
        {"EnableSkins", &GameManager::EnableSkins},
        {"EnableAchievements", &GameManager::EnableAchievements},
        {"EnableCoins", &GameManager::EnableCoins},
        {"EnableNewHome", &GameManager::EnableNewHome},
        {"EnableAntiSuicide", &GameManager::EnableAntiSuicide},
        {"EnableNewCutAlgo", &GameManager::EnableNewCutAlgo},
        {"HideUI", &GameManager::HideUI},
        {"HidePlayer", &GameManager::HidePlayer},
        {"HidePseudos", &GameManager::HidePseudos},
        {"ForceCrownOnPlayer", &GameManager::ForceCrownOnPlayer},
    };
    return s;
}

using Names = std::set<std::string>;

// Returns a sorted set, so tests can compare for equality without caring about order, and an
// unexpected extra switch fails just as a missing one does.
Names SwitchesOn(GameManager* gm) {
    Names on;
    for (auto& [name, get] : AllSwitches())
        if (get(gm)) on.insert(name);
    return on;
}

// The managers, and a FeatureManager whose children are the given variants (all active unless
// listed in `inactive`).
class FeatureFixture : public GameFixture {
protected:
    // The GameManager comes first because variants write to it as they are created; without one
    // they just log a warning.
    void SetUp() override {
        GameFixture::SetUp();
        MakeGameManager();
    }
    void TearDown() override {
        FeatureCatalog::SetRunSet({});
        GameFixture::TearDown();
    }
    FeatureManager* MakeFeatures(const std::vector<std::string>& active) {
        // BuildFeatureManager takes no argument, so the choice has to be stored before it runs.
        // Variants not named in `active` are still built as children, but inactive.
        FeatureCatalog::SetRunSet(active);
        SceneObject* root = BuildFeatureManager();
        return root->GetComponent<FeatureManager>();
    }
};

TEST_F(FeatureFixture, NoActiveVariantLeavesEverySwitchOffAndTheDefaults) {
    FeatureManager* fm = MakeFeatures({});
    ASSERT_EQ(FeatureManager::instance.get(), fm);
    // All twenty variants are present as children even though none is active, so the empty switch
    // set below isn't due to missing objects.
    EXPECT_EQ(fm->transform()->childCount(), 20);
    // Runs the start step, which derives speeds, camera sizes and frame rate from the switches;
    // with all of them off it has to arrive at the defaults.
    Frame();
    EXPECT_TRUE(SwitchesOn(gm).empty()) << ::testing::PrintToString(SwitchesOn(gm));
    EXPECT_EQ(gm->PlayerSpeed, 10.f);
    EXPECT_EQ(gm->IASpeed, 10.f);
    EXPECT_EQ(gm->PlayerRotationSpeed, 8.f);
    EXPECT_EQ(gm->IARotationSpeed, 4.f);
    EXPECT_EQ(gm->CameraMinSize, 20.f);
    EXPECT_EQ(gm->CameraMaxSize, 30.f);
    EXPECT_EQ(gm->Framerate(), 60);
}

// What each variant switches on, and the values it derives at once.
TEST_F(FeatureFixture, EachVariantSetsItsSwitches) {
    struct Case {
        std::string variant;
        Names on;
    };
    const std::vector<Case> cases = {
        {"FeatureAntisuicide", {"EnableAntiSuicide"}},
        {"FeatureBanner", {}},
        {"FeatureFPS", {"EnableLowFPS"}},
        {"FeatureFeedbacks", {"EnableFeedbacks"}},
        {"FeatureGrowingAntisuicide", {"EnableLevelKill", "EnableAntiSuicide"}},
        {"FeatureGrowingPlayer", {"EnableFeedbacks", "EnableLevelKill", "EnableLevelZone"}},
        {"FeatureGrowingPlayerKillOnly", {"EnableFeedbacks", "EnableLevelKill"}},
        {"FeatureGrowingWithSpeed", {"EnableLevelKill"}},
        {"FeatureGrowingWithoutCrown", {"CrownDisabled", "EnableLevelKill"}},
        {"FeatureMaps", {"EnableMaps"}},
        {"FeatureMediumSpeed", {"EnableMediumSpeed"}},
        {"FeatureNewCutAlgo", {"EnableNewCutAlgo"}},
        {"FeaturePokedex", {"EnablePokedex"}},
        {"FeatureSkin", {"EnableFeedbacks", "EnableSkins", "EnableAchievements", "EnableNewHome"}},
        {"FeatureSkinCoins", {"EnableFeedbacks", "EnableSkins", "EnableCoins", "EnableNewHome"}},
        {"FeatureSkinGrowing",
         {"EnableFeedbacks", "EnableLevelKill", "EnableSkins", "EnableAchievements", "EnableNewHome"}},
        {"FeatureSlowerTrail", {"EnableSlowTailBurn"}},
        {"FeatureSpeed", {"EnableSpeed"}},
        {"FeatureWithoutCrown", {"CrownDisabled"}},
        {"FeatureZoom", {"EnableNewZoom"}},
    };
    // A variant added to the catalogue without a row above fails here instead of going untested.
    ASSERT_EQ(cases.size(), FeatureCatalog::Variants().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // Runs again for each row to get a new GameManager: switches are never turned off by a
        // variant, so those of the previous row would otherwise still be on. The run set needs no
        // clearing, as MakeFeatures overwrites it.
        SetUp();
        MakeFeatures({c.variant});
        // Applied on creation, before any frame.
        EXPECT_EQ(SwitchesOn(gm), c.on);
        // The listing names the same switches.
        const FeatureCatalog::Variant* v = FeatureCatalog::Find(c.variant);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Names(v->switches.begin(), v->switches.end()), c.on);
    }
}

TEST_F(FeatureFixture, DerivedValuesFollowAtOnce) {
    // Three variants that touch different values, so their effects can be read side by side: frame
    // rate 60 to 30, camera 20..30 to 15..20, player speed 10 to 12.5 and bot rotation 4 to 6.
    MakeFeatures({"FeatureFPS", "FeatureZoom", "FeatureMediumSpeed"});
    EXPECT_EQ(gm->Framerate(), 30);
    EXPECT_EQ(gm->CameraMinSize, 15.f);
    EXPECT_EQ(gm->CameraMaxSize, 20.f);
    EXPECT_EQ(gm->PlayerSpeed, 12.5f);
    EXPECT_EQ(gm->IARotationSpeed, 6.f);
    Frame();  // the start step derives them again from the switches
    EXPECT_EQ(gm->Framerate(), 30);
    EXPECT_EQ(gm->CameraMinSize, 15.f);
    EXPECT_EQ(gm->PlayerSpeed, 12.5f);
}

TEST_F(FeatureFixture, FastSpeedWinsOverMedium) {
    // Both switches end up on, so the choice is made where the speeds are derived: 15 and a bot
    // rotation of 8 win over the medium 12.5 and 6. The player's rotation of 8 is also the
    // default, so fast speed leaves it as it was.
    MakeFeatures({"FeatureMediumSpeed", "FeatureSpeed"});
    Frame();
    EXPECT_TRUE(gm->EnableMediumSpeed());
    EXPECT_EQ(gm->PlayerSpeed, 15.f);
    EXPECT_EQ(gm->IASpeed, 15.f);
    EXPECT_EQ(gm->IARotationSpeed, 8.f);
    EXPECT_EQ(gm->PlayerRotationSpeed, 8.f);
}

TEST_F(FeatureFixture, AnInactiveVariantIsIgnoredWhateverItsState) {
    // Inactive itself, or under an inactive parent; both states.
    Template t = [](Transform*) {
        // Built by hand because the test needs chosen states and a nested parent, which a run set
        // of names can't express.
        auto* root = Engine::CreateObject("FeatureManager");
        auto* off = Engine::CreateObject("FeatureSpeed", root->transform());
        off->AddComponent<FeatureSpeed>()->state = AbstractFeature::State::Validated;
        off->SetActive(false);
        auto* group = Engine::CreateObject("Group", root->transform());
        // The child below is never deactivated itself, so it is ignored purely because of its
        // parent: what counts is being active in the hierarchy, not the object's own flag.
        group->SetActive(false);
        auto* child = Engine::CreateObject("FeatureSpeed", group->transform());
        child->AddComponent<FeatureSpeed>()->state = AbstractFeature::State::Testing;
        root->AddComponent<FeatureManager>();
        return root;
    };
    SceneObject* root = Engine::Instantiate(t);
    EXPECT_FALSE(gm->EnableSpeed());
    // Activated later, the next Reset applies it; Reset never switches anything off.
    root->transform()->GetChild(0)->gameObject()->SetActive(true);
    // Child 0 is the variant that was inactive itself; the one in the group stays inactive, so the
    // switch can come from child 0 alone.
    root->GetComponent<FeatureManager>()->Reset();
    EXPECT_TRUE(gm->EnableSpeed());
    root->transform()->GetChild(0)->gameObject()->SetActive(false);
    root->GetComponent<FeatureManager>()->Reset();
    EXPECT_TRUE(gm->EnableSpeed());
}

TEST_F(FeatureFixture, WithoutGameManagerAVariantWarnsAndChangesNothing) {
    // Drops the GameManager that SetUp made, so the variants find none.
    Engine::Reset();
    Settings::UseMemory();
    // Has to be in place before MakeFeatures, since the warnings are logged while the variants are
    // being created.
    LogCapture capture;
    MakeFeatures({"FeatureSpeed", "FeatureSkin"});
    EXPECT_GT(capture.CountContaining("before the GameManager exists"), 0);
}

TEST_F(FeatureFixture, TheNewHomeLayoutIsAppliedOnceThoughTwoAskForIt) {
    SceneObject* highlight = Engine::CreateObject("PlayerHighLight");
    highlight->transform()->SetLocalPosition({1.f, 2.f, 3.f});
    // Registered before the variants are built, because FeatureSkin applies the layout on creation
    // and would otherwise have no highlight to move.
    ui->references.PlayerHighLight = highlight->transform();
    MakeFeatures({"FeatureSkin"});  // applies the layout
    Frames(2);                      // the game's start asks again
    ui->SetNewHome();
    Vector3 p = highlight->transform()->localPosition();
    // From (1, 2, 3) the highlight ends 1.1 lower in x and 1.1 higher in z. Shifting it by that
    // much a second time would give -1.2 and 5.2, so these values show that the repeated requests
    // did nothing.
    EXPECT_FLOAT_EQ(p.x, -0.1f);
    EXPECT_FLOAT_EQ(p.y, 2.f);
    EXPECT_FLOAT_EQ(p.z, 4.1f);
}

TEST(FeatureCatalogTest, ParsesNamesPresetsAndRejectsUnknownOnes) {
    const std::vector<std::string> full = {"FeatureGrowingPlayer", "FeatureMaps", "FeatureNewCutAlgo",
                                           "FeaturePokedex", "FeatureSkin"};
    struct Case {
        std::string text;
        bool ok;
        std::vector<std::string> variants;
    };
    // Items are trimmed, matched without regard to case and may drop the Feature prefix.
    // Duplicates merge, presets combine with names, and the result follows catalogue order, so "
    // speed , ZOOM " gives FeatureSpeed then FeatureZoom. One unknown or blank item, or the bare
    // prefix, rejects the whole text.
    const std::vector<Case> cases = {
        {"none", true, {}},
        {"full", true, full},
        {"FeatureZoom,Speed", true, {"FeatureSpeed", "FeatureZoom"}},  // catalogue order
        {" speed , ZOOM ", true, {"FeatureSpeed", "FeatureZoom"}},
        {"Speed,FeatureSpeed", true, {"FeatureSpeed"}},
        {"none,Maps", true, {"FeatureMaps"}},
        {"full,Maps", true, full},
        {"Bogus", false, {}},
        {"Speed,Bogus", false, {}},
        {"", false, {}},
        {"Speed,,Zoom", false, {}},
        {"Feature", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // Starts non-empty to prove that a successful parse replaces the output rather than
        // appending: "none" has to leave it empty.
        std::vector<std::string> got = {"stale"};
        std::string error;
        bool ok = FeatureCatalog::Parse(c.text, got, error);
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(got, c.variants);
        } else {
            // Says what was wrong and what would have been right.
            EXPECT_NE(error.find("FeatureSkinCoins"), std::string::npos) << error;
            EXPECT_NE(error.find("full"), std::string::npos) << error;
        }
    }
    std::string error;
    std::vector<std::string> got;
    // The message also has to quote the offending item itself, not the whole text or the valid
    // "Speed" before it.
    FeatureCatalog::Parse("Speed,Bogus", got, error);
    EXPECT_NE(error.find("\"Bogus\""), std::string::npos) << error;
}

TEST(FeatureCatalogTest, TheListShowsEveryVariantWithItsSwitchesAndThePresets) {
    std::string text = FeatureCatalog::ListText();
    EXPECT_EQ(FeatureCatalog::Variants().size(), 20u);
    for (const auto& v : FeatureCatalog::Variants()) {
        // The trailing space keeps a name from matching a longer one that begins the same way:
        // "FeatureSkin " doesn't find FeatureSkinCoins.
        size_t at = text.find(v.name + " ");
        ASSERT_NE(at, std::string::npos) << v.name;
        // Cuts out the variant's own line, so a switch listed for another variant can't satisfy
        // the check. On a last line without a newline the length is oversized and substr stops at
        // the end of the text.
        std::string line = text.substr(at, text.find('\n', at) - at);
        for (const std::string& s : v.switches) EXPECT_NE(line.find(s), std::string::npos) << line;
    }
    EXPECT_NE(text.find("none: every switch off"), std::string::npos);
    EXPECT_NE(text.find("full: FeatureGrowingPlayer"), std::string::npos);
}

// The real game scene: the run's set decides which variant objects are active.
class FeatureSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The console level is global, so TearDown sets it back to Info for the tests that follow.
        Log::SetConsoleLevel(LogLevel::Error);
        RegisterGameScenes();
    }
    void TearDown() override {
        FeatureCatalog::SetRunSet({});
        EngineFixture::TearDown();
        Log::SetConsoleLevel(LogLevel::Info);
    }
};

TEST_F(FeatureSceneTest, TheGameSceneActivatesTheRunSetOnly) {
    // Stored before the load, because the variant objects are built and activated as part of the
    // scene.
    FeatureCatalog::SetRunSet({"FeatureSpeed", "FeatureNewCutAlgo"});
    Engine::LoadSceneNow("game");
    Frame();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(SwitchesOn(gm), (Names{"EnableSpeed", "EnableNewCutAlgo"}));
    EXPECT_EQ(gm->PlayerSpeed, 15.f);
    SceneObject* fm = Engine::Find("FeatureManager");
    ASSERT_NE(fm, nullptr);
    EXPECT_TRUE(fm->transform()->Find("FeatureSpeed")->gameObject()->activeSelf());
    // The unchosen variant is still found by name: it exists in the scene and is merely inactive.
    EXPECT_FALSE(fm->transform()->Find("FeatureZoom")->gameObject()->activeSelf());
}

TEST_F(FeatureSceneTest, VibrationSavedOffShowsOffAtLaunch) {
    // Saved before the scene loads, as a previous run would have left it, so that the launch reads
    // it. The bar shows the setting with two images, and checking both catches one that is left
    // visible beside the other.
    StoredData::SetFlag(GameManager::PLAYER_PREFS_VIBRATION, false);
    Engine::LoadSceneNow("game");
    Frame();
    SettingsBar* bar = UIManager::Instance->references.SettingsBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(GameManager::instance->Vibrations());
    EXPECT_FALSE(bar->references.VibrationOnImage->gameObject()->activeSelf());
    EXPECT_TRUE(bar->references.VibrationOffImage->gameObject()->activeSelf());
}

}  // namespace
