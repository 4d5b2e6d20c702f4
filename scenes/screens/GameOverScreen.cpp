/*
 * Builds the game-over screen and the camera for the final territory, and hands the parts on
 * through UIManager::EditorReferences. One card carries two alternative layouts, with and without
 * coins, each with its own score, bar and kill count; the coin layout starts inactive. Both get
 * their large score from BigScore and their bars from FilledBar, while the victory burst, the
 * ribbon heading and the home button are shared. Labels built without a phrase key are the
 * figures, left here for other code to fill in. Within each group, build order matters, because
 * later siblings are drawn over earlier ones.
 */
#include "scenes/screens/ScreenParts.h"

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
#include "screens/CameraCanvasScaler.h"
#include "screens/GameOverHeading.h"
#include "screens/GameOverPanel.h"
#include "screens/HomePanel.h"
#include "screens/QuitOnEscapeOrBack.h"
#include "screens/RVPanel.h"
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

// --- game over -----------------------------------------------------------------------------------

static Text* BigScore(const std::string& name, Transform* parent, Vector2 pos, Text** shadowOut) {
    Text* shadow =
        Label(name + "Shadow", parent, {0.5f, 1.f}, pos + Vector2{0.f, -7.f}, {520.f, 120.f}, 96, kBlueEdge);
    // The rim has the copy's own colour, so it thickens the dark figure to match the outlined one
    // above it.
    auto* thick = shadow->gameObject()->AddComponent<Outline>();
    thick->effectColor = kBlueEdge;
    thick->effectDistance = {3.f, 3.f};
    Text* main = Label(name, parent, {0.5f, 1.f}, pos, {520.f, 120.f}, 96, Color::white());
    auto* outline = main->gameObject()->AddComponent<Outline>();
    outline->effectColor = kBlue;
    outline->effectDistance = {3.f, 3.f};
    // Set once both texts exist: the component sits on the copy and points at the main text.
    shadow->gameObject()->AddComponent<UITextThickness>()->target = main;
    // Pinned at the top, so a winner's score grown to 1.5x spreads down into the room of the
    // bar it hides instead of over its label.
    for (Text* t : {main, shadow}) {
        // Moving the pivot from the centre to the top edge needs half the height, 60, added to y
        // to keep the text in place. A score at -128 gets its top at -68; grown to 1.5x it reaches
        // down to -248, where a centred pivot would have pushed its top up to -38, across the
        // label.
        Vector2 at = t->rectTransform()->anchoredPosition();
        t->rectTransform()->Place({0.5f, 1.f}, at + Vector2{0.f, 60.f}, {520.f, 120.f}, {0.5f, 1.f});
    }
    *shadowOut = shadow;
    return main;
}

// A filled image is cut off at its fill amount instead of being squeezed, so the rounded left end
// keeps its shape. The position is measured from the parent's top centre; BuildGameOver places
// each bar again about the parent's centre.
static Image* FilledBar(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color,
                        float radius) {
    Image* bar = Rounded(name, parent, {0.5f, 1.f}, pos, size, color, radius);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    return bar;
}

void BuildGameOver(Transform* canvas, UIManager::EditorReferences& r) {
    RectTransform* over = Full("GameOver", canvas);
    r.GameOver = over->gameObject();

    // The victory burst behind the picture of the territory (the top third of the screen).
    RectTransform* victory = Rect("VictoryFX", over->transform(), {0.5f, 1.f}, {0.f, -230.f}, {560.f, 560.f});
    // Made first and partly transparent, so the crown and the victory text stand in front of it.
    Img("Burst", victory->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 560.f}, kGold.WithAlpha(0.55f),
        ScreenIcons::Burst());
    Image* crown = Img("Crown", victory->transform(), {0.5f, 0.5f}, {0.f, 170.f}, {110.f, 110.f}, kGold,
                       ScreenIcons::Crown());
    HardShadow(crown, kGoldEdge, {0.f, -6.f});
    Text* win = Label("VictoryText", victory->transform(), {0.5f, 0.5f}, {0.f, -190.f}, {600.f, 80.f}, 60,
                      Color::white(), TextAnchor::MiddleCenter, "VICTORY");
    Chunky(win, kGoldEdge, 4.f, Color::FromBytes(170, 90, 8), 7.f);
    r.VictoryFX = victory->gameObject();

    // The figures, on a card under the picture, with its heading on a ribbon.
    Image* content = Rounded("GameOverContent", over->transform(), {0.5f, 0.f}, {0.f, 570.f}, {640.f, 420.f},
                             Color(1.f, 1.f, 1.f, 0.95f), 36.f);
    Soft(content, 36.f, {0.f, -10.f}, 20.f);
    // Centred on the card's top edge, so half of its 64 units stands above the card.
    Image* ribbon =
        Rounded("Heading", content->transform(), {0.5f, 1.f}, {0.f, 0.f}, {300.f, 64.f}, kInk, 32.f);
    Soft(ribbon, 32.f, {0.f, -4.f}, 10.f);
    Text* heading = Label("Title", ribbon->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {290.f, 60.f}, 34,
                          Color::white(), TextAnchor::MiddleCenter, "GAMEOVER_TITLE");
    // Reads r.VictoryFX, so the burst has to be built and stored before the heading.
    heading->gameObject()->AddComponent<GameOverHeading>()->victory = r.VictoryFX;
    r.GameOverContent = content->gameObject();
    Transform* c = content->transform();

    // Each layout sits under one object that fills the card, so a single switch shows or hides all
    // its figures.
    RectTransform* without = Full("WithoutCoins", c);
    Transform* w = without->transform();
    Label("ScoreLabel", w, {0.5f, 1.f}, {0.f, -58.f}, {500.f, 40.f}, 28, kInkSoft, TextAnchor::MiddleCenter,
          "GAMEOVER_SCORE");
    Text* scoreShadow = nullptr;
    Text* score = BigScore("GameOverScoreText", w, {0.f, -128.f}, &scoreShadow);
    // Groups the track, the shadow and the fill, so the whole bar can be hidden through one
    // reference.
    RectTransform* barContent = Rect("GameOverScoreBarContent", w, {0.5f, 1.f}, {0.f, -222.f}, {520.f, 44.f});
    Rounded("Track", barContent->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 44.f},
            Color::FromBytes(232, 236, 245), 22.f);
    // Made before the blue fill and 6 units lower, so it shows as a dark lip beneath it. It is a
    // filled image too, and needs the same fill amount as the bar for their ends to line up.
    Image* barShadow = FilledBar("GameOverScoreBarShadow", barContent->transform(), {0.f, -28.f},
                                 {520.f, 44.f}, kBlueEdge, 22.f);
    barShadow->rectTransform()->Place({0.5f, 0.5f}, {0.f, -6.f}, {520.f, 44.f});
    Image* bar =
        FilledBar("GameOverScoreBar", barContent->transform(), {0.f, -22.f}, {520.f, 44.f}, kBlue, 22.f);
    bar->rectTransform()->Place({0.5f, 0.5f}, {0.f, 0.f}, {520.f, 44.f});
    HardShadow(bar, kBlueEdge, {0.f, -1.f});
    Text* best = Label("GameOverBestScoreText", w, {0.5f, 1.f}, {-120.f, -300.f}, {260.f, 50.f}, 34, kInk,
                       TextAnchor::MiddleLeft);
    Label("BestLabel", w, {0.5f, 1.f}, {-120.f, -340.f}, {260.f, 34.f}, 24, kInkSoft, TextAnchor::MiddleLeft,
          "GAMEOVER_BEST");
    Img("KillIcon", w, {0.5f, 1.f}, {110.f, -300.f}, {46.f, 46.f}, kRed, ScreenIcons::Crosshair());
    // A faint black copy 4 units under the kill count, made first so that it lies behind. It is a
    // text of its own and has to be given the same number.
    Text* killsShadow = Label("GameOverShadowKillText", w, {0.5f, 1.f}, {200.f, -304.f}, {120.f, 50.f}, 40,
                              Color(0.f, 0.f, 0.f, 0.14f), TextAnchor::MiddleLeft);
    Text* kills = Label("GameOverKillText", w, {0.5f, 1.f}, {200.f, -300.f}, {120.f, 50.f}, 40, kInk,
                        TextAnchor::MiddleLeft);
    killsShadow->gameObject()->AddComponent<UITextThickness>()->target = kills;
    Label("KillLabel", w, {0.5f, 1.f}, {150.f, -340.f}, {200.f, 34.f}, 24, kInkSoft, TextAnchor::MiddleCenter,
          "GAMEOVER_KILLS");
    r.WithoutCoins = without->gameObject();
    r.GameOverScoreText = score;
    r.GameOverScoreShadowText = scoreShadow;
    r.GameOverBestScoreText = best;
    r.GameOverScoreBarContent = barContent->gameObject();
    r.GameOverScoreBar = bar;
    r.GameOverScoreBarShadow = barShadow;
    r.GameOverKillText = kills;
    r.GameOverShadowKillText = killsShadow;

    // The coin layout: the figures and what they earned.
    RectTransform* with = Full("WithCoins", c);
    Transform* wc = with->transform();
    Text* coinShadow = nullptr;
    Text* coinScore = BigScore("CoinsGameOverScoreText", wc, {0.f, -92.f}, &coinShadow);
    // The coin layout sits tighter, with the score 36 units higher and a bar 36 high instead of
    // 44, to leave room for the three reward rows.
    RectTransform* coinBarContent =
        Rect("CoinsGameOverScoreBarContent", wc, {0.5f, 1.f}, {0.f, -176.f}, {520.f, 36.f});
    Rounded("Track", coinBarContent->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 36.f},
            Color::FromBytes(232, 236, 245), 18.f);
    Image* coinBarShadow = FilledBar("CoinsGameOverScoreBarShadow", coinBarContent->transform(), {0.f, 0.f},
                                     {520.f, 36.f}, kBlueEdge, 18.f);
    // Needed here: FilledBar centred the image on the parent's top edge, 18 units too high for a
    // bar 36 high. Placing it about the centre puts it 5 units below the fill.
    coinBarShadow->rectTransform()->Place({0.5f, 0.5f}, {0.f, -5.f}, {520.f, 36.f});
    Image* coinBar = FilledBar("CoinsGameOverScoreBar", coinBarContent->transform(), {0.f, 0.f},
                               {520.f, 36.f}, kBlue, 18.f);
    coinBar->rectTransform()->Place({0.5f, 0.5f}, {0.f, 0.f}, {520.f, 36.f});
    // One reward line: key is the phrase for its label, name is the object name of its amount, and
    // y is measured from the card's top.
    struct RewardRow {
        const char* key;
        const char* name;
        float y;
    };
    // The order is fixed: the loop below adds the score recap to row 0 and the kill count to row 1
    // and enlarges row 2, and the amounts are stored by the same indices.
    const RewardRow rows[] = {{"COINS_SCORE", "CoinsRewardScore", -230.f},
                              {"COINS_KILL", "CoinsRewardKill", -285.f},
                              {"COINS_TOTAL", "CoinsRewardTotal", -360.f}};
    Text* rewardTexts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const RewardRow& rr = rows[i];
        bool total = i == 2;
        Label(std::string(rr.name) + "Label", wc, {0.5f, 1.f}, {-120.f, rr.y}, {300.f, 50.f}, total ? 34 : 28,
              total ? kInk : kInkSoft, TextAnchor::MiddleLeft, rr.key);
        // The recap repeats the score beside its reward. Its box spans 0 to 120 across the row,
        // ending where the amount's box begins.
        if (i == 0) {
            Text* recap = Label("CoinsGameOverScoreTextRecap", wc, {0.5f, 1.f}, {60.f, rr.y}, {120.f, 50.f},
                                26, kInkSoft, TextAnchor::MiddleRight);
            r.CoinsGameOverScoreTextRecap = recap;
        }
        if (i == 1) {
            Img("KillIcon", wc, {0.5f, 1.f}, {40.f, rr.y}, {34.f, 34.f}, kRed, ScreenIcons::Crosshair());
            Text* coinKills = Label("CoinsGameOverKillText", wc, {0.5f, 1.f}, {100.f, rr.y}, {80.f, 50.f}, 28,
                                    kInkSoft, TextAnchor::MiddleLeft);
            r.CoinsGameOverKillText = coinKills;
        }
        // Right aligned against x = 240, so amounts of different lengths line up, 8 units short of
        // the coin that starts at 248.
        rewardTexts[i] = Label(rr.name, wc, {0.5f, 1.f}, {180.f, rr.y}, {120.f, 50.f}, total ? 40 : 32,
                               kGoldEdge, TextAnchor::MiddleRight);
        Img("Coin", wc, {0.5f, 1.f}, {268.f, rr.y}, {40.f, 40.f}, Color::white(), ScreenIcons::Coin());
    }
    // Drawn between the kill row, whose box ends at -310, and the total, whose box starts at -335.
    Rounded("Rule", wc, {0.5f, 1.f}, {0.f, -322.f}, {540.f, 4.f}, Color::FromBytes(232, 236, 245), 2.f);
    r.WithCoins = with->gameObject();
    r.CoinsGameOverScoreText = coinScore;
    r.CoinsGameOverScoreShadowText = coinShadow;
    r.CoinsGameOverScoreBarContent = coinBarContent->gameObject();
    r.CoinsGameOverScoreBar = coinBar;
    r.CoinsGameOverScoreBarShadow = coinBarShadow;
    r.CoinsRewardScore = rewardTexts[0];
    r.CoinsRewardKill = rewardTexts[1];
    r.CoinsRewardTotal = rewardTexts[2];
    // Both layouts fill the same card and would overprint each other, so the plain one is the
    // default.
    with->gameObject()->SetActive(false);

    // Belongs to the screen and not to the card, so it serves both layouts.
    Button* home = ChunkyButton("HomeBtn", over->transform(), {0.5f, 0.f}, {0.f, 170.f}, {440.f, 124.f},
                                kBlue, kBlueEdge, "GAMEOVER_HOME", 50);
    ButtonIcon(home, ScreenIcons::Home(), 60.f, 64.f);
    r.OkButton = home;
    r.OkButtonImage = home->GetComponent<Image>();
    // Finds the caption by its object name. If the button has no child called "Label",
    // r.OkButtonText keeps its earlier value.
    if (Transform* l = home->transform()->Find("Label"))
        r.OkButtonText = l->gameObject()->GetComponent<Text>();
    over->gameObject()->AddComponent<GameOverPanel>();
}

// The camera that shows the copy of the final territory on the game-over screen: far from the
// board, seeing only the copy's layer.
void BuildGameOverCamera(UIManager::EditorReferences& r) {
    SceneObject* o = Engine::CreateObject("GameOverCamera");
    o->transform()->SetPosition({0.f, -10000.f, -50.f});
    auto* cam = o->AddComponent<Camera>();
    cam->depth = 5.f;
    cam->orthographicSize = 20.f;
    // The mask has one bit for each layer, so this shift selects the copy's layer alone. Objects
    // of the copy have to be put on kEndZoneLayer to appear.
    cam->cullingMask = 1 << UIManager::kEndZoneLayer;
    cam->backgroundColor = Color::FromBytes(233, 246, 255);
    r.GameOverCamera = cam;
    // Starts inactive, so it draws nothing over the match until it is switched on through
    // r.GameOverCamera.
    o->SetActive(false);
}

}  // namespace ScreenParts
