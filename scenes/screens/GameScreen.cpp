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

// --- in-match HUD --------------------------------------------------------------------------------

// A compact, opaque row: the bar in the participant's colour carries the text itself, so it
// reads the same over any territory; the panel stays in the right third, clear of the play.
static UIRealTimeRankingElement* RankingRow(const std::string& name, Transform* board, float y) {
    constexpr Vector2 kRow{250.f, 38.f};
    RectTransform* rowRect = Rect(name, board, {1.f, 1.f}, {0.f, y}, kRow, {1.f, 0.5f});
    Image* shadowImg = Rounded("Shadow", rowRect->transform(), {1.f, 0.5f}, {-40.f, -4.f}, kRow,
                               Color(0.f, 0.f, 0.f, UIRankShadow::kAlpha), 19.f, {1.f, 0.5f});
    RectTransform* content =
        Rect("Content", rowRect->transform(), {1.f, 0.5f}, {-40.f, 0.f}, kRow, {1.f, 0.5f});
    Image* bar =
        Rounded("Bar", content->transform(), {1.f, 0.5f}, {0.f, 0.f}, kRow, kBlue, 19.f, {1.f, 0.5f});
    HardShadow(bar, kBlueEdge, {0.f, -4.f});
    Text* text = Label("Score", content->transform(), {0.f, 0.5f}, {14.f, 0.f}, {kRow.x - 28.f, kRow.y}, 22,
                       Color::white(), TextAnchor::MiddleLeft);
    text->rectTransform()->SetPivot({0.f, 0.5f});
    text->rectTransform()->SetAnchoredPosition({14.f, 0.f});
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // A hairline rim in the text's own ink: small glyphs keep solid strokes.
    auto* stroke = text->gameObject()->AddComponent<Outline>();
    stroke->effectDistance = {0.8f, 0.8f};
    auto* row = rowRect->gameObject()->AddComponent<UIRealTimeRankingElement>();
    row->contentTransform = content;
    row->scoreText = text;
    row->backgroundImage = bar;
    auto* follow = shadowImg->gameObject()->AddComponent<UIRankShadow>();
    follow->Target = content;
    follow->Offset = {0.f, -4.f};
    return row;
}

void BuildGame(Transform* canvas, UIManager::EditorReferences& r) {
    RectTransform* game = Full("Game", canvas);
    r.Game = game->gameObject();

    // The thumb area covers the whole screen, under the HUD.
    Joystick* joystick = UiFactory::CreateJoystick("Joystick", game->transform(), {750.f, 1334.f});
    joystick->GetComponent<RectTransform>()->Stretch();

    RectTransform* top = Full("Top", game->transform());
    // The score bar: it fills against the best score and the score label rides on its end.
    RectTransform* gameBar = Rect("GameBar", top->transform(), {0.5f, 1.f}, {0.f, -62.f}, {650.f, 52.f});
    r.GameBar = gameBar->gameObject();
    Image* track = Rounded("Track", gameBar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {650.f, 52.f},
                           Color(1.f, 1.f, 1.f, 0.7f), 26.f);
    Soft(track, 26.f, {0.f, -5.f}, 12.f);
    Image* barShadow = Rounded("GameBestBarshadow", gameBar->transform(), {0.5f, 0.5f}, {0.f, -7.f},
                               {650.f, 52.f}, kBlueEdge, 26.f);
    barShadow->type = Image::Type::Filled;
    barShadow->fillMethod = Image::FillMethod::Horizontal;
    Image* bar =
        Rounded("GameBestBar", gameBar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {650.f, 52.f}, kBlue, 26.f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    HardShadow(bar, kBlueEdge, {0.f, -1.f});
    Text* score = Label("GameScoreText", gameBar->transform(), {1.f, 0.5f}, {-5.f, 0.f}, {220.f, 50.f}, 34,
                        Color::white(), TextAnchor::MiddleRight);
    score->rectTransform()->SetPivot({1.f, 0.5f});
    score->rectTransform()->SetAnchoredPosition({-5.f, 0.f});
    // The label takes the player's darker score colour; a white rim keeps it readable on the bar.
    Chunky(score, Color::white(), 2.5f, Color(0.f, 0.f, 0.f, 0.f), 0.f);
    Text* best = Label("GameBestScore", top->transform(), {0.5f, 1.f}, {200.f, -118.f}, {250.f, 40.f}, 26,
                       kHudInk, TextAnchor::MiddleRight);
    // Dark ink in a white rim: one of the two always stands out on the land under it.
    Chunky(best, Color::white(), 2.f, Color(0.f, 0.f, 0.f, 0.f), 0.f);
    r.GameBestBar = bar;
    r.GameBestBarshadow = barShadow;
    r.GameScoreText = score;
    r.GameBestScore = best;

    // Kills, top left under the bar.
    Image* killIcon = Img("GameKillIcon", top->transform(), {0.f, 1.f}, {70.f, -130.f}, {54.f, 54.f}, kRed,
                          ScreenIcons::Crosshair());
    HardShadow(killIcon, kRedEdge, {0.f, -3.f});
    // A white rim keeps the red sight on red land. One outline of four diagonal copies: stacked
    // outlines multiply (three of them made 125 copies of the icon, half the HUD's drawing time).
    auto* rim = killIcon->gameObject()->AddComponent<Outline>();
    rim->effectColor = Color::white();
    rim->effectDistance = {2.5f, 2.5f};
    Text* kills = Label("KillText", top->transform(), {0.f, 1.f}, {160.f, -130.f}, {120.f, 54.f}, 40, kHudInk,
                        TextAnchor::MiddleLeft);
    Chunky(kills, Color::white(), 2.5f, Color(0.f, 0.f, 0.f, 0.f), 0.f);
    r.GameKillIcon = killIcon->gameObject();
    r.KillText = kills;

    // The live leaderboard, top right under the bar.
    RectTransform* board =
        Rect("Leaderboard", top->transform(), {1.f, 1.f}, {0.f, -170.f}, {300.f, 330.f}, {1.f, 1.f});
    r.Leaderboard = board->gameObject();
    r.rankingElements.clear();
    for (int i = 0; i < 6; ++i)
        r.rankingElements.push_back(
            RankingRow("Row" + std::to_string(i + 1), board->transform(), -22.f - 44.f * float(i)));
    r.localPlayerRanking = RankingRow("LocalPlayerRow", board->transform(), -22.f - 44.f * 6.f - 10.f);
}

// --- revive offer --------------------------------------------------------------------------------

void BuildRevive(Transform* canvas, UIManager::EditorReferences& r) {
    Image* dim = Img("RVPanel", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {750.f, 1334.f}, kDim);
    dim->rectTransform()->Stretch();
    dim->raycastTarget = true;  // the board under the offer takes no taps
    RectTransform* popUp = Rect("RVPopUp", dim->transform(), {0.5f, 0.5f}, {0.f, 40.f}, {580.f, 700.f});
    Image* card = Rounded("Card", popUp->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {580.f, 700.f}, kCream, 36.f);
    card->rectTransform()->Stretch();
    Soft(card, 36.f, {0.f, -12.f}, 24.f, Color(0.f, 0.f, 0.f, 0.35f));
    Label("Title", popUp->transform(), {0.5f, 1.f}, {0.f, -70.f}, {540.f, 70.f}, 52, kInk,
          TextAnchor::MiddleCenter, "REVIVE_TITLE");
    Label("Text", popUp->transform(), {0.5f, 1.f}, {0.f, -130.f}, {540.f, 44.f}, 28, kInkSoft,
          TextAnchor::MiddleCenter, "REVIVE_TEXT");
    // The heart empties as the offer runs out.
    Img("HeartBack", popUp->transform(), {0.5f, 0.5f}, {0.f, 60.f}, {250.f, 250.f},
        Color::FromBytes(252, 74, 60, 60), ScreenIcons::Heart());
    Image* heart = Img("FillHeart", popUp->transform(), {0.5f, 0.5f}, {0.f, 60.f}, {250.f, 250.f}, kRed,
                       ScreenIcons::Heart());
    heart->type = Image::Type::Filled;
    heart->fillMethod = Image::FillMethod::Vertical;
    heart->fillOrigin = int(Image::OriginVertical::Bottom);
    HardShadow(heart, kRedEdge, {0.f, -6.f});
    Text* time =
        Label("TimeText", popUp->transform(), {0.5f, 0.5f}, {0.f, 70.f}, {200.f, 120.f}, 96, Color::white());
    HardShadow(time, kRedEdge, {0.f, -5.f});

    Button* accept = ChunkyButton("ExtraLifeButton", popUp->transform(), {0.5f, 0.f}, {0.f, 170.f},
                                  {420.f, 120.f}, kGreen, kGreenEdge, "REVIVE_BUTTON", 50);
    ButtonIcon(accept, ScreenIcons::Video(), 62.f, 64.f);
    Text* refuseLabel = Label("RefuseRVButton", popUp->transform(), {0.5f, 0.f}, {0.f, 62.f}, {300.f, 60.f},
                              30, kInkSoft, TextAnchor::MiddleCenter, "REVIVE_REFUSE");
    refuseLabel->raycastTarget = true;
    auto* refuse = refuseLabel->gameObject()->AddComponent<Button>();
    refuse->targetGraphic = refuseLabel;

    auto* panel = dim->gameObject()->AddComponent<RVPanel>();
    panel->references.FillHeart = heart;
    panel->references.TimeText = time;
    // Refusing ends the offer as its running out would.
    refuse->onClick.AddListener(panel, [] {
        if (GameManager* gm = GameManager::instance.get()) gm->DismissRewardedVideo();
    });
    r.RVPanel = panel;
    r.RvPopUp = popUp->transform();
    r.AcceptRVButton = accept;
    r.RefuseRVButton = refuse;
    dim->gameObject()->SetActive(false);
}

}  // namespace ScreenParts
