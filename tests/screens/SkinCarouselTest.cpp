#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StoredData.h"
#include "match/GameManager.h"
#include "modes/FeatureCatalog.h"
#include "participants/ColorManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Achievement.h"
#include "progression/AchievementKeys.h"
#include "progression/AchievementManager.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "progression/SkinList.h"
#include "progression/SkinSlot.h"
#include "progression/SkinSpinner.h"
#include "scenes/game/GameScene.h"
#include "screens/HomePanel.h"
#include "screens/PlayerHighLight.h"
#include "screens/SkinCarousel.h"
#include "screens/SkinUI.h"
#include "services/LocalizationManager.h"
#include "territory/Zone.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// The game scene booted with one skin variant; the skin menu driven through its own buttons and
// pointer drags.
class SkinCarouselTest : public ScreensTestBase {
protected:
    void SetUp() override {
        render = true;
        ScreensTestBase::SetUp();
        JobSystem::SetDeterministic(true);
        Random::InitState(77);
    }
    void TearDown() override {
        ScreensTestBase::TearDown();
        FeatureCatalog::SetRunSet({});
        JobSystem::SetDeterministic(false);
    }
    void Boot(const std::string& variant) {
        FeatureCatalog::SetRunSet({variant});
        RegisterGameScenes();
        Engine::LoadSceneNow("health");
        Frame();
        ASSERT_EQ(Engine::ActiveSceneName(), "game");
        Seconds(0.5f);
        ASSERT_TRUE(UIManager::Instance);
        ASSERT_TRUE(R().SkinCarousel);
    }
    SkinCarousel* Carousel() const { return R().SkinCarousel.get(); }
    InventoryManager* Inventory() const { return InventoryManager::instance.get(); }
    GameManager* GM() const { return GameManager::instance.get(); }
    HomePanel* Home() const { return Engine::FindObjectOfType<HomePanel>(); }
    bool Shown(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
    std::string Centred() const {
        SkinSlot* s = Carousel()->CenteredSlot();
        return s && s->skin ? s->skin->id : std::string();
    }
    // The skins button, then the frames the menu needs to open.
    void Open() {
        Tap(Home()->skinButton());
        Seconds(0.3f);
        ASSERT_TRUE(Carousel()->Inited());
    }
    // A finger dragged across the carousel's picture by `fraction` of its width, in steps.
    void Drag(float fraction) {
        Rect view = ViewRect();
        Vector2 from{view.center().x, view.center().y};
        Vector2 to = from + Vector2{view.width * fraction, 0.f};
        InputState& in = Engine::Service<InputState>();
        in.MouseMove(from);
        in.MouseButton(0, true, from);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            in.MouseMove(from + (to - from) * (float(i) / 8.f));
            Frame();
        }
        in.MouseButton(0, false, to);
        Frame();
    }
    Rect ViewRect() const {
        RectTransform* view = Carousel()->CamView.get();
        UiAffine a = Canvas::Of(view->gameObject())->LocalToScreen(view->transform());
        Rect r = view->rect();
        Vector2 lo = a.Apply({r.x, r.y}), hi = a.Apply({r.xMax(), r.yMax()});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    float ContentX() const { return Carousel()->Content->anchoredPosition().x; }
    void GiveCoins(int coins) {
        Settings::SetInt(StoredData::COINS, coins);
        GM()->AddCoins(coins - GM()->Coins());
    }
};

TEST_F(SkinCarouselTest, OpeningUnrollsThePanelBuildsTheModelsAtTheEndOfTheFrameAndClearsTheBadge) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    RectTransform* panel = R().SkinMenu->GetComponent<RectTransform>();
    float full = panel->size().y;
    UI()->SetSkinNotif(true);
    ASSERT_TRUE(Shown(R().SkinButtonNotif));

    LogCapture bridge;  // the screen codes the publisher is told
    Home()->skinButton()->onClick.Invoke();
    EXPECT_TRUE(Shown(R().SkinMenu));
    EXPECT_FALSE(R().SkinButton->gameObject()->activeSelf());
    EXPECT_FALSE(R().HomeSkinView->activeSelf());
    EXPECT_FLOAT_EQ(panel->size().y, SkinCarousel::kOpenHeight);
    EXPECT_TRUE(Carousel()->Opening());
    EXPECT_FALSE(Carousel()->Inited());  // the slots are laid out first
    EXPECT_EQ(Carousel()->SlotList->List().size(), Inventory()->GetSkinList().size());
    Frame();
    EXPECT_TRUE(Carousel()->Inited());
    EXPECT_FALSE(UI()->SkinNotif());
    EXPECT_FALSE(Shown(R().SkinButtonNotif));
    EXPECT_EQ(Carousel()->Items().size(), Inventory()->GetSkinList().size());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->size().y, full);
    // The sides went away and the play button faded out, then the bottom row went.
    EXPECT_FLOAT_EQ(R().LeftElements->anchoredPosition().x, -150.f);
    EXPECT_FLOAT_EQ(R().RightElements->anchoredPosition().x, 150.f);
    EXPECT_FLOAT_EQ(R().PlayButtonImage->color.a, 0.f);
    EXPECT_FALSE(R().BottomElements->gameObject()->activeSelf());

    // Every model stands where its slot shows and takes its scale; the worn cube is centred, full
    // size, spinning, in the player's colour; a skin not owned wears the locked look.
    for (const Ref<SceneObject>& item : Carousel()->Items()) {
        SceneObject* model = Carousel()->ModelOf(item.get());
        ASSERT_NE(model, nullptr);
        Vector3 slot = Carousel()->ItemPosition(item.get());
        EXPECT_NEAR(model->transform()->position().x, slot.x, 1e-3f);
        EXPECT_NEAR(model->transform()->position().y, slot.y, 1e-3f);
        EXPECT_EQ(model->transform()->localScale(), item->transform()->localScale());
        EXPECT_EQ(model->layer, SkinCarousel::kModelLayer);
    }
    EXPECT_EQ(Centred(), "CUBE");
    SceneObject* cube = Carousel()->ModelOf(Carousel()->GetItemBySkin("CUBE"));
    EXPECT_FLOAT_EQ(Carousel()->GetItemBySkin("CUBE")->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(Carousel()->GetItemBySkin("DUCK")->transform()->localScale().x, SkinCarousel::kSideScale);
    ASSERT_TRUE(cube->GetComponent<SkinSpinner>());
    EXPECT_TRUE(cube->GetComponent<SkinSpinner>()->enabled());
    ColorManager* colors = ColorManager::Instance.get();
    Skin* cubeLook = cube->GetComponent<Skin>();
    EXPECT_EQ(cubeLook->RegisteredMaterial(cubeLook->Renderers[0].get())->GetColor("_Color"),
              colors->GetColorForIndex(colors->PlayerColorIndex()));
    Skin* duck = Carousel()->ModelOf(Carousel()->GetItemBySkin("DUCK"))->GetComponent<Skin>();
    EXPECT_EQ(duck->Renderers[0]->sharedMaterial(), Skin::LockedSkinMaterial);
    // The worn skin shows no select button, only that it is worn.
    EXPECT_FALSE(Shown(Carousel()->SelectButton));
    EXPECT_TRUE(Shown(Carousel()->WornLabel));
    Snapshot("carousel_open_cube");
    // A skin unlocked on the menus sets the badge again.
    Inventory()->UnlockSkin("DUCK");
    EXPECT_TRUE(UI()->SkinNotif());
    EXPECT_TRUE(R().SkinButtonNotif->activeSelf());
    Home()->closeSkinButton()->onClick.Invoke();
    EXPECT_EQ(ScreenCodes(bridge), (std::vector<std::string>{"5", "6"}));
}

// The window changes shape while the menu is open: it unrolls to its height for the window it is
// in, then and at every later opening, both ways.
TEST_F(SkinCarouselTest, AResizeWhileOpenKeepsTheMenuTheHeightOfItsWindowShape) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    RectTransform* panel = R().SkinMenu->GetComponent<RectTransform>();
    const float tall = panel->size().y;
    auto resize = [this](int w, int h) {
        Screen::SetSize(w, h);
        Engine::Service<InputState>().SetScreenSize(w, h);
        Seconds(0.2f);
    };
    auto reopen = [this] {
        UI()->CloseSkinCarousel();
        Seconds(0.6f);
        ASSERT_FALSE(Shown(R().SkinMenu));
        UI()->ShowSkins();
        Seconds(0.6f);
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    Seconds(0.3f);
    resize(1280, 720);
    const float wide = panel->size().y;
    EXPECT_LT(wide, tall) << "a landscape window is less tall";
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_FLOAT_EQ(panel->size().y, wide);
    resize(540, 960);
    EXPECT_FLOAT_EQ(panel->size().y, tall);
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_FLOAT_EQ(panel->size().y, tall);
    // Turned wide halfway through unrolling: it ends at the wide height.
    UI()->CloseSkinCarousel();
    Seconds(0.6f);
    UI()->ShowSkins();
    Frames(3);
    resize(1280, 720);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(panel->size().y, wide);
}

TEST_F(SkinCarouselTest, DraggingMovesTheStripWithTheFingerAndSnapsToTheNearerSlot) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    ASSERT_NO_FATAL_FAILURE(Open());
    // A quarter of the picture moves the strip a quarter of its seven units (checked before the
    // release snaps it).
    Rect view = ViewRect();
    float x0 = ContentX();
    InputState& in = Engine::Service<InputState>();
    Vector2 from{view.center().x, view.center().y};
    in.MouseMove(from);
    in.MouseButton(0, true, from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        in.MouseMove(from - Vector2{view.width * 0.25f * float(i) / 4.f, 0.f});
        Frame();
    }
    // The drag starts past the threshold, so the strip moved by the travel after it began.
    float moved = x0 - ContentX();
    EXPECT_GT(moved, 1.2f);
    EXPECT_LE(moved, 1.75f + 1e-3f);
    in.MouseButton(0, false, from - Vector2{view.width * 0.25f, 0.f});
    Frame();
    Seconds(0.3f);
    // 1.75 units with slots 2.3 apart: the next slot is nearer than the first.
    EXPECT_EQ(Centred(), Carousel()->SlotList->List()[1]->skin->id);
    EXPECT_NEAR(Carousel()->ItemPosition(Carousel()->GetClosestFromCenter()).x, Carousel()->Center().x,
                1e-3f);

    // Between two slots: the nearer wins, and on a tie the earlier one.
    struct Case {
        float offset;  // of the strip, in slot widths past slot 1
        int expected;
    };
    const float w = Carousel()->ItemPosition(Carousel()->Items()[2].get()).x -
                    Carousel()->ItemPosition(Carousel()->Items()[1].get()).x;
    for (Case c : std::vector<Case>{{0.3f, 2}, {0.7f, 3}, {0.5f, 2}}) {
        SCOPED_TRACE(c.offset);
        Carousel()->MoveContent(
            (Carousel()->Center() - Carousel()->ItemPosition(Carousel()->Items()[2].get())).x);
        Carousel()->MoveContent(-w * c.offset);
        EXPECT_EQ(Carousel()->GetClosestFromCenter(), Carousel()->Items()[size_t(c.expected)].get());
    }
}

TEST_F(SkinCarouselTest, SnappingTintsTheLightAndShowsTheAchievementAndItsProgress) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    AchievementManager::instance->SetPersistentData(AchievementKeys::Kill, 2, true);  // FROG: 2 kills of 3
    Inventory()->HideUnlockPopUp();  // the duck's, for one kill
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneObject* frog = Carousel()->GetItemBySkin("FROG");
    Carousel()->MoveContent((Carousel()->Center() - Carousel()->ItemPosition(frog)).x);
    Carousel()->Snap();
    Carousel()->ScaleCenteredItem();
    Seconds(0.3f);
    EXPECT_EQ(Centred(), "FROG");
    Skin* look = Carousel()->ModelOf(frog)->GetComponent<Skin>();
    EXPECT_EQ(R().SkinSpotLight->color, look->ExplosionColor);
    Achievement* a = AchievementManager::instance->GetAchievementForSkin("FROG");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Carousel()->AchievementDesc->text, a->GetDescription());
    EXPECT_EQ(Carousel()->CompletionValue->text, "2");
    EXPECT_NEAR(Carousel()->CompletionBar->fillAmount(), 2.f / 3.f, 1e-4f);
    EXPECT_NEAR(Carousel()->CompletionBarShadow->fillAmount(), a->GetPercent(), 1e-4f);
    EXPECT_TRUE(Shown(Carousel()->Completion));
    EXPECT_FALSE(Shown(Carousel()->SelectButton));
    EXPECT_FALSE(Shown(Carousel()->SkinPriceContainer));
    EXPECT_FALSE(Shown(Carousel()->SkinDisabledPriceContainer));
    // Only the centred model spins.
    int spinning = 0;
    for (const Ref<SceneObject>& item : Carousel()->Items())
        if (auto* s = Carousel()->ModelOf(item.get())->GetComponent<SkinSpinner>(); s && s->enabled())
            ++spinning;
    EXPECT_EQ(spinning, 1);
    Snapshot("carousel_achievement_frog");
}

TEST_F(SkinCarouselTest, ALockedSkinWithoutAchievementShowsNoDescriptionAndKeepsTheBar) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneObject* frog = Carousel()->GetItemBySkin("FROG");
    Carousel()->MoveContent((Carousel()->Center() - Carousel()->ItemPosition(frog)).x);
    Carousel()->Snap();
    Seconds(0.3f);
    float fill = Carousel()->CompletionBar->fillAmount();
    // The skin's achievement leaves the catalogue's links.
    SkinSlot* slot = frog->GetComponent<SkinSlot>();
    std::string id = slot->skin->id;
    slot->skin->id = "NO_ACHIEVEMENT";
    Carousel()->Snap();
    Seconds(0.3f);
    slot->skin->id = id;
    EXPECT_EQ(Carousel()->AchievementDesc->text, "");
    EXPECT_FLOAT_EQ(Carousel()->CompletionBar->fillAmount(), fill);
    // Its place in the catalogue, from 1; selecting a skin not owned wears nothing but closes.
    EXPECT_EQ(slot->GetLevel(), 5);
    Carousel()->Select();
    Seconds(0.2f);
    EXPECT_EQ(Inventory()->GetCurrentSkin()->id, "CUBE");
    EXPECT_FALSE(Shown(R().SkinMenu));
}

TEST_F(SkinCarouselTest, CoinVariantPricesBuyingAtTheExactBalanceAndASecondPurchase) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkinCoins"));
    GiveCoins(100);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Carousel()->CoinsCounter->text, "100");
    EXPECT_TRUE(Shown(Carousel()->CoinsCounterContainer));
    struct Case {
        const char* skin;
        bool affordable;
    };
    for (Case c : {Case{"PIZZA", false}, Case{"DUCK", true}}) {  // 150 and exactly 100
        SCOPED_TRACE(c.skin);
        Carousel()->MoveContent(
            (Carousel()->Center() - Carousel()->ItemPosition(Carousel()->GetItemBySkin(c.skin))).x);
        Carousel()->Snap();
        Seconds(0.3f);
        ASSERT_EQ(Centred(), c.skin);
        EXPECT_EQ(Shown(Carousel()->SkinPriceContainer), c.affordable);
        EXPECT_EQ(Shown(Carousel()->SkinDisabledPriceContainer), !c.affordable);
        EXPECT_FALSE(Shown(Carousel()->SelectButton));
        EXPECT_FALSE(Shown(Carousel()->Completion));
        EXPECT_EQ(Carousel()->AchievementDesc->text, "");
        std::string price = std::to_string(Inventory()->GetSkin(c.skin)->price);
        EXPECT_EQ(Carousel()->SkinPrice->text, price);
        EXPECT_EQ(Carousel()->SkinDisabledPrice->text, price);
        Snapshot(std::string("carousel_coins_") + c.skin);
    }
    // The affordable price: tapped, it spends everything, unlocks, recolours and offers select.
    Tap(Carousel()->SkinPriceContainer->GetComponent<Button>());
    EXPECT_EQ(GM()->Coins(), 0);
    EXPECT_EQ(Settings::GetInt(StoredData::COINS), 0);
    EXPECT_TRUE(Inventory()->HasSkin("DUCK"));
    EXPECT_EQ(Carousel()->CoinsCounter->text, "0");
    EXPECT_TRUE(Shown(Carousel()->SelectButton));
    EXPECT_FALSE(Shown(Carousel()->SkinPriceContainer));
    Skin* duck = Carousel()->ModelOf(Carousel()->GetItemBySkin("DUCK"))->GetComponent<Skin>();
    EXPECT_EQ(duck->Renderers[0]->sharedMaterial(), duck->RegisteredMaterial(duck->Renderers[0].get()));
    EXPECT_FALSE(Inventory()->ShowingUnlockPopUp());  // a bought skin is not announced
    // The owned-skins counter over the strip counts it at once.
    Frame();
    SkinUI* counter = Carousel()->transform()->parent()->gameObject()->GetComponentInChildren<SkinUI>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->skinProgressText->text, "2 / " + std::to_string(Inventory()->GetSkinList().size()));

    // Bought already: pressing again (or a stale button) spends nothing, even with money.
    GiveCoins(500);
    Carousel()->PurchaseSkin();
    EXPECT_EQ(GM()->Coins(), 500);
}

TEST_F(SkinCarouselTest, SelectWearsTheCentredSkinClosesAndTheHomePreviewSpinsIt) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    Inventory()->UnlockSkin("DUCK");
    Inventory()->HideUnlockPopUp();
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneObject* duck = Carousel()->GetItemBySkin("DUCK");
    Carousel()->MoveContent((Carousel()->Center() - Carousel()->ItemPosition(duck)).x);
    Carousel()->Snap();
    Seconds(0.3f);
    ASSERT_TRUE(Shown(Carousel()->SelectButton));
    Tap(Carousel()->SelectButton->GetComponent<Button>());
    EXPECT_EQ(Inventory()->GetCurrentSkin()->id, "DUCK");
    EXPECT_TRUE(Carousel()->Items().empty());  // the models went at once
    Seconds(0.1f);
    EXPECT_FALSE(Shown(R().SkinMenu));
    EXPECT_TRUE(R().BottomElements->gameObject()->activeSelf());
    EXPECT_TRUE(R().SkinButton->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(R().LeftElements->anchoredPosition().x, 0.f);
    EXPECT_FLOAT_EQ(R().RightElements->anchoredPosition().x, 0.f);
    EXPECT_FLOAT_EQ(R().PlayButtonImage->color.a, 1.f);
    EXPECT_FLOAT_EQ(R().SkinMenu->GetComponent<RectTransform>()->size().y, Carousel()->OrigHeight());
    // The home preview: the duck alone, spinning, its light in the duck's colour.
    Transform* container = R().SkinContainer.get();
    ASSERT_EQ(container->childCount(), 1);
    SceneObject* preview = container->GetChild(0)->gameObject();
    EXPECT_TRUE(preview->GetComponent<SkinSpinner>());
    EXPECT_EQ(R().HomeSpotLight->color, preview->GetComponent<Skin>()->ExplosionColor);
    Snapshot("home_duck");
    // Nothing of the menu is left in the skin camera's world.
    EXPECT_EQ(Carousel()->ModelRoot->childCount(), 0);
}

TEST_F(SkinCarouselTest, MendedEdges) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    // Closed in the frame it opened: no model is built afterwards and the home comes back.
    Home()->skinButton()->onClick.Invoke();
    ASSERT_TRUE(Carousel()->Opening());
    Home()->closeSkinButton()->onClick.Invoke();
    Seconds(0.3f);
    EXPECT_FALSE(Carousel()->Inited());
    EXPECT_EQ(Carousel()->ModelRoot->childCount(), 0);
    EXPECT_FALSE(Shown(R().SkinMenu));
    EXPECT_TRUE(R().SkinButton->gameObject()->activeSelf());

    // The back key closes an open menu instead of leaving the game.
    ASSERT_NO_FATAL_FAILURE(Open());
    InputState& in = Engine::Service<InputState>();
    in.KeyDown(KeyCode::Escape);
    Frame();
    in.KeyUp(KeyCode::Escape);
    Seconds(0.2f);
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_FALSE(Shown(R().SkinMenu));

    // Reopened while it still shrinks: the panel keeps its own height.
    ASSERT_NO_FATAL_FAILURE(Open());
    float full = Carousel()->OrigHeight();
    Carousel()->Close();
    Frame();
    Home()->skinButton()->onClick.Invoke();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(R().SkinMenu->GetComponent<RectTransform>()->size().y, full);

    // An empty strip: nothing to centre, select or snap to.
    for (const Ref<SkinSlot>& s : Carousel()->SlotList->List()) s->gameObject()->SetActive(false);
    Carousel()->Init();
    EXPECT_TRUE(Carousel()->Items().empty());
    Carousel()->SelectCurrentSkin();
    Carousel()->Snap();
    Carousel()->PurchaseSkin();
    Carousel()->Select();
    EXPECT_EQ(Carousel()->GetClosestFromCenter(), nullptr);
    EXPECT_EQ(Inventory()->GetCurrentSkin()->id, "CUBE");
}

TEST_F(SkinCarouselTest, TheCounterAndTheHomeCubeColour) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    Inventory()->UnlockSkin("DUCK");
    Inventory()->HideUnlockPopUp();
    ASSERT_NO_FATAL_FAILURE(Open());
    SkinUI* counter = Carousel()->transform()->parent()->gameObject()->GetComponentInChildren<SkinUI>();
    ASSERT_NE(counter, nullptr);
    size_t total = Inventory()->GetSkinList().size();
    EXPECT_EQ(counter->skinProgressText->text, "2 / " + std::to_string(total));
    EXPECT_FLOAT_EQ(counter->skinProgressBar->fillAmount(), 2.f / float(total));
    Carousel()->Close();
    Seconds(0.3f);

    // The test panel's colour change reaches the cube on the home screen.
    ColorManager* colors = ColorManager::Instance.get();
    int other = (colors->PlayerColorIndex() + 1) % colors->PaletteSize();
    colors->SetPlayerSpecificColor(other);
    UI()->UpdateHomeCubeColor();
    auto* r = R().SkinContainer->GetChild(0)->gameObject()->GetComponentInChildren<Renderer>();
    EXPECT_EQ(r->sharedMaterial()->GetColor("_Color"), colors->GetColorForIndex(other));
    EXPECT_EQ(R().HomeSpotLight->color, colors->GetColorForIndex(other));
}

// The score bars on the HUD and the game-over screen take the colours of the human's territory:
// the palette's with the cube, the worn skin's zone colours with any other skin.
class ScoreBarColoursTest : public SkinCarouselTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScoreBarColoursTest, TheScoreBarsMatchTheWornSkinsTerritory) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    const std::string id = GetParam();
    Inventory()->UnlockSkin(id);
    Inventory()->HideUnlockPopUp();
    Inventory()->UseSkin(id);
    GM()->Play(false);
    Seconds(0.5f);
    Player* human = ZoneManager::Instance()->GetPlayerByID(1);
    ASSERT_TRUE(human && human->PlayerZone());
    ASSERT_EQ(human->SkinId, id);
    const Zone* zone = human->PlayerZone();
    EXPECT_EQ(R().GameBestBar->color, zone->Color);
    EXPECT_EQ(R().GameBestBarshadow->color, zone->ShadowColor);
    EXPECT_EQ(R().GameScoreText->color, zone->ScoreColor);
    UI()->ShowGameOver(false, nullptr);
    EXPECT_EQ(R().GameOverScoreBar->color, zone->Color);
    EXPECT_EQ(R().GameOverScoreBarShadow->color, zone->ShadowColor);
}

INSTANTIATE_TEST_SUITE_P(Skins, ScoreBarColoursTest, ::testing::Values("CUBE", "DUCK"));

// The worn skin stands in a pool of its light on the home screen, whatever its height, also on
// the alternative home (which moves the preview), and the pool shows in the preview's picture.
TEST_F(SkinCarouselTest, TheWornSkinStandsInAPoolOfItsLight) {
    ASSERT_NO_FATAL_FAILURE(Boot("FeatureSkin"));
    ASSERT_TRUE(GM()->EnableNewHome()) << "the alternative home moves the preview";
    ASSERT_TRUE(R().PlayerHighLight);
    auto* highlight = R().PlayerHighLight->gameObject()->GetComponent<PlayerHighLight>();
    ASSERT_NE(highlight, nullptr);
    ColorManager* colors = ColorManager::Instance.get();
    // The cube is centred on its origin, the others stand on it; the rocket is the tallest.
    for (const char* id : {"CUBE", "DUCK", "ROCKET"}) {
        SCOPED_TRACE(id);
        Inventory()->UnlockSkin(id);
        Inventory()->HideUnlockPopUp();
        Inventory()->UseSkin(id);
        UI()->DisplayHomeSelectedSkin();
        Seconds(0.3f);
        Transform* container = R().SkinContainer.get();
        ASSERT_EQ(container->childCount(), 1);
        Transform* model = container->GetChild(0);
        Vector3 down = container->TransformDirection({0.f, 0.f, 1.f}).normalized();
        float lowest = -1e9f;
        for (MeshFilter* f : model->gameObject()->GetComponentsInChildren<MeshFilter>(true))
            for (const Vector3& v : f->sharedMesh()->vertices())
                lowest = std::max(lowest, Vector3::Dot(f->transform()->TransformPoint(v), down));
        Vector3 pool = highlight->Pool->position();
        EXPECT_NEAR(Vector3::Dot(pool, down), lowest, 0.01f) << "on the model's base";
        Vector3 aside = pool - container->position();
        aside = aside - down * Vector3::Dot(aside, down);
        EXPECT_LT(aside.magnitude(), 0.01f) << "straight under the model";
        Color light = R().HomeSpotLight->color, glow = highlight->color();
        EXPECT_EQ(Color(glow.r, glow.g, glow.b, 1.f), Color(light.r, light.g, light.b, 1.f));
        if (std::string(id) == "CUBE")
            EXPECT_EQ(Color(light.r, light.g, light.b, 1.f),
                      colors->GetColorForIndex(colors->PlayerColorIndex()));
        else
            EXPECT_EQ(light, model->gameObject()->GetComponent<Skin>()->ExplosionColor);
    }

    // Drawn: the pool reaches past the model on both sides (the model held still to compare).
    R().SkinContainer->GetChild(0)->gameObject()->GetComponent<SkinSpinner>()->degreesPerSecond = 0.f;
    auto* cam = R().HomeCamera->GetComponent<Camera>();
    auto picture = [&] {
        Frame();
        std::vector<Color32> px;
        for (int y = 0; y < cam->targetTexture->height(); ++y)
            for (int x = 0; x < cam->targetTexture->width(); ++x)
                px.push_back(cam->targetTexture->GetPixel32(x, y));
        return px;
    };
    R().PlayerHighLight->gameObject()->SetActive(false);
    std::vector<Color32> bare = picture();
    R().PlayerHighLight->gameObject()->SetActive(true);
    std::vector<Color32> lit = picture();
    int w = cam->targetTexture->width();
    int modelLo = w, modelHi = -1, poolLo = w, poolHi = -1, changed = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
        int x = int(i) % w;
        if (bare[i].a > 128) modelLo = std::min(modelLo, x), modelHi = std::max(modelHi, x);
        if (bare[i] != lit[i]) ++changed, poolLo = std::min(poolLo, x), poolHi = std::max(poolHi, x);
    }
    ASSERT_GT(changed, 500);
    EXPECT_LT(poolLo, modelLo);
    EXPECT_GT(poolHi, modelHi);
    Snapshot("home_rocket_pool");
}

// The worn skin stands in the middle of its preview, on either home layout (the alternative one
// moves the skin aside).
class HomePreviewTest : public SkinCarouselTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HomePreviewTest, TheWornSkinIsCentred) {
    ASSERT_NO_FATAL_FAILURE(Boot(GetParam()));
    ASSERT_EQ(GM()->EnableNewHome(), std::string(GetParam()) == "FeatureSkin");
    Transform* container = R().SkinContainer.get();
    ASSERT_EQ(container->childCount(), 1);
    container->GetChild(0)->gameObject()->GetComponent<SkinSpinner>()->degreesPerSecond = 0.f;
    R().PlayerHighLight->gameObject()->SetActive(false);  // only the model's own pixels
    Frame();
    auto& tex = *R().HomeCamera->GetComponent<Camera>()->targetTexture;
    int lo = tex.width(), hi = -1;
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x)
            if (tex.GetPixel32(x, y).a > 128) lo = std::min(lo, x), hi = std::max(hi, x);
    ASSERT_GE(hi, lo) << "the model is in the picture";
    EXPECT_NEAR((lo + hi) / 2.f, tex.width() / 2.f, tex.width() * 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomePreviewTest, ::testing::Values("FeatureSkin", "FeatureSpeed"));

// The skin screens as a player sees them, in both languages: texts from the dictionary, one
// language per screen.
class SkinMenuPicturesTest : public SkinCarouselTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        LocalizationManager::runLanguage.clear();
        SkinCarouselTest::TearDown();
    }
    void BootIn(const std::string& variant) {
        LocalizationManager::runLanguage = GetParam();
        ASSERT_NO_FATAL_FAILURE(Boot(variant));
    }
    void Centre(const char* skin) {
        Carousel()->MoveContent(
            (Carousel()->Center() - Carousel()->ItemPosition(Carousel()->GetItemBySkin(skin))).x);
        Carousel()->Snap();
        Carousel()->ScaleCenteredItem();
        Seconds(0.4f);
        ASSERT_EQ(Centred(), skin);
    }
    std::string Name(const std::string& what) const { return "skins_" + what + "_" + GetParam(); }
    std::string Expected(const std::string& key) const {
        return LocalizationManager::GetInstance().GetValue(key).value_or("?");
    }
};

TEST_P(SkinMenuPicturesTest, AchievementVariant) {
    ASSERT_NO_FATAL_FAILURE(BootIn("FeatureSkin"));
    Inventory()->UnlockSkin("DUCK");
    Inventory()->HideUnlockPopUp();
    Inventory()->UseSkin("DUCK");
    AchievementManager::instance->SetPersistentData(AchievementKeys::Kill, 2, true);
    Inventory()->HideUnlockPopUp();
    Seconds(1.f);
    Snapshot(Name("home_duck"));
    ASSERT_NO_FATAL_FAILURE(Open());
    Snapshot(Name("open_worn_duck"));
    ASSERT_NO_FATAL_FAILURE(Centre("CUBE"));
    EXPECT_TRUE(Shown(Carousel()->SelectButton));  // owned, not worn
    Snapshot(Name("owned_cube"));
    ASSERT_NO_FATAL_FAILURE(Centre("FROG"));
    EXPECT_EQ(Carousel()->SkinName->text, Expected("SKIN_NAME_FROG"));
    EXPECT_TRUE(Shown(Carousel()->Completion));
    Snapshot(Name("achievement_frog"));
}

TEST_P(SkinMenuPicturesTest, CoinVariant) {
    ASSERT_NO_FATAL_FAILURE(BootIn("FeatureSkinCoins"));
    GiveCoins(420);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Centre("FISH"));  // 400: affordable
    EXPECT_TRUE(Shown(Carousel()->SkinPriceContainer));
    Snapshot(Name("coins_affordable_fish"));
    ASSERT_NO_FATAL_FAILURE(Centre("LADYBUG"));  // 500: not
    EXPECT_TRUE(Shown(Carousel()->SkinDisabledPriceContainer));
    Snapshot(Name("coins_too_dear_ladybug"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SkinMenuPicturesTest, ::testing::Values("en", "zh"));

}  // namespace
