/*
 * Builds the screens canvas under one root and fills the manager's references in place as it goes.
 * The entry point wraps the whole build in a template; inside it the language hooks and the canvas
 * scaling are set first, then each screen is built, then the pieces that need finished screens are
 * joined: the home panel with the tutorial, the name field with the manager, the back key with its
 * notice. The landscape layout comes last, because it finds elements by the names and paths given
 * here.
 */
#include "scenes/screens/ScreensScene.h"

#include <string>

#include "core/Phrases.h"
#include "match/GameManager.h"
#include "participants/NameManager.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/screens/ScreenIcons.h"
#include "scenes/screens/ScreenParts.h"
#include "scenes/screens/WideScreens.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/GameOverPanel.h"
#include "screens/HomePanel.h"
#include "screens/NamesHideUnderMenus.h"
#include "screens/QuitOnEscapeOrBack.h"
#include "screens/RVPanel.h"
#include "screens/RivalArrows.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "screens/UIAlphaFollow.h"
#include "screens/UIManager.h"
#include "screens/UIRankShadow.h"
#include "screens/UIRealTimeRankingElement.h"
#include "screens/UITextThickness.h"
#include "services/ButtonMgr.h"
#include "services/Constant.h"
#include "services/LocalizationText.h"
#include "services/RewardNode.h"

namespace ScreenParts {

// --- tutorial ------------------------------------------------------------------------------------

TutorialPanel* BuildTutorial(Transform* canvas) {
    RectTransform* root = Full("Tutorial", canvas);
    // The panel component sits on the full-screen root, while only the child "Panel" is switched
    // off at the end, so the object carrying the component stays active when the tutorial is
    // hidden.
    auto* tutorial = root->gameObject()->AddComponent<TutorialPanel>();
    Image* panel = Img("Panel", root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {750.f, 1334.f}, kDim);
    panel->rectTransform()->Stretch();
    panel->raycastTarget = true;
    Image* card =
        Rounded("Card", panel->transform(), {0.5f, 0.5f}, {0.f, 30.f}, {640.f, 1000.f}, kCream, 40.f);
    Soft(card, 40.f, {0.f, -12.f}, 24.f, Color(0.f, 0.f, 0.f, 0.35f));
    Transform* c = card->transform();
    Label("Title", c, {0.5f, 1.f}, {0.f, -70.f}, {560.f, 70.f}, 50, kInk, TextAnchor::MiddleCenter,
          "TUTORIAL_TITLE");
    // One row of the tutorial: its picture and the phrase key of its text, not the text itself.
    struct Step {
        std::shared_ptr<Sprite> picture;
        const char* key;
    };
    const Step steps[] = {{ScreenIcons::TutorialSteer(), "TUTORIAL_STEP1"},
                          {ScreenIcons::TutorialTrail(), "TUTORIAL_STEP2"},
                          {ScreenIcons::TutorialCapture(), "TUTORIAL_STEP3"},
                          {ScreenIcons::TutorialDanger(), "TUTORIAL_STEP4"}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 170 apart, measured down from the card's top: -200, -370, -540 and -710. A
        // fifth step would need a taller card and a longer loop.
        float y = -200.f - 170.f * float(i);
        // The names and the creation order matter: TutorialLayout walks the card's children,
        // counts those starting with "Step" and gives the following "Text" to the same step. Each
        // picture must therefore come before its own text.
        Image* pic = Img("Step" + std::to_string(i + 1), c, {0.5f, 1.f}, {-190.f, y}, {150.f, 150.f},
                         Color::white(), steps[i].picture);
        Soft(pic, 20.f, {0.f, -4.f}, 10.f);
        Image* badge = Img("Number", pic->transform(), {0.f, 1.f}, {8.f, -8.f}, {44.f, 44.f}, kPlay,
                           UiSprites::Circle());
        // No phrase key here: the digit is written straight into the label, being the same in
        // every language.
        Label("N", badge->transform(), {0.5f, 0.5f}, {0.f, 1.f}, {44.f, 44.f}, 28, Color::white(),
              TextAnchor::MiddleCenter)
            ->text = std::to_string(i + 1);
        Text* t = Label("Text", c, {0.5f, 1.f}, {90.f, y}, {370.f, 140.f}, 32, kInk, TextAnchor::MiddleLeft,
                        steps[i].key);
        t->horizontalOverflow = HorizontalWrapMode::Wrap;
    }
    // The close button is the panel's direct child "CloseBtn", over the card's foot.
    ChunkyButton("CloseBtn", panel->transform(), {0.5f, 0.5f}, {0.f, -380.f}, {380.f, 110.f}, kPlay,
                 kPlayEdge, "TUTORIAL_OK", 46);
    panel->gameObject()->SetActive(false);
    return tutorial;
}

}  // namespace ScreenParts

using namespace ScreenParts;

namespace {

// Constant is recognised by its static instance and RewardNode by its object name, so each is
// created only when it isn't there yet.
void EnsureBridgeObjects() {
    if (!Constant::instance) Engine::CreateObject("Constant")->AddComponent<Constant>();
    if (!Engine::Find("RewardNode")) Engine::CreateObject("RewardNode")->AddComponent<RewardNode>();
}

SceneObject* BuildScreensTree(UIManager* ui) {
    EnsureBridgeObjects();
    // The participants' names and the HUD labels come from the phrase table.
    NameManager::LanguageSource = [] { return Phrases::CurrentLanguage(); };
    // Both hooks are static and their lambdas capture nothing, so they don't depend on this canvas
    // or on `ui` staying alive.
    NameManager::PhraseSource = [](const std::string& term) { return Phrases::TryGetTranslation(term); };

    // A reference, not a copy: what the builders store in `r` lands directly in the manager.
    UIManager::EditorReferences& r = ui->references;
    SceneObject* root = Engine::CreateObject("UICanvas");
    root->layer = 5;  // the UI layer
    RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    // Scale so the whole reference layout fits on any screen shape.
    auto* scaler = root->AddComponent<CameraCanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kScreensReferenceWidth, kScreensReferenceHeight};
    // Expand takes the smaller of the two ratios. A 540 x 960 phone gives 540/750 and 960/1334,
    // both about 0.72; a 960 x 640 window gives 1.28 and 0.48, so the tall layout shrinks to 0.48
    // there.
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    root->AddComponent<GraphicRaycaster>();
    canvas->UpdateRoot();
    r.Canvas = canvas;
    auto* quit = root->AddComponent<QuitOnEscapeOrBack>();
    root->AddComponent<NamesHideUnderMenus>();
    // On the default layer, so the board's camera draws them over the board and under the HUD.
    Engine::CreateObject("RivalArrows")->AddComponent<RivalArrows>();
    Transform* t = root->transform();

    r.OverCrossPromo = Full("OverCrossPromo", t)->gameObject();
    BuildHome(t, r);
    BuildGame(t, r);
    BuildGameOver(t, r);
    BuildGameOverCamera(r);
    BuildRevive(t, r);
    BuildMaps(t, *ui);
    BuildPokedex(t, *ui);
    TutorialPanel* tutorial = BuildTutorial(t);
    // r.Home is used unchecked, so BuildHome must have filled it by now, and the tutorial must
    // exist to be handed over.
    auto* home = r.Home->AddComponent<HomePanel>();
    home->_tutorialPanel = tutorial;

    if (InputField* name = r.NameField.get()) {
        name->onValueChanged.AddListener(ui, [ui](const std::string& s) { ui->SetPlayerName(s); });
        name->onEndEdit.AddListener(ui, [ui](const std::string& s) { ui->EndEditPlayerName(s); });
    }
    // Switched off only after their contents are built; both references must be set by BuildGame
    // and BuildGameOver.
    r.Game->SetActive(false);
    r.GameOver->SetActive(false);

    // The back key's notice, built last so it draws over every screen.
    Image* notice =
        Rounded("QuitNotice", t, {0.5f, 0.f}, {0.f, 220.f}, {420.f, 72.f}, Color(0.f, 0.f, 0.f, 0.7f), 36.f);
    Label("Text", notice->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 60.f}, 30, Color::white(),
          TextAnchor::MiddleCenter, "LEAVE_AGAIN");
    notice->gameObject()->SetActive(false);
    // The back-key component was added before the notice existed, so the two are linked here.
    quit->notice = notice->gameObject();
    // Must follow every builder above, as it looks elements up by path, and must follow the
    // scaler's setup, as it keeps the current reference resolution as the tall one.
    WideScreens::BuildScreensLayout(root, scaler, r);
    return root;
}

}  // namespace

void BuildScreens(UIManager* ui) {
    if (!ui) return;
    // As a template, so every component wakes once the whole tree and its references are there.
    Engine::Instantiate([ui](Transform*) { return BuildScreensTree(ui); });
}
