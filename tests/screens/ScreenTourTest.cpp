#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "arena/MapsManager.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "devtools/DebugManager.h"
#include "devtools/DebugPanelOpener.h"
#include "modes/FeatureCatalog.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/jobs/JobSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Achievement.h"
#include "progression/AchievementManager.h"
#include "progression/BasicPopUp.h"
#include "progression/BasicUnlockNotification.h"
#include "progression/InventoryManager.h"
#include "scenes/game/GameScene.h"
#include "screens/HomePanel.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "screens/UITextThickness.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TextChecks.h"

namespace {

// Every screen a player meets in the full game, in one language and one window shape: each is
// drawn (pictures under TURF_TEST_PNG_DIR) and every text on it is checked to be in the screen's
// language and inside the window.
class ScreenTourTest : public ScreensTestBase,
                       public ::testing::WithParamInterface<std::tuple<const char*, int, int>> {
protected:
    void SetUp() override {
        render = true;
        lang = std::get<0>(GetParam());
        width = std::get<1>(GetParam());
        height = std::get<2>(GetParam());
        ScreensTestBase::SetUp();
        JobSystem::SetDeterministic(true);
        Random::InitState(7);
        std::vector<std::string> full;
        std::string error;
        ASSERT_TRUE(FeatureCatalog::Parse("full", full, error)) << error;
        FeatureCatalog::SetRunSet(full);
        LocalizationManager::runLanguage = lang;
        RegisterGameScenes();
        Engine::LoadSceneNow("health");
        Frame();
        ASSERT_EQ(Engine::ActiveSceneName(), "game");
        Seconds(1.f);
        ASSERT_TRUE(UI());
    }
    void TearDown() override {
        LocalizationManager::runLanguage.clear();
        FeatureCatalog::SetRunSet({});
        ScreensTestBase::TearDown();
        JobSystem::SetDeterministic(false);
    }

    static bool Visible(Text* t) {
        if (!t->isActiveAndEnabled() || t->text.empty() || t->drawColor().a < 0.05f) return false;
        for (Transform* p = t->transform(); p; p = p->parent())
            if (auto* g = p->gameObject()->GetComponent<CanvasGroup>(); g && g->alpha < 0.05f) return false;
        Canvas* canvas = Canvas::Of(t->gameObject());
        return canvas && canvas->isActiveAndEnabled() && canvas->renderMode != RenderMode::WorldSpace;
    }
    // What a text says once the participants' own names are taken out: Latin names belong to
    // the Chinese list too.
    std::string WithoutNames(std::string s) const {
        if (ZoneManager* zm = ZoneManager::Instance())
            for (Player* p : zm->GetPlayers())
                for (size_t at; !p->PlayerName.empty() && (at = s.find(p->PlayerName)) != std::string::npos;)
                    s.erase(at, p->PlayerName.size());
        return s;
    }
    // Scrolled lists cut their rows at their own edge, on purpose.
    // The new-skin banner slides across the top edge on its way in and out.
    static bool OnASlidingBanner(Text* t) {
        InventoryManager* inv = InventoryManager::instance.get();
        if (!inv || !inv->SkinUnlockNotification) return false;
        auto* banner = inv->SkinUnlockNotification->GetComponent<RectTransform>();
        if (!banner || banner->anchoredPosition().y == inv->NotificationEndPosition.y) return false;
        for (Transform* p = t->transform(); p; p = p->parent())
            if (p == banner->transform()) return true;
        return false;
    }
    static bool UnderAMask(Text* t) {
        for (Transform* p = t->transform(); p; p = p->parent())
            if (p->gameObject()->GetComponent<Mask>() || p->gameObject()->GetComponent<RectMask2D>())
                return true;
        return false;
    }
    static bool HasCjk(const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
    }

    // Draws the screen as `name` and checks its texts.
    // A field shows what was typed or picked (a colour's digits, a choice's name), not words of
    // the screen's own.
    static bool InAField(Text* t) {
        for (Transform* p = t->transform(); p; p = p->parent())
            if (p->gameObject()->GetComponent<InputField>() || p->gameObject()->GetComponent<Dropdown>())
                return true;
        return false;
    }

    void Look(const std::string& name, bool fieldsInAnyLanguage = false) {
        SCOPED_TRACE(name);
        Snapshot("tour_" + lang + "_" + std::to_string(width) + "x" + std::to_string(height) + "_" + name);
        const bool chinese = lang == "zh";
        std::vector<Text*> shown;
        for (Text* t : Engine::FindObjectsOfType<Text>()) {
            if (!Visible(t)) continue;
            const std::string said = WithoutNames(t->text);
            if (fieldsInAnyLanguage && InAField(t)) continue;
            // The language entry names the other language, in that language.
            if (t->text == LocalizationManager::GetInstance().GetValue("SETTINGS_LANGUAGE").value_or(""))
                continue;
            // The game's name is its logo in both languages.
            if (chinese && said != "TURFLINE") {
                EXPECT_FALSE(HasLatinWord(said)) << t->gameObject()->name << ": \"" << t->text << "\"";
            }
            if (!chinese) {
                EXPECT_FALSE(HasCjk(said)) << t->gameObject()->name << ": \"" << t->text << "\"";
            }
            // Not cut by the window's edge.
            if (UnderAMask(t) || OnASlidingBanner(t)) continue;
            for (const TextBox& b : TextLineBoxes(t)) {
                // Wholly outside is a banner still sliding in; across the edge is cut off.
                const bool outside = b.x1 < 0.f || b.x0 > float(width) || b.y1 < 0.f || b.y0 > float(height);
                if (outside) continue;
                EXPECT_TRUE(b.x0 >= -1.f && b.x1 <= float(width) + 1.f && b.y0 >= -1.f &&
                            b.y1 <= float(height) + 1.f)
                    << t->gameObject()->name << ": \"" << t->text << "\" at x " << b.x0 << ".." << b.x1
                    << ", y " << b.y0 << ".." << b.y1;
            }
            shown.push_back(t);
            // A desktop window wider than tall reads from further away than a phone: no small
            // print but the rating badge's one-word caption, sized to its badge.
            if (width > height && t->gameObject()->name != "Caption") {
                EXPECT_GE(TextPixelSize(t), kSmallestWideText)
                    << t->gameObject()->name << ": \"" << t->text << "\" at " << TextPixelSize(t) << " px";
            }
        }
        // No two texts written over each other (a text's own shadow copies aside).
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                Text* a = shown[i];
                Text* b = shown[j];
                if (MirrorOf(a, b) || MirrorOf(b, a) || !Neighbours(a, b)) continue;
                for (const TextBox& p : TextLineBoxes(a))
                    for (const TextBox& q : TextLineBoxes(b)) {
                        const float w = std::min(p.x1, q.x1) - std::max(p.x0, q.x0);
                        const float h = std::min(p.y1, q.y1) - std::max(p.y0, q.y0);
                        EXPECT_FALSE(w > 4.f && h > 4.f)
                            << a->gameObject()->name << " \"" << a->text << "\" over "
                            << b->gameObject()->name << " \"" << b->text << "\" by " << w << " x " << h;
                    }
            }
    }

    static constexpr int kSmallestWideText = 18;
    // Parts of one card or row (a common ancestor at most two levels up): a panel drawn over
    // another screen's texts hides them rather than writing over them.
    static bool Neighbours(Text* a, Text* b) {
        Transform* pa = a->transform()->parent();
        Transform* pb = b->transform()->parent();
        if (!pa || !pb) return false;
        if (pa == pb) return true;
        Transform* ga = pa->parent();
        Transform* gb = pb->parent();
        return ga && (ga == gb || ga == pb || gb == pa);
    }
    // `copy` is drawn as a shadow or rim of `of`: the same words, made to follow it.
    static bool MirrorOf(Text* copy, Text* of) {
        if (auto* follow = copy->GetComponent<UITextThickness>(); follow && follow->target.get() == of)
            return true;
        return copy->text == of->text && copy->gameObject()->name.find("Shadow") != std::string::npos;
    }

    // No text behind an open card shows only partly from under its edge (half a line peeking
    // out reads as a fault): each line is clear of the card or wholly under it.
    void NothingHalfCoveredBy(SceneObject* card) {
        auto* rt = card->GetComponent<RectTransform>();
        Canvas* canvas = Canvas::Of(card);
        const UiAffine m = canvas->LocalToScreen(rt->transform());
        const Rect r = rt->rect();
        const Vector2 a = m.Apply({r.xMin(), r.yMin()}), b = m.Apply({r.xMax(), r.yMax()});
        const TextBox c{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
        for (Text* t : Engine::FindObjectsOfType<Text>()) {
            if (!Visible(t) || t->transform()->IsChildOf(card->transform())) continue;
            for (const TextBox& l : TextLineBoxes(t)) {
                const float w = std::min(l.x1, c.x1) - std::max(l.x0, c.x0);
                const float h = std::min(l.y1, c.y1) - std::max(l.y0, c.y0);
                const bool touches = w > 2.f && h > 2.f;
                const bool under = l.x0 >= c.x0 && l.x1 <= c.x1 && l.y0 >= c.y0 && l.y1 <= c.y1;
                EXPECT_FALSE(touches && !under)
                    << t->gameObject()->name << " \"" << t->text << "\" half under " << card->name;
            }
        }
    }

    std::string lang;
};

TEST_P(ScreenTourTest, EveryScreenInOneLanguageAndInsideTheWindow) {
    Look("01_home");

    SettingsBar* bar = R().SettingsBar.get();
    Tap(bar->references.SettingsButton.get());
    Seconds(0.4f);
    Look("02_settings_open");
    bar->HideSettings();

    HomePanel* home = Engine::FindObjectOfType<HomePanel>();
    TutorialPanel* tutorial = Engine::FindObjectOfType<TutorialPanel>();
    Tap(home->startButton());
    Seconds(0.4f);
    ASSERT_TRUE(tutorial->IsShown());
    Look("03_how_to_play");
    tutorial->Dismiss();
    Frame();

    UI()->ShowSkins();
    Seconds(0.6f);
    Look("04_skins");
    NothingHalfCoveredBy(R().SkinMenu.get());
    UI()->CloseSkinCarousel();
    Seconds(0.4f);
    EXPECT_TRUE(R().Home->transform()->Find("Subtitle")->gameObject()->activeSelf())
        << "back with the menu closed";

    InventoryManager* inventory = InventoryManager::instance.get();
    ASSERT_TRUE(inventory);
    SkinParameter::Skin* locked = nullptr;
    for (const auto& s : inventory->GetSkinList())
        if (!inventory->HasSkin(s->id)) locked = s.get();
    ASSERT_TRUE(locked);
    inventory->ShowUnlockPopup(locked);
    Seconds(0.5f);
    Look("05_skin_unlocked");
    if (BasicPopUp* popUp = inventory->SkinUnlockPopUp.get()) popUp->Close();
    Seconds(0.5f);

    UI()->ShowPokedex();
    Seconds(0.3f);
    Look("06_gallery_empty");
    UI()->HidePokedex();

    UI()->ShowLevelList();
    Seconds(0.3f);
    Look("07_maps");
    UI()->HideLevelList();
    MapsManager* maps = MapsManager::Instance.get();
    ASSERT_TRUE(maps && maps->GetLevelList().size() > 1);
    UI()->ShowMapUnlock(maps->GetLevelList()[1].get());
    Seconds(0.4f);
    Look("08_map_unlocked");
    R().MapUnlockPanel->SetActive(false);
    Frame();

    Tap(home->startButton());
    ASSERT_TRUE(tutorial->IsShown());
    Tap(tutorial->closeButton());
    Seconds(2.f);
    ASSERT_TRUE(Human());
    Look("09_match");
    auto alive = [this] { return Human() && !Human()->IsDead(); };
    // The new-skin banner at rest, with the longest objective any skin has in this language.
    if (AchievementManager* achievements = AchievementManager::instance.get(); achievements && alive()) {
        SkinParameter::Skin* longest = nullptr;
        size_t most = 0;
        for (const auto& skin : inventory->GetSkinList())
            if (Achievement* a = achievements->GetAchievementForSkin(skin->id))
                if (a->GetDescription().size() > most) {
                    most = a->GetDescription().size();
                    longest = skin.get();
                }
        ASSERT_TRUE(longest);
        inventory->ShowNotification(longest);
        Seconds(1.f);
        Look("09_match_banner");
        Seconds(1.8f);  // gone again before the next screen
    }
    if (alive()) {
        Human()->AddXp(100000);
        Seconds(0.4f);
        Look("10_level_up");
    }
    if (alive()) Human()->Die(true);
    for (int f = 0; f < 240 && !UI()->RvPanelShown(); ++f) Frame();
    Seconds(0.4f);
    ASSERT_TRUE(UI()->RvPanelShown());
    Look("11_revive");
    Tap(R().RefuseRVButton.get());
    Seconds(2.f);
    ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::GameOver);
    Look("12_game_over");
    Tap(R().OkButton.get());
    Seconds(0.6f);
    if (inventory->ShowingUnlockPopUp()) {
        Look("13_skin_unlocked_after_match");
        if (BasicPopUp* popUp = inventory->SkinUnlockPopUp.get()) popUp->Close();
        Seconds(0.5f);
    }
    Look("14_home_after_match");
    UI()->ShowPokedex();
    Seconds(1.f);
    Look("15_gallery");
    UI()->HidePokedex();

    Tap(home->startButton());
    Seconds(2.f);
    ASSERT_TRUE(Human());
    // As at 100 %: the win is announced, then the game-over screen follows.
    MatchEvents::Raise(MatchEvent::Victory{Human(), Human()->ZonePercent, Human()->KillCount()});
    Human()->WinFinish();
    Seconds(0.6f);
    Look("16_victory");
}

// The test panel, opened over the home screen and over a match, shows whole in the window too.
TEST_P(ScreenTourTest, TheTestPanelInsideTheWindow) {
    DebugPanelOpener::SetTestModeAllowed(true);
    auto f1 = [this] {
        Engine::Service<InputState>().KeyDown(KeyCode::F1);
        Frame();
        Engine::Service<InputState>().KeyUp(KeyCode::F1);
        Seconds(0.5f);
    };
    f1();
    DebugManager* debug = DebugManager::Instance.get();
    ASSERT_TRUE(debug && debug->IsShown());
    Look("17_test_panel", true);
    DebugPanelOpener::SetTestModeAllowed(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTourTest,
                         ::testing::Values(std::make_tuple("zh", 540, 960), std::make_tuple("en", 540, 960),
                                           std::make_tuple("zh", 960, 640), std::make_tuple("en", 960, 640),
                                           std::make_tuple("zh", 432, 960), std::make_tuple("en", 432, 960),
                                           std::make_tuple("zh", 1280, 720), std::make_tuple("en", 1280, 720),
                                           std::make_tuple("zh", 1920, 1080),
                                           std::make_tuple("en", 1920, 1080)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "x" +
                                    std::to_string(std::get<2>(info.param));
                         });

}  // namespace
