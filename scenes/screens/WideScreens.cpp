#include "scenes/screens/WideScreens.h"

#include <algorithm>
#include <string>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "scenes/screens/ScreensScene.h"
#include "screens/SkinCarousel.h"

namespace WideScreens {

using P = WideLayout::Place;

WideLayout* Attach(SceneObject* canvasRoot, CanvasScaler* scaler) {
    if (!canvasRoot) return nullptr;
    auto* layout = canvasRoot->AddComponent<WideLayout>();
    layout->scaler = scaler;
    if (scaler) layout->tallReference = scaler->referenceResolution;
    layout->wideReference = kReference;
    return layout;
}

void Place(RectTransform* element, const WideLayout::Place& wide) {
    if (WideLayout* layout = WideLayout::Instance.get()) layout->Add(element, wide);
}

void Place(Transform* element, const WideLayout::Place& wide) {
    if (element) Place(element->gameObject()->GetComponent<RectTransform>(), wide);
}

void Place(Transform* root, std::string_view path, const WideLayout::Place& wide) {
    if (root) Place(root->Find(path), wide);
}

namespace {

// Middle of the screen, in canvas units from its centre: the landscape canvas is at least
// 1334 x 750, taller on squarer windows, so the menus keep to the middle and the edges.
constexpr Vector2 kMiddle{0.5f, 0.5f};
// The game's name on the home screen.
constexpr Vector2 kTitleAt{0.f, 272.f};
// The centre of the side columns' top buttons, under the rating badge in the top right corner.
constexpr float kColumnTop = 55.f;

void HomeLayout(Transform* home) {
    // The game's name across the top, the worn skin left of the middle, the name, best score and
    // play button right of it; the side buttons keep to the edges.
    Place(home, "Title", P(kMiddle, kTitleAt));
    Place(home, "Subtitle", P(kMiddle, {0.f, 195.f}));
    Place(home, "Bottom/NameField", P(kMiddle, {215.f, 95.f}).Pivot({0.5f, 0.5f}));
    Place(home, "Bottom/BestContainer", P(kMiddle, {215.f, -10.f}).Pivot({0.5f, 0.5f}));
    Place(home, "Bottom/PlayButtonShadow", P(kMiddle, {215.f, -140.f}).Scaled(0.82f));
    Place(home, "Bottom/PlayBtn", P(kMiddle, {215.f, -130.f}).Scaled(0.82f));
    Place(home, "Bottom/LangBtn", P({0.5f, 0.f}, {-200.f, 140.f}));
    Place(home, "PokedexBtn", P({1.f, 0.5f}, {-110.f, kColumnTop}));
    Place(home, "MapsBtn", P({1.f, 0.5f}, {-110.f, kColumnTop - 200.f}));
}

void GameLayout(Transform* game) {
    // The score bar in the top left corner with the kills under it, the ranking in the top
    // right one: the middle of the board stays clear.
    Place(game, "Top/GameBar", P({0.f, 1.f}, {24.f + 325.f, -50.f}));
    Place(game, "Top/GameBestScore", P({0.f, 1.f}, {24.f + 325.f + 200.f, -106.f}));
    Place(game, "Top/Leaderboard", P({1.f, 1.f}, {0.f, -24.f}).Scaled(1.15f));
}

void ReviveLayout(Transform* canvas) {
    // A landscape card: the heart on the left, the choice on the right.
    Transform* popUp = canvas ? canvas->Find("RVPanel/RVPopUp") : nullptr;
    if (!popUp) return;
    Place(popUp, P(kMiddle, {0.f, 0.f}).Sized({900.f, 520.f}));
    Place(popUp, "HeartBack", P(kMiddle, {-220.f, -40.f}));
    Place(popUp, "FillHeart", P(kMiddle, {-220.f, -40.f}));
    Place(popUp, "TimeText", P(kMiddle, {-220.f, -30.f}));
    Place(popUp, "ExtraLifeButton", P({0.5f, 0.f}, {200.f, 210.f}));
    Place(popUp, "RefuseRVButton", P({0.5f, 0.f}, {200.f, 85.f}));
}

void GameOverLayout(Transform* over) {
    // The territory and its burst on the left half, the figures and the way home on the right.
    Place(over, "VictoryFX", P(kMiddle, {-330.f, 0.f}).Scaled(0.9f));
    Place(over, "GameOverContent", P(kMiddle, {290.f, 70.f}).Scaled(1.1f));
    Place(over, "HomeBtn", P(kMiddle, {290.f, -240.f}));
}

// The lists over the home screen: as wide as before, as tall as the window allows.
void ScrollCardLayout(Transform* panel) {
    Place(panel, "Card", P(kMiddle, {0.f, 0.f}).Sized({680.f, 720.f}));
    Place(panel, "Card/Viewport", P(kMiddle, {0.f, 10.f}).Sized({660.f, 450.f}));
}

void MapUnlockLayout(Transform* canvas) {
    Transform* card = canvas ? canvas->Find("MapUnlockPanel/MapUnlockPopUp") : nullptr;
    if (!card) return;
    Place(card, P(kMiddle, {0.f, 0.f}).Sized({900.f, 520.f}).KeepingPosition());
    Place(card, "Burst", P(kMiddle, {-200.f, -30.f}));
    Place(card, "MapUnlockLogo", P(kMiddle, {-200.f, -30.f}));
    Place(card, "MapName", P({0.5f, 0.f}, {200.f, 270.f}));
    Place(card, "MapUnlockButton", P({0.5f, 0.f}, {200.f, 130.f}));
}

void TutorialLayout(Transform* canvas) {
    // The four steps in two rows of two.
    Transform* card = canvas ? canvas->Find("Tutorial/Panel/Card") : nullptr;
    if (!card) return;
    Place(card, P(kMiddle, {0.f, 10.f}).Sized({1100.f, 660.f}));
    int step = -1;
    for (Transform* child : card->children()) {
        const std::string& name = child->gameObject()->name;
        if (name.rfind("Step", 0) == 0) ++step;
        if (step < 0 || step > 3) continue;
        const float x = step % 2 == 0 ? -420.f : 100.f;
        const float y = step < 2 ? -210.f : -390.f;
        if (name.rfind("Step", 0) == 0) Place(child, P({0.5f, 1.f}, {x, y}));
        if (name == "Text") Place(child, P({0.5f, 1.f}, {x + 255.f, y}).Sized({330.f, 140.f}));
    }
    Place(canvas, "Tutorial/Panel/CloseBtn", P(kMiddle, {0.f, -245.f}));
}

}  // namespace

void BuildScreensLayout(SceneObject* canvasRoot, CanvasScaler* scaler, UIManager::EditorReferences& r) {
    WideLayout* layout = Attach(canvasRoot, scaler);
    if (!layout) return;
    WideLayout::Instance = layout;
    layout->OnShapeChanged([](bool) {
        if (UIManager* ui = UIManager::Instance.get()) ui->FitEndZoneToWindow();
    });
    Transform* canvas = canvasRoot->transform();
    if (SceneObject* home = r.Home.get()) HomeLayout(home->transform());
    if (SceneObject* game = r.Game.get()) GameLayout(game->transform());
    if (SceneObject* over = r.GameOver.get()) GameOverLayout(over->transform());
    ReviveLayout(canvas);
    if (SceneObject* list = r.LevelList.get()) ScrollCardLayout(list->transform());
    if (SceneObject* gallery = r.Pokedex.get()) ScrollCardLayout(gallery->transform());
    MapUnlockLayout(canvas);
    TutorialLayout(canvas);
}

void BuildSkinsLayout(Transform* canvas, UIManager::EditorReferences& r) {
    if (SceneObject* view = r.HomeSkinView.get())
        Place(view->transform(), P(kMiddle, {-190.f, -10.f}).Scaled(0.9f));
    // The skins button tops the left column; the alternative home sets its height to 38.7.
    constexpr float kSkinsY = 38.7f;
    Place(r.SkinButton.get(), P({0.f, 0.5f + (kColumnTop - kSkinsY) / kReference.y}, {110.f, kSkinsY}));
    // The menu over the middle, from just under the top edge (over the title, whole) down: the
    // carousel on top, what the skin takes and the buttons in rows under it.
    if (SceneObject* menu = r.SkinMenu.get()) {
        Transform* c = menu->transform();
        constexpr Vector2 kWideMenu{940.f, 710.f};
        Place(c, P({0.5f, 1.f}, {0.f, -20.f}).Sized(kWideMenu));
        // It unrolls to its full height: the carousel is told the height for the new shape (its
        // panel may still be at the opening height it was built with).
        SkinCarousel* carousel = r.SkinCarousel.get();
        WideLayout* layout = WideLayout::Instance.get();
        auto* rect = c->gameObject()->GetComponent<RectTransform>();
        if (carousel && layout && rect) {
            const float tall = std::max(carousel->OrigHeight(), rect->sizeDelta().y);
            layout->OnShapeChanged([ref = r.SkinCarousel, tall](bool wide) {
                if (SkinCarousel* s = ref.get()) s->SetFullHeight(wide ? kWideMenu.y : tall);
            });
        }
        Place(c, "Carousel", P({0.5f, 1.f}, {0.f, -270.f}).Scaled(0.8f));
        Place(c, "SkinName", P({0.5f, 1.f}, {0.f, -475.f}).Sized({860.f, 64.f}));
        Place(c, "AchievementDesc", P({0.5f, 1.f}, {0.f, -545.f}).Sized({860.f, 70.f}));
        Place(c, "Completion", P({0.5f, 1.f}, {0.f, -635.f}));
        Place(c, "SelectBtn", P({0.5f, 1.f}, {0.f, -640.f}));
        Place(c, "Worn", P({0.5f, 1.f}, {0.f, -630.f}));
        Place(c, "PriceBtn", P({0.5f, 1.f}, {0.f, -640.f}));
        Place(c, "DisabledPriceBtn", P({0.5f, 1.f}, {0.f, -640.f}));
    }
    // The pop-ups are taller than a landscape window: a little smaller, their words still large.
    Place(canvas, "SkinUnlockPopUp", P(kMiddle, {0.f, 0.f}).Scaled(0.85f).KeepingPosition());
    Place(canvas, "SkinHelpPopUp", P(kMiddle, {0.f, 0.f}).Scaled(0.85f).KeepingPosition());
}

void BuildMultiplayerLayout(Transform* homeBottom, Transform* roomScreen) {
    Place(homeBottom, "MultiBtn", P({0.f, 0.5f}, {136.f, kColumnTop - 175.f}));
    Transform* card = roomScreen ? roomScreen->Find("Waiting/Card") : nullptr;
    if (!card) return;
    // Three columns of four seats, the two buttons side by side under them.
    Place(card, P(kMiddle, {0.f, 0.f}).Sized({1000.f, 640.f}));
    for (int i = 0; i < 12; ++i) {
        const Vector2 at{-320.f + 320.f * float(i / 4), -262.f - 62.f * float(i % 4)};
        Place(card, "Seat" + std::to_string(i), P({0.5f, 1.f}, at));
        Place(card, "Name" + std::to_string(i), P({0.5f, 1.f}, at));
    }
    Place(card, "PlayBtn", P({0.5f, 0.f}, {-180.f, 80.f}));
    Place(card, "LeaveBtn", P({0.5f, 0.f}, {220.f, 80.f}));
    // The notice covers the home screen's title, where the wide home has it.
    Place(roomScreen, "Notice", P(kMiddle, kTitleAt));
}

}  // namespace WideScreens
