/*
 * Drives the developer panel inside the real game scene the way a tester would: keys, taps, typing
 * and scrolling go in, and the game's managers, the settings store or the panel's own controls are
 * read to see what came of it. The base fixture allows test mode, loads the scene and keeps the
 * panel's manager; the derived fixtures change one condition, such as screen size, language or
 * rendering, and must do so before the base SetUp() loads the scene. Static switches outlive a
 * test, so TearDown() puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/Playground.h"
#include "core/FollowTarget.h"
#include "core/StoredData.h"
#include "devtools/DebugManager.h"
#include "devtools/DebugPanelOpener.h"
#include "modes/FeatureCatalog.h"
#include "participants/ColorManager.h"
#include "participants/ZoneManager.h"
#include "platform/input/InputState.h"
#include "platform/render/Vignette.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/game/GameScene.h"
#include "services/LocalizationManager.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TextChecks.h"

namespace {

// The real game scene with its test panel, driven through the panel's own controls.
class DebugPanelTest : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        // Set ahead of the scene load, so that it is already in force when the scene's objects
        // wake.
        DebugPanelOpener::SetTestModeAllowed(allowTestMode);
        RegisterGameScenes();
        Engine::LoadSceneNow("game");
        Frames(3);
        dm = DebugManager::Instance.get();
        // Every helper below goes through dm, so a scene without the panel stops the test here.
        ASSERT_NE(dm, nullptr);
    }
    void TearDown() override {
        // The permission is static and would otherwise leak into the next test.
        DebugPanelOpener::SetTestModeAllowed(false);
        ScreensTestBase::TearDown();
    }
    DebugManager::EditorReferences& R() { return dm->references; }
    InputState& In() { return Engine::Service<InputState>(); }
    // Press and release each get a frame of their own, so that two calls in a row are seen as two
    // separate presses.
    void PressF1() {
        In().KeyDown(KeyCode::F1);
        Frame();
        In().KeyUp(KeyCode::F1);
        Frame();
    }
    // The point is worked out from height, so it stays in the corner on the other screen shapes
    // too.
    void CornerTaps(int n) {
        for (int i = 0; i < n; ++i) Tap(Vector2{10.f, float(height) - 10.f});
    }
    // Asks for activeInHierarchy, so a window under a switched-off parent counts as hidden.
    bool WindowShown() { return R().testModeWindow && R().testModeWindow->activeInHierarchy(); }
    ScrollRect* Scroll() { return R().testModeMainPanel->GetComponentInChildren<ScrollRect>(); }
    // Focus by a tap, replace the text by typing, end with Return.
    void TypeInto(InputField* field, const std::string& text) {
        Tap(field);
        ASSERT_TRUE(field->isFocused());
        // An empty text is typed as one space, so there is still a character to take the place of
        // the old text.
        In().TextInput(text.empty() ? std::string(" ") : text);
        Frame();
        In().KeyDown(KeyCode::Return);
        Frame();
        In().KeyUp(KeyCode::Return);
        Frame();
    }
    int Participants() { return ZoneManager::Instance()->GetNbPlayers(); }

    // Read once in SetUp(), so a derived fixture has to change it before calling the base.
    bool allowTestMode = true;
    // Belongs to the loaded scene; after a reload, fetch DebugManager::Instance again, as the
    // reset test does.
    DebugManager* dm = nullptr;
};

// The same scene with test mode not allowed, as a player has it.
class NormalRunTest : public DebugPanelTest {
protected:
    void SetUp() override {
        allowTestMode = false;
        DebugPanelTest::SetUp();
    }
};

TEST_F(NormalRunTest, ThePanelNeverOpensOutsideTestMode) {
    EXPECT_FALSE(WindowShown());
    // Both ways of opening are tried, and neither may have an effect.
    PressF1();
    CornerTaps(5);
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(dm->TestModeEnabled());
}

TEST_F(DebugPanelTest, F1OrFiveCornerTapsOpenItAndTheTabHidesIt) {
    EXPECT_FALSE(WindowShown());
    // One tap short of the gesture; the next one completes it, so the count carries over between
    // the two calls.
    CornerTaps(4);
    EXPECT_FALSE(WindowShown());
    CornerTaps(1);
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(dm->IsShown());
    // The tab folds the main part away and brings it back; F1 does the same.
    Button* tab = R().testModeToggleDisplay->GetComponent<Button>();
    Tap(tab);
    EXPECT_FALSE(R().testModeMainPanel->activeSelf());
    EXPECT_LT(R().testModeToggleDisplay->alpha, 1.f);
    PressF1();
    EXPECT_TRUE(R().testModeMainPanel->activeSelf());
    EXPECT_EQ(R().testModeToggleDisplay->alpha, 1.f);
    // Five taps on the tab fold and unfold it five times, no more.
    for (int i = 0; i < 5; ++i) Tap(tab);
    // It was unfolded before the loop, so an odd number of switches leaves it folded; one switch
    // too many would leave it open.
    EXPECT_FALSE(R().testModeMainPanel->activeSelf());
}

TEST_F(DebugPanelTest, SlowTapsOrTapsAwayFromTheCornerDoNotOpenIt) {
    for (int i = 0; i < 5; ++i) {
        Tap(Vector2{10.f, float(height) - 10.f});
        // Four pauses of 0.6 s put at least 2.4 s between the first tap and the fifth.
        Seconds(0.6f);  // five taps take longer than the window
    }
    EXPECT_FALSE(WindowShown());
    CornerTaps(3);
    Tap(Vector2{270.f, 480.f});
    // Five corner taps in all, but the stray one breaks the run into 3 and 2, neither of which is
    // enough.
    CornerTaps(2);
    EXPECT_FALSE(WindowShown());
}

TEST_F(DebugPanelTest, DisablingEnemiesEmptiesTheBoardAndReEnablingRestoresFourteen) {
    Frames(60);
    ASSERT_EQ(Participants(), 13);  // bots behind the home screen
    GameManager::instance->Play(false);
    Frames(30);
    // The human has joined the 13 bots.
    ASSERT_EQ(Participants(), 14);
    PressF1();
    Tap(R().toggleDisableEnemies.get());
    EXPECT_TRUE(R().toggleDisableEnemies->isOn());
    EXPECT_EQ(GameManager::instance->NbPlayers, 1);
    // The bots do not have to vanish at once; two seconds are allowed for the board to empty.
    Frames(120);
    EXPECT_EQ(Participants(), 1);
    EXPECT_NE(ZoneManager::Instance()->GetPlayerByID(1), nullptr);  // the human plays on
    Tap(R().toggleDisableEnemies.get());
    EXPECT_EQ(GameManager::instance->NbPlayers, 14);
    Frames(120);
    EXPECT_EQ(Participants(), 13);  // topped up to 14 less the one who left
}

TEST_F(DebugPanelTest, SwitchesReachTheGameAndShowItsStateWhenOpened) {
    GameManager* gm = GameManager::instance.get();
    // Feedbacks are switched on before the panel opens, so the "disable" toggle is known to start
    // off.
    gm->SetEnableFeedbacks(true);
    PressF1();
    EXPECT_FALSE(R().toggleDisableFeedback->isOn());
    struct Case {
        Ref<Toggle> toggle;
        // Reads the game, not the toggle. For switches that disable something already expressed as
        // enabled, the reader negates it.
        std::function<bool()> state;  // what the toggle being on means
    };
    const std::vector<Case> cases = {
        {R().toggleUnlockSkins, [gm] { return gm->UnlockSkins(); }},
        {R().toggleDisableFeedback, [gm] { return !gm->EnableFeedbacks(); }},
        {R().toggleDisableCrown, [gm] { return gm->CrownDisabled(); }},
        {R().toggleHideUI, [gm] { return gm->HideUI(); }},
        {R().toggleHidePlayer, [gm] { return gm->HidePlayer(); }},
        {R().toggleHidePseudos, [gm] { return gm->HidePseudos(); }},
        {R().toggleForceCrownOnPlayer, [gm] { return gm->ForceCrownOnPlayer(); }},
        {R().toggleDesactiveCamVignette,
         [this] { return !R().Cam->gameObject()->GetComponent<Vignette>()->enabled(); }},
        {R().toggleShowJoystick,
         [this] { return R().imageJoystick->GetComponent<CanvasGroup>()->alpha > 0.f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle->gameObject()->name);
        bool before = c.toggle->isOn();
        Tap(c.toggle.get());
        EXPECT_EQ(c.toggle->isOn(), !before);
        // Also proves that toggle and game agreed at the start: a toggle that showed the wrong
        // state would end up opposite to the game here.
        EXPECT_EQ(c.state(), !before);
        // The second tap restores the first state, so that hiding the UI, for one, does not carry
        // over into the next case.
        Tap(c.toggle.get());
        EXPECT_EQ(c.state(), before);
    }
}

TEST_F(DebugPanelTest, OpeningAgainDoesNotAddTheDropdownOptionsTwice) {
    int palette = ColorManager::Instance->PaletteSize();
    PressF1();
    PressF1();  // folds away
    PressF1();  // and back
    // Enabling test mode directly while it is already on must not fill the lists again either.
    dm->EnableTestMode();
    EXPECT_EQ(int(R().playerColorDropdown->options.size()), palette);
    EXPECT_EQ(R().abTestDropDown->options.size(), 1u);
    EXPECT_EQ(R().abTestDropDown->options[0].text, "None");
    // The option shown is the player's colour, and picking one gives it to him.
    ColorManager* colors = ColorManager::Instance.get();
    EXPECT_EQ(R().playerColorDropdown->value(), colors->PlayerColorIndex());
    // The modulo wraps the last colour to the first, which keeps the index inside the palette.
    int other = (colors->PlayerColorIndex() + 1) % palette;
    // Setting the value from code still notifies the panel, which passes the choice on to the
    // colour manager.
    R().playerColorDropdown->SetValue(other);
    EXPECT_EQ(colors->PlayerColorIndex(), other);
    EXPECT_EQ(R().playerColorDropdown->GetComponent<Image>()->color, colors->GetColorForIndex(other));
}

TEST_F(DebugPanelTest, FieldsShowTheCurrentValuesAndRejectBadNumbers) {
    GameManager* gm = GameManager::instance.get();
    FollowTarget* follow = R().Cam->gameObject()->GetComponent<FollowTarget>();
    PressF1();
    // These are the game's starting camera sizes, put into the fields when the panel opens.
    EXPECT_EQ(R().textCamSizeMin->text(), "20");
    EXPECT_EQ(R().textCamSizeMax->text(), "30");
    EXPECT_EQ(R().textCamOffsetY->text(), DebugManager::NumberText(follow->references.offset.y));
    Scroll()->SetVerticalNormalizedPosition(0.f);  // the camera rows are at the bottom
    Frame();

    TypeInto(R().textCamOffsetX.get(), "2.5");
    EXPECT_EQ(follow->references.offset.x, 2.5f);
    TypeInto(R().textCamSizeMin.get(), "18");
    EXPECT_EQ(gm->CameraMinSize, 18.f);
    TypeInto(R().textCamRotationY.get(), "10");
    EXPECT_NEAR(R().Cam->transform()->eulerAngles().y, 10.f, 1e-3f);

    // Taken after the valid edits, so the loop checks that bad text keeps the latest good value
    // and not the starting one.
    const Vector3 offset = follow->references.offset;
    const Vector3 angles = R().Cam->transform()->eulerAngles();
    // Besides plain words this covers numbers that must still fail: "1e40" is beyond the float
    // range, "2,5" has a comma and "3x" has something left over.
    for (const char* bad : {"abc", "nan", "inf", "-inf", "1e40", "2,5", "3x", " "}) {
        SCOPED_TRACE(bad);
        TypeInto(R().textCamOffsetX.get(), bad);
        EXPECT_EQ(follow->references.offset.x, offset.x);
        EXPECT_EQ(R().textCamOffsetX->text(), "2.5");  // the field shows the kept value
        TypeInto(R().textCamRotationZ.get(), bad);
        EXPECT_NEAR(R().Cam->transform()->eulerAngles().z, angles.z, 1e-3f);
        TypeInto(R().textCamSizeMax.get(), bad);
        EXPECT_EQ(gm->CameraMaxSize, 30.f);
    }
    // These parse as numbers, but a camera size must be above zero; "-0" is caught by that same
    // rule.
    for (const char* bad : {"0", "-4", "-0"}) {
        SCOPED_TRACE(bad);
        TypeInto(R().textCamSizeMin.get(), bad);
        EXPECT_EQ(gm->CameraMinSize, 18.f);
        EXPECT_EQ(R().textCamSizeMin->text(), "18");
    }
    // Editing the x offset must leave the other two axes as they were.
    EXPECT_EQ(follow->references.offset.y, offset.y);
    EXPECT_EQ(follow->references.offset.z, offset.z);
}

TEST_F(DebugPanelTest, ColourFieldsPaintTheBoardAndKeepTheColourOnBadText) {
    Playground* pg = Playground::Instance.get();
    GameManager* gm = GameManager::instance.get();
    PressF1();
    EXPECT_EQ(R().textColorPlayground->text(), pg->Color.ToHtmlRGB());
    EXPECT_EQ(R().textColorBackgroundTop->text(), gm->GetBackgroundColor("_ColorTop").ToHtmlRGB());
    Scroll()->SetVerticalNormalizedPosition(0.55f);
    Frame();
    // The colour is accepted with a leading "#" here, and without one and in lower case further
    // down; the game reports it in upper case without the sign.
    TypeInto(R().textColorPlayground.get(), "#FF8000");
    EXPECT_EQ(pg->Color.ToHtmlRGB(), "FF8000");
    EXPECT_EQ(R().imageColorPlayground->color.ToHtmlRGB(), "FF8000");
    TypeInto(R().textColorBackgroundMid.get(), "00ff00");
    EXPECT_EQ(gm->GetBackgroundColor("_ColorMid").ToHtmlRGB(), "00FF00");
    // Not hex, five digits, no digits and seven digits.
    for (const char* bad : {"zzz", "12345", "#", "FF80001"}) {
        SCOPED_TRACE(bad);
        TypeInto(R().textColorPlayground.get(), bad);
        EXPECT_EQ(pg->Color.ToHtmlRGB(), "FF8000");
        // The field goes back to the last good colour, so it never shows a value the game does not
        // have.
        EXPECT_EQ(R().textColorPlayground->text(), "FF8000");
        TypeInto(R().textColorBackgroundMid.get(), bad);
        EXPECT_EQ(gm->GetBackgroundColor("_ColorMid").ToHtmlRGB(), "00FF00");
    }
}

TEST_F(DebugPanelTest, ResetAsksFirstThenErasesEverythingAndTheGameStartsAfresh) {
    // Gives the store something to lose: the keys checked after the reset are written by these
    // calls.
    GameManager::instance->SetEnableCoins(true);
    GameManager::instance->AddCoins(120);
    GameManager::instance->SetBestScore(33.f);
    GameManager::instance->SetVibration();
    Settings::SetInt(StoredData::isFirstEnter, 1);
    Settings::SetString(StoredData::PLAYER_PREFS_PLAYER_NAME, "Kiwi");
    PressF1();
    // Switches the vignette off, a change to the scene that the reset must also undo.
    Tap(R().toggleDesactiveCamVignette.get());
    Scroll()->SetVerticalNormalizedPosition(0.f);
    Frame();

    Tap(R().resetButton->GetComponent<Button>());
    ASSERT_TRUE(R().resetConfirm->activeSelf());
    EXPECT_TRUE(Settings::HasKey(StoredData::COINS));  // nothing erased before the answer
    Button* cancel = R().resetConfirm->transform()->Find("Cancel")->gameObject()->GetComponent<Button>();
    Tap(cancel);
    EXPECT_FALSE(R().resetConfirm->activeSelf());
    EXPECT_TRUE(Settings::HasKey(StoredData::COINS));

    Tap(R().resetButton->GetComponent<Button>());
    Button* erase = R().resetConfirm->transform()->Find("Erase")->gameObject()->GetComponent<Button>();
    // Pressed directly and not tapped, so no frame passes and the keys are checked before the
    // newly loaded scene can write any of them again.
    erase->Press();
    for (const std::string& key :
         {StoredData::COINS, StoredData::PLAYER_PREFS_BEST_SCORE, StoredData::PLAYER_PREFS_VIBRATION,
          StoredData::isFirstEnter, StoredData::PLAYER_PREFS_PLAYER_NAME})
        EXPECT_FALSE(Settings::HasKey(key)) << key;
    EXPECT_TRUE(R().Cam->gameObject()->GetComponent<Vignette>()->enabled());

    Frames(3);  // the scene loads again, as on a first start
    // The old manager went with the old scene, so the pointer has to be fetched again.
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->Coins(), 0);
    EXPECT_EQ(gm->BestScore(), 0.f);
    EXPECT_TRUE(gm->Vibrations());
    EXPECT_FALSE(Settings::HasKey(StoredData::isFirstEnter));  // the tutorial shows again
    EXPECT_NE(DebugManager::Instance.get(), nullptr);
    EXPECT_FALSE(DebugManager::Instance->TestModeEnabled());
}

// The back key backs out of the reset question, then folds the panel away; only then does the
// home screen behind it quit.
TEST_F(DebugPanelTest, TheBackKeyClosesTheQuestionThenThePanelBeforeQuitting) {
    // One full press and release, so that each call can close one layer at most.
    auto back = [this] {
        In().KeyDown(KeyCode::Escape);
        Frame();
        In().KeyUp(KeyCode::Escape);
        Frame();
    };
    PressF1();
    ASSERT_TRUE(dm->IsShown());
    dm->CALLBACK_BUTTON_ResetGame();
    ASSERT_TRUE(R().resetConfirm->activeSelf());
    back();
    EXPECT_FALSE(R().resetConfirm->activeSelf());
    EXPECT_TRUE(dm->IsShown());
    back();
    EXPECT_FALSE(dm->IsShown());
    // Folding the panel has used up the key press; it must not reach the home screen as well.
    EXPECT_FALSE(Engine::QuitRequested());
    back();
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST(DebugNumberTest, ParsesWholeFiniteNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {{"12.5", true, 12.5f}, {" -3 ", true, -3.f}, {"+4", true, 4.f},
                          {"1e3", true, 1000.f}, {"", false, 0},       {"abc", false, 0},
                          {"nan", false, 0},     {"inf", false, 0},    {"1e40", false, 0},
                          {"1.5.2", false, 0},   {"--1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = DebugManager::ParseNumber(c.text);
        // Stops before the value is read, since reading an empty optional is undefined behaviour.
        ASSERT_EQ(v.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*v, c.value);
        }
    }
    // The text has no padding zeros or float noise, so 20 shows as "20" and -21.13 keeps its two
    // decimals.
    EXPECT_EQ(DebugManager::NumberText(-21.13f), "-21.13");
    EXPECT_EQ(DebugManager::NumberText(20.f), "20");
}

// The panel's size on screens of different shapes.
class DebugPanelShapeTest : public DebugPanelTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        // The size must be set before the base loads the scene, because the layout is made for it.
        width = GetParam().first;
        height = GetParam().second;
        DebugPanelTest::SetUp();
    }
};

TEST_P(DebugPanelShapeTest, NarrowerThanOneToTwoDrawsTheMainPartAtEightyPercent) {
    // 400 x 960 (0.417) and 1080 x 2400 (0.45) are narrow; 480 x 960 is exactly 0.5 and keeps full
    // size, as does 540 x 960 (0.5625).
    bool narrow = float(width) / float(height) < 0.5f;
    float expected = narrow ? DebugManager::kNarrowScale : 1.f;
    EXPECT_FLOAT_EQ(R().testModeMainPanel->transform()->localScale().x, expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, DebugPanelShapeTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{400, 960}, std::pair{480, 960},
                                           std::pair{1080, 2400}));

}  // namespace

namespace {

// The panel speaks the language of the screens under it: in Chinese not one of its fixed texts
// is left in English (the values in its fields and lists are data, not words).
class DebugPanelChineseTest : public DebugPanelTest {
protected:
    void SetUp() override {
        // Chosen before the scene loads, so the panel's texts are built in Chinese from the start.
        LocalizationManager::runLanguage = "zh";
        DebugPanelTest::SetUp();
    }
    void TearDown() override {
        DebugPanelTest::TearDown();
        // The language is static; clearing it keeps the next tests out of Chinese.
        LocalizationManager::runLanguage.clear();
    }
    // Climbs from the text to the root and stops at the first input field or dropdown, so nested
    // labels and list entries are recognised too.
    static bool InAField(Text* t) {
        for (Transform* p = t->transform(); p; p = p->parent())
            if (p->gameObject()->GetComponent<InputField>() || p->gameObject()->GetComponent<Dropdown>())
                return true;
        return false;
    }
};

TEST_F(DebugPanelChineseTest, NoFixedTextIsLeftInEnglish) {
    PressF1();
    R().resetButton->GetComponent<Button>()->Press();  // the question it asks too
    Frame();
    std::vector<Text*> texts = R().testModeWindow->GetComponentsInChildren<Text>(false);
    // Guards against an empty pass: with no texts found, the loop below would check nothing.
    ASSERT_GT(texts.size(), 20u);
    for (Text* t : texts) {
        if (InAField(t)) continue;
        EXPECT_FALSE(HasLatinWord(t->text)) << t->gameObject()->name << ": \"" << t->text << "\"";
    }
}

class DebugPanelPictureTest : public DebugPanelTest {
protected:
    void SetUp() override {
        // Must be on before the base SetUp(), so the scene comes up with rendering and Snapshot()
        // has pixels to read.
        render = true;
        DebugPanelTest::SetUp();
    }
};

// Pictures of the open panel, at the top and scrolled down: the panel is drawn over the game and
// its white card covers the middle of the screen.
TEST_F(DebugPanelPictureTest, TheOpenPanelCoversTheScreen) {
    PressF1();
    Seconds(0.5f);
    Picture top = Snapshot("debug_panel_top");
    ASSERT_FALSE(top.pixels.empty());
    // Each pixel is compared with a tolerance of 12, which leaves room for blending at the card's
    // surface.
    EXPECT_TRUE(Near(top.At({270.f, 300.f}), Color32{246, 247, 251, 255}, 12)) << top.At({270.f, 300.f});
    Scroll()->SetVerticalNormalizedPosition(0.f);
    Frame();
    R().resetButton->GetComponent<Button>()->Press();
    Snapshot("debug_panel_bottom");
    PressF1();
    Picture folded = Snapshot("debug_panel_folded");
    // The same point as above no longer shows the card's colour, so the game is visible again once
    // the panel is folded.
    EXPECT_FALSE(Near(folded.At({270.f, 300.f}), Color32{246, 247, 251, 255}, 4));
}

}  // namespace
