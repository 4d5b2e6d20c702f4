/*
 * Switches between the home, game and game-over screens and fills their figures, bars, ranking
 * rows and the revive pop-up. Match events bring the figures in, and Update polls the participants
 * as a second source while the game screen is up. The end score has to be set before ShowGameOver
 * runs, because that method reads _endScore and the HUD's kill label. Running tweens are killed
 * before a new one takes over the same widget. A widget the scene does not provide is skipped.
 */
#include "screens/UIManager.h"

#include <algorithm>
#include <cstdio>

#include "arena/MapsManager.h"
#include "core/GameSettings.h"
#include "core/MatchEvent.h"
#include "core/Phrases.h"
#include "participants/ColorManager.h"
#include "participants/NameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "screens/RVPanel.h"
#include "screens/SettingsBar.h"
#include "screens/UIRealTimeRankingElement.h"
#include "territory/Zone.h"

namespace {

// The score label rides on the end of the in-game bar, which is this wide.
constexpr float kGameBarWidth = 650.f;
constexpr float kBarTweenDuration = 0.2f;

void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

void SetFill(const Ref<Image>& i, float fill) {
    if (Image* image = i.get()) image->SetFillAmount(fill);
}

void ShowObjectOf(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// Starts from the fill the image has at the time, so a bar interrupted halfway moves on from
// there. Both lambdas hold a Ref and test it on each call, because the image may be gone before
// the tween ends.
Tween FillTo(Image* image, float end, float duration) {
    Ref<Image> ref(image);
    return Tween::To(
        TweenTarget(image), [ref] { return ref ? ref->fillAmount() : 0.f; },
        [ref](float v) {
            if (ref) ref->SetFillAmount(v);
        },
        end, duration);
}

void SetButtonsInteractable(std::initializer_list<Button*> buttons, bool on) {
    for (Button* b : buttons)
        if (b) b->interactable = on;
}

}  // namespace

UIManager::UIManager() {
    // Invoke and CancelInvoke find the method by this string, so the name has to be the same in
    // all three places.
    RegisterMethod("ReturnHome", [this] { ReturnHome(); });
}

void UIManager::Awake() {
    // The first manager to wake holds Instance. A later one still subscribes to the match but
    // leaves Instance alone, and OnDestroy clears it only for its holder.
    if (!Instance) Instance = this;
    SubscribeToMatch();
}

void UIManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    // The handlers capture this, so they have to go before the object does.
    _subscriptions.clear();
}

// What the match reports and the screens show.
void UIManager::SubscribeToMatch() {
    using namespace MatchEvent;
    auto& s = _subscriptions;
    s.push_back(MatchEvents::Subscribe<PercentChanged>([this](const PercentChanged& e) {
        // Only the participant without IsIA drives the HUD; the others' changes show through the
        // ranking.
        if (e.who && !e.who->IsIA) UpdateScore(e.percent);
    }));
    s.push_back(MatchEvents::Subscribe<KillCountChanged>([this](const KillCountChanged& e) {
        if (e.who && !e.who->IsIA) UpdateKillCount(e.kills);
    }));
    s.push_back(MatchEvents::Subscribe<RankingChanged>([this](const RankingChanged&) { UpdateRanking(); }));
    s.push_back(MatchEvents::Subscribe<Victory>([this](const Victory& e) {
        if (SceneObject* fx = references.VictoryFX.get()) fx->SetActive(true);
        SetGameOverScore(e.percent, e.kills);
    }));
    s.push_back(MatchEvents::Subscribe<ParticipantRemoved>([this](const ParticipantRemoved& e) {
        // A win is already scored by the Victory handler. Scoring it here as well would raise
        // CoinsEarned a second time.
        if (e.who && !e.who->IsIA && !e.victory) SetGameOverScore(e.percent, e.kills);
    }));
    // The copy of the final territory shown on the game-over screen; an older copy goes with its
    // meshes and material copies.
    s.push_back(MatchEvents::Subscribe<EndZoneCopied>([this](const EndZoneCopied& e) {
        if (SceneObject* old = references.EndZone.get()) Engine::Destroy(old);
        references.EndZone = e.copy;
        SetEndZone();
    }));
    s.push_back(MatchEvents::Subscribe<ReviveStarted>([this](const ReviveStarted&) {
        // Play goes on after a revive, so the copy of the territory taken at the death no longer
        // shows the end of the match.
        if (SceneObject* old = references.EndZone.get()) Engine::Destroy(old);
        references.EndZone.reset();
    }));
    s.push_back(MatchEvents::Subscribe<ReviveOffered>([this](const ReviveOffered&) { ShowRVPanel(); }));
    s.push_back(
        MatchEvents::Subscribe<GameOver>([this](const GameOver& e) { ShowGameOver(e.drawing, e.winner); }));
}

void UIManager::Start() {
    const GameSettings* gm = GameSettings::Current();
    Show(references.MapsBtn, gm && gm->EnableMaps());
    Show(references.PokedexBtn, gm && gm->EnablePokedex());
    Show(references.PokedexBtnShadow, gm && gm->EnablePokedex());
    Show(references.VictoryFX, false);
    LoadScreenshotPaths();
    Camera* cam = Camera::main();
    // Without a main camera the screen's own ratio decides the layout.
    float aspect = cam ? cam->aspect() : ::Screen::aspect();
    if (aspect < kTallAspect) ApplyTallLayout();
    if (gm && gm->EnableMaps()) PopulateLevelList();
}

void UIManager::Update() {
    // The participants report their changes; this catches any they did not, one frame late.
    if (_screen != Screen::Game) return;
    ZoneManager* zm = ZoneManager::Instance();
    if (!zm) return;
    // A dead human's last figures are left standing on the HUD.
    if (Player* human = zm->GetPlayerByID(1); human && !human->IsDead()) {
        if (human->ZonePercent != _hudScore) UpdateScore(human->ZonePercent);
        if (human->KillCount() != _hudKills) UpdateKillCount(human->KillCount());
    }
    // Built in the same order and with the same filter as _hudRanking in UpdateRanking. If the two
    // differed, the lists would never match and the ranking would be redrawn every frame.
    std::vector<std::pair<int, float>> now;
    for (Player* p : zm->GetPlayers())
        if (p->PlayerZone()) now.emplace_back(p->OwnerID, p->ZonePercent);
    if (now != _hudRanking) UpdateRanking();
}

void UIManager::ApplyTallLayout() {
    if (InputField* f = references.NameField.get())
        if (auto* rt = f->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({-56.f, rt->anchoredPosition().y});
    if (RectTransform* rt = references.BestContainer.get())
        rt->SetAnchoredPosition({56.f, rt->anchoredPosition().y});
    // The share of the home bar that is filled at a best score of 0; SetBestScore builds on it,
    // which is why it is called again at the end.
    references.BaseBestBarFill = 0.285f;
    if (SceneObject* game = references.Game.get())
        if (auto* rt = game->GetComponent<RectTransform>()) rt->SetOffsetMax({rt->offsetMax().x, -30.f});
    // The button and its shadow move up by an offset from where they stand, so running this twice
    // would raise them by 50.
    for (Transform* t : {references.PlayButton.get(), references.PlayButtonShadow.get()})
        if (t) t->SetLocalPosition(t->localPosition() + Vector3{0.f, 25.f, 0.f});
    _iPhoneX = true;
    // The game manager may have shown the best score before this frame: refill with the new base.
    SetBestScore(_shownBestScore);
}

void UIManager::Show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->SetActive(on);
}

// ---------------------------------------------------------------------------------------------
// Screen flow.

void UIManager::Home() {
    const GameSettings* gm = GameSettings::Current();
    // The winner kept by ShowGameOver is removed only here, when the player leaves the game-over
    // screen. His best score is checked before he is killed, and the score bars hidden for the win
    // are shown again for the next match.
    if (Player* winner = _victoryPlayer.get()) {
        winner->CheckBestScore();
        winner->KillPlayer(false, true);
        winner->Die(true);
        Show(references.VictoryFX, false);
        Show(references.GameOverScoreBarContent, true);
        ShowObjectOf(references.GameOverScoreBar.get(), true);
        ShowObjectOf(references.GameOverScoreBarShadow.get(), true);
        // Forgetting him keeps a later Home from killing the same player again.
        _victoryPlayer.reset();
        if (gm && gm->IsMapsGame()) ShowLevelList();
    }
    ShowObjectOf(references.CoinsCounterContainer.get(), gm && gm->EnableCoins());
    ShowObjectOf(references.SkinButton.get(), gm && gm->EnableSkins());
    SetInventoryOnMenu(true);

    Show(references.Home, true);
    Show(references.OverCrossPromo, true);
    Show(references.Game, false);
    Show(references.GameOver, false);
    ShowObjectOf(references.GameOverCamera.get(), false);
    CleanEndZone();
    _screen = Screen::Home;

    // Comes after the winner's CheckBestScore, so the home screen reads the score once that check
    // is done.
    SetBestScore(gm ? gm->BestScore() : 0.f);
    ColorManager* colors = ColorManager::Instance.get();
    if (colors) colors->SetPlayerColor();
    Show(references.HomeCamera, true);
    Show(references.HomeLight, true);
    Show(references.GameCamera, false);
    Show(references.GameLight, false);
    DisplayHomeSelectedSkin();  // and the light over it
    if (MapsManager* maps = MapsManager::Instance.get(); maps && maps->NextLevel)
        ShowMapUnlock(maps->NextLevel.get());
    SetFirstPlayerName();
}

void UIManager::ShowGame() {
    SetInventoryOnMenu(false);
    if (::SettingsBar* bar = references.SettingsBar.get()) bar->HideSettings();

    Show(references.Home, false);
    Show(references.OverCrossPromo, false);
    Show(references.GameOver, false);
    Show(references.HomeCamera, false);
    Show(references.HomeLight, false);
    ShowObjectOf(references.GameOverCamera.get(), false);
    Show(references.Game, true);
    Show(references.GameCamera, true);
    Show(references.GameLight, true);
    // From here on Update compares the HUD with the participants.
    _screen = Screen::Game;

    Color main, shadow, score;
    PlayerColors(main, shadow, score);
    if (Image* bar = references.GameBestBar.get()) {
        bar->color = main;
        if (auto* effect = bar->GetComponent<Shadow>()) effect->effectColor = shadow;
    }
    if (Image* barShadow = references.GameBestBarshadow.get()) barShadow->color = shadow;
    if (Text* t = references.GameScoreText.get()) t->color = score;

    // A new match starts from nothing: no leftover figures of the last one.
    UpdateScore(0.f);
    UpdateKillCount(0);
    // Rows stay hidden until ShowRanking turns on the ones it fills.
    for (auto& row : references.rankingElements)
        if (UIRealTimeRankingElement* r = row.get()) r->SetDisplay(false);
    if (UIRealTimeRankingElement* r = references.localPlayerRanking.get()) r->SetDisplay(false);

    const GameSettings* gm = GameSettings::Current();
    if (gm && gm->HideUI()) {
        Show(references.Leaderboard, false);
        Show(references.GameBar, false);
        Show(references.GameKillIcon, false);
        ShowObjectOf(references.GameBestScore.get(), false);
    }
}

// Points the general game-over references at the coin layout's widgets, so the code that fills
// them serves both layouts. A coin widget that is not set leaves the plain one in use. Repeating
// the call changes nothing, so SetGameOverScore and ShowGameOver can both make it, in either
// order.
void UIManager::RedirectToCoinLayout() {
    auto& r = references;
    if (r.CoinsGameOverScoreText) r.GameOverScoreText = r.CoinsGameOverScoreText;
    if (r.CoinsGameOverScoreShadowText) r.GameOverScoreShadowText = r.CoinsGameOverScoreShadowText;
    if (r.CoinsGameOverScoreBarContent) r.GameOverScoreBarContent = r.CoinsGameOverScoreBarContent;
    if (r.CoinsGameOverScoreBar) r.GameOverScoreBar = r.CoinsGameOverScoreBar;
    if (r.CoinsGameOverScoreBarShadow) r.GameOverScoreBarShadow = r.CoinsGameOverScoreBarShadow;
    if (r.CoinsGameOverKillText) r.GameOverKillText = r.CoinsGameOverKillText;
}

void UIManager::ShowGameOver(bool screenshotZone, Player* victoryPlayer) {
    const GameSettings* gm = GameSettings::Current();
    bool coins = gm && gm->EnableCoins();
    Show(references.Home, false);
    Show(references.OverCrossPromo, false);
    Show(references.Game, false);
    Show(references.GameOver, true);
    ShowObjectOf(references.GameOverCamera.get(), true);
    _screen = Screen::GameOver;

    // Has to come before the bars are coloured below, or the colours would go to the plain
    // layout's widgets.
    if (coins) RedirectToCoinLayout();
    // The scene holds both layouts; the coin switch picks one.
    Show(references.WithCoins, coins);
    Show(references.WithoutCoins, !coins);

    Color main, shadow, score;
    PlayerColors(main, shadow, score);
    if (Image* bar = references.GameOverScoreBar.get()) {
        bar->color = main;
        if (auto* effect = bar->GetComponent<Shadow>()) effect->effectColor = shadow;
    }
    if (Image* barShadow = references.GameOverScoreBarShadow.get()) barShadow->color = shadow;

    // The count is taken from the HUD label, which reads like "x3". The coin layout shows the bare
    // number, so there it becomes "3".
    if (Text* kills = references.GameOverKillText.get()) {
        std::string k = references.KillText ? references.KillText->text : std::string();
        if (coins) std::erase(k, 'x');
        kills->text = k;
    }

    // The content is hidden while the pictures are taken and comes back right after, so it stays
    // out of them.
    Show(references.GameOverContent, false);
    if (screenshotZone && gm && gm->EnablePokedex()) TakeEndShapeScreenshot();
    // A score equal to the stored best counts too, which is the case when the record was saved
    // before this screen opens.
    if (gm && gm->IsMapsGame() && gm->BestScore() <= _endScore) TakeMapScreenshot();
    Show(references.GameOverContent, true);

    if (victoryPlayer) {
        // Kept for Home, which finishes the winner off when the screen is left.
        _victoryPlayer = victoryPlayer;
        Show(references.GameOverScoreBarContent, false);
        ShowObjectOf(references.GameOverScoreBar.get(), false);
        ShowObjectOf(references.CoinsGameOverScoreBar.get(), false);
        ShowObjectOf(references.GameOverScoreBarShadow.get(), false);
        auto grow = [](Text* t, Tween& tween) {
            if (!t) return;
            // A tween left from an earlier win would go on writing the same scale. The text then
            // starts at a quarter of its size and grows to 1.5, with OutBack carrying it a little
            // past that before it settles.
            tween.Kill();
            t->transform()->SetLocalScale({0.25f, 0.25f, 0.25f});
            tween = Tweens::Scale(t->transform(), 1.5f, 0.35f).SetEase(Ease::OutBack);
        };
        grow(references.GameOverScoreText.get(), _victoryScoreTween);
        grow(references.GameOverScoreShadowText.get(), _victoryScoreShadowTween);
    }
    // Runs after the delay under the name registered in the constructor.
    Invoke("ReturnHome", kReturnHomeDelay);
}

// A direct call cancels the delayed one still waiting, so the level list is not opened a second
// time. Outside a maps game nothing is shown.
void UIManager::ReturnHome() {
    CancelInvoke("ReturnHome");
    const GameSettings* gm = GameSettings::Current();
    if (gm && gm->IsMapsGame()) ShowLevelList();
}

void UIManager::SetNewHome() {
    const GameSettings* gm = GameSettings::Current();
    // Both a skin variant and the game's start ask for it; the highlight moves by an offset.
    if (!gm || !gm->EnableNewHome() || _newHomeApplied) return;
    _newHomeApplied = true;
    // Sets a fixed height and keeps x, so these moves could be repeated without harm. The camera
    // and the highlight below move by an offset and depend on the guard above.
    auto moveY = [](RectTransform* rt, float y) {
        if (rt) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
    };
    moveY(references.RightElements.get(), -27.f);
    moveY(references.LeftElements.get(), -27.f);
    moveY(references.SkinButton.get(), 38.7f);
    moveY(references.CoinsCounterContainer.get(), -5.f);
    if (Transform* t = references.SkinContainer.get()) t->SetLocalPosition({-1.1f, 0.f, 1.1f});
    // Its camera steps aside with the skin, so the preview stays in the middle of the screen.
    if (SceneObject* cam = references.HomeCamera.get())
        cam->transform()->SetLocalPosition(cam->transform()->localPosition() + Vector3{-1.1f, 0.f, 0.f});
    if (Transform* t = references.PlayerHighLight.get())
        t->SetLocalPosition(t->localPosition() + Vector3{-1.1f, 0.f, 1.1f});
}

// The bar starts at the base, and the score fills the rest of it. With a base of 0.285 and a best
// score of 50 the fill is 0.285 + 0.715 x 0.5 = 0.6425. The score is remembered so that
// ApplyTallLayout can redraw it after changing the base.
void UIManager::SetBestScore(float bestScore) {
    _shownBestScore = bestScore;
    SetText(references.BestScoreText, PercentText(bestScore));
    float base = references.BaseBestBarFill;
    float fill = base + (1.f - base) * bestScore / 100.f;
    SetFill(references.BestBar, fill);
    SetFill(references.BestBarShadow, fill);
}

void UIManager::UpdateCoins(int nb) {
    _shownCoins = nb;
    SetText(references.CoinsCounter, std::to_string(nb));
}

void UIManager::ShowRVPanel() {
    _rvPanelShown = true;
    Button* accept = references.AcceptRVButton.get();
    Button* refuse = references.RefuseRVButton.get();
    // Both buttons stay dead until the pop-up has its full size, so a tap meant for the game can't
    // answer the offer by accident.
    SetButtonsInteractable({accept, refuse}, false);
    Transform* popUp = references.RvPopUp.get();
    // Shrunk before the panel is switched on, so it does not flash at full size.
    if (popUp) popUp->SetLocalScale(Vector3::zero());
    ::RVPanel* panel = references.RVPanel.get();
    ShowObjectOf(panel, true);
    // A closing animation still under way would shrink the new pop-up and then switch its panel
    // off.
    _rvPopUpTween.Kill();
    if (popUp) {
        Ref<Button> a(accept), r(refuse);
        _rvPopUpTween = Tweens::Scale(popUp, 1.f, kPopUpDuration).SetEase(Ease::OutBack).OnComplete([a, r] {
            SetButtonsInteractable({a.get(), r.get()}, true);
        });
    } else {
        // With no pop-up there is no animation whose end could enable the buttons, so it happens
        // at once.
        SetButtonsInteractable({accept, refuse}, true);
    }
    // The count starts along with the opening animation, not after it.
    if (panel) panel->StartTimer();
}

void UIManager::HideRvPanel() {
    _rvPanelShown = false;
    // The buttons go dead at once, so a second tap during the closing can't answer again.
    SetButtonsInteractable({references.AcceptRVButton.get(), references.RefuseRVButton.get()}, false);
    ::RVPanel* panel = references.RVPanel.get();
    // The count must not run on while the pop-up closes.
    if (panel) panel->StopTimer();
    // The opening tween would otherwise enable the buttons again when it completes.
    _rvPopUpTween.Kill();
    Transform* popUp = references.RvPopUp.get();
    if (!popUp) {
        ShowObjectOf(panel, false);
        return;
    }
    Ref<::RVPanel> panelRef(panel);
    // The panel's object stays active until the pop-up has shrunk to nothing, or the animation
    // would not be seen.
    _rvPopUpTween = Tweens::Scale(popUp, 0.f, kPopUpDuration).SetEase(Ease::InBack).OnComplete([panelRef] {
        if (::RVPanel* p = panelRef.get()) p->gameObject()->SetActive(false);
    });
}

void UIManager::ShowGDPRButton(bool show) {
    ::SettingsBar* bar = references.SettingsBar.get();
    if (!bar) return;
    // The settings bar's object stays active; only the button's response and its picture are
    // switched.
    if (Button* b = bar->references.PolicyButton.get()) b->interactable = show;
    if (Image* i = bar->references.PolicyImage.get()) i->SetEnabled(show);
}

void UIManager::SetFirstPlayerName() {
    InputField* field = references.NameField.get();
    NameManager* names = NameManager::Instance.get();
    // Filling in the stored name is not an edit by the player, so the field's listeners are not
    // told.
    if (field && names) field->SetTextWithoutNotify(names->GetPlayerName());
}

void UIManager::SetPlayerName(const std::string& name) {
    if (NameManager* names = NameManager::Instance.get()) names->SetPlayerName(name);
}

void UIManager::EndEditPlayerName(const std::string& name) {
    if (!name.empty()) return;
    // An empty field falls back to the translated default. Because the field is changed without
    // notice, the name has to be stored by the explicit call below.
    std::string fallback = Phrases::GetTranslation("PLAYER");
    if (InputField* field = references.NameField.get()) field->SetTextWithoutNotify(fallback);
    SetPlayerName(fallback);
    CheckCheatCode(fallback);
}

// ---------------------------------------------------------------------------------------------
// HUD and game over.

std::string UIManager::PercentText(float percent) {
    // snprintf cuts at the buffer's size and always ends the text. 12.5 becomes "12.50%".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", percent);
    return buf;
}

void UIManager::UpdateScore(float score) {
    // Update compares this with the participant's own figure, so storing it stops the same score
    // from being set again next frame.
    _hudScore = score;
    SetText(references.GameScoreText, PercentText(score));
    const GameSettings* gm = GameSettings::Current();
    float best = gm ? gm->BestScore() : 0.f;
    Image* bar = references.GameBestBar.get();
    Image* barShadow = references.GameBestBarshadow.get();
    Text* scoreText = references.GameScoreText.get();
    // Score changes can come faster than the tweens run, and an old one left alive would pull the
    // bar back to its former target.
    _gameBestBarTween.Kill();
    _gameBestBarShadowTween.Kill();
    _gameScoreTextTween.Kill();
    // With no best score yet there is nothing to measure against: the bar is full, the label sits
    // at its end, and the division below is avoided.
    if (best <= 0.f) {
        if (bar) bar->SetFillAmount(1.f);
        if (barShadow) barShadow->SetFillAmount(1.f);
        if (scoreText)
            if (auto* rt = scoreText->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0.f, 0.f});
    } else {
        float base = references.GameBestBarFill;
        // The share of the best score is never taken below 0.35, so the bar keeps a visible length
        // early in a match. With a base of 0.2, a score of 10 and a best of 40, the share 0.25 is
        // raised to 0.35 and f is 0.2 + 0.8 x 0.35 = 0.48.
        float f = base + (1.f - base) * std::max(score / best, 0.35f);
        if (bar) _gameBestBarTween = FillTo(bar, f, kBarTweenDuration);
        if (barShadow) _gameBestBarShadowTween = FillTo(barShadow, f, kBarTweenDuration);
        if (scoreText)
            if (auto* rt = scoreText->GetComponent<RectTransform>()) {
                Ref<RectTransform> ref(rt);
                // Places the label 5 units short of the bar's end: f = 0.48 gives 0.52 x -650 - 5
                // = -343. Once the score beats the best, f passes 1, and the limit holds the label
                // at -5.
                float x = (1.f - std::min(f, 1.f)) * -kGameBarWidth - 5.f;
                _gameScoreTextTween = Tween::To(
                    TweenTarget(rt), [ref] { return ref ? ref->anchoredPosition().x : 0.f; },
                    [ref](float v) {
                        if (ref) ref->SetAnchoredPosition({v, ref->anchoredPosition().y});
                    },
                    x, kBarTweenDuration);
            }
    }
    SetText(references.GameBestScore, Phrases::GetTranslation("BEST") + " " + PercentText(best));
}

void UIManager::UpdateRanking() {
    ZoneManager* zm = ZoneManager::Instance();
    if (!zm) return;
    // Takes down what is about to be drawn, in the form Update compares, so that Update asks for a
    // redraw only after a further change.
    _hudRanking.clear();
    for (Player* p : zm->GetPlayers())
        if (p->PlayerZone()) _hudRanking.emplace_back(p->OwnerID, p->ZonePercent);
    std::vector<RankingEntry> entries;
    for (Player* p : zm->GetSortedPlayerList()) {
        RankingEntry e;
        e.percent = p->ZonePercent;
        e.name = p->PlayerName;
        e.ownerId = p->OwnerID;
        // A participant without a zone is still listed, but its row keeps the colours it had.
        if (Zone* z = p->PlayerZone()) {
            e.hasZone = true;
            e.main = z->Color;
            e.shadow = z->ShadowColor;
            e.score = z->ScoreColor;
        }
        entries.push_back(std::move(e));
    }
    ShowRanking(entries);
}

// Needs the list with the leader first, since the bars are measured against the first entry. The
// rows take the top places in order, and the extra row shows the human when none of them does.
void UIManager::ShowRanking(const std::vector<RankingEntry>& sorted) {
    if (sorted.empty()) return;
    float top = sorted.front().percent;
    auto fill = [top](UIRealTimeRankingElement* row, const RankingEntry& e, int index) {
        // Everybody at 0 % counts as level with the leader.
        float share = top > 0.f ? e.percent / top : 1.f;
        // The bar shrinks with the rank as well as with the share. With a leader at 40 %, a second
        // at 20 % gets 0.5 - 0.3 = 0.2, while a third at 10 % gets 0.25 - 0.6 = -0.35, so the
        // value handed to Set can be negative.
        row->Set(e.percent, e.name, index + 1, share - 0.3f * float(index));
        if (e.hasZone) row->SetBarColor(e.main, e.shadow, e.score);
    };
    auto& rows = references.rankingElements;
    bool humanShown = false;
    for (size_t i = 0; i < rows.size() && i < sorted.size(); ++i) {
        UIRealTimeRankingElement* row = rows[i].get();
        // An entry whose row is missing is not marked as shown, so the human would still get the
        // extra row.
        if (!row) continue;
        row->SetDisplay(true);
        fill(row, sorted[i], int(i));
        if (sorted[i].ownerId == 1) humanShown = true;
    }
    // Rows beyond the number of participants would otherwise keep showing those who have left.
    for (size_t j = sorted.size(); j < rows.size(); ++j)
        if (UIRealTimeRankingElement* row = rows[j].get()) row->SetDisplay(false);

    UIRealTimeRankingElement* extra = references.localPlayerRanking.get();
    if (!extra) return;
    if (humanShown) {
        extra->SetDisplay(false);
        return;
    }
    // The extra row carries the human's true place: as the seventh entry, k is 6 and the row reads
    // 7.
    for (size_t k = 0; k < sorted.size(); ++k)
        if (sorted[k].ownerId == 1) {
            extra->SetDisplay(true);
            fill(extra, sorted[k], int(k));
            return;
        }
    // The human is not on the board (dead): the extra row stays as it was.
}

void UIManager::UpdateKillCount(int killCount) {
    SetText(references.KillText, "x" + std::to_string(killCount));
}

void UIManager::SetGameOverScore(float endScore, int kill) {
    // Kept for ShowGameOver, which compares it with the best score to decide on the map picture.
    _endScore = endScore;
    _endKills = kill;
    const GameSettings* gm = GameSettings::Current();
    if (gm && gm->EnableCoins()) {
        // Has to happen before the texts are set, so that they land in the coin layout.
        RedirectToCoinLayout();
        int fromScore = GameSettings::GetCoinsRewardFromScore(endScore);
        int fromKills = GameSettings::GetCoinsRewardFromKill(kill);
        SetText(references.CoinsRewardScore, std::to_string(fromScore));
        SetText(references.CoinsRewardKill, std::to_string(fromKills));
        SetText(references.CoinsRewardTotal, std::to_string(fromScore + fromKills));
        // Raised on each call while coins are enabled, so calling this twice for one ending would
        // report the reward twice.
        MatchEvents::Raise(MatchEvent::CoinsEarned{fromScore + fromKills});
        SetText(references.CoinsGameOverScoreTextRecap, PercentText(endScore));
    }
    // Placed after the coin part, so the reward is reported even when there is no score text to
    // fill.
    if (!references.GameOverScoreText) return;
    SetText(references.GameOverScoreText, PercentText(endScore));
    SetText(references.GameOverScoreShadowText, PercentText(endScore));
    SetText(references.GameOverBestScoreText, PercentText(gm ? gm->BestScore() : 0.f));
    // This bar shows the plain percentage, with no base as on the home screen: 25 % fills 0.25.
    SetFill(references.GameOverScoreBar, endScore / 100.f);
    SetFill(references.GameOverScoreBarShadow, endScore / 100.f);
}

// Centres the territory copy in the game-over camera's view. The copy is measured where it stands,
// hung under the camera so that its position can be set relative to it, and then released with its
// place in the world kept.
void UIManager::SetEndZone() {
    SceneObject* copy = references.EndZone.get();
    if (!copy) return;
    Camera* cam = references.GameOverCamera.get();
    if (!cam) {
        Log::Warning("SetEndZone: no game-over camera to frame the territory");
        return;
    }
    copy->SetLayerRecursively(kEndZoneLayer);
    // Taken before the copy moves, because the shift below cancels out this centre. The collider's
    // box is preferred to the renderer's; with neither, the default box is used.
    Bounds box;
    if (auto* collider = copy->GetComponent<BoxCollider2D>())
        box = collider->bounds();
    else if (auto* renderer = copy->GetComponent<Renderer>())
        box = renderer->bounds();
    else
        Log::Warning("SetEndZone: the territory copy has no box to frame");
    Transform* t = copy->transform();
    t->SetParent(cam->transform(), true);
    // Taking the centre away puts the middle of the shape, not the copy's origin, on the camera's
    // axis, at a depth of 50. A centre of (4, -2) gives (-4, 2, 50).
    Vector3 local = Vector3{-box.center.x, -box.center.y, 0.f} + Vector3{0.f, 0.f, 50.f};
    float w = box.size.x, h = box.size.y;
    // An orthographic size is half the height of the view, so the view is three times as high as
    // the longer side: a 10 by 6 shape gives a size of 15 and a view 30 high.
    cam->orthographicSize = 1.5f * std::max(w, h);
    // Both kinds are lifted above the middle of the view, a tall one by less than its height: 13
    // high goes up by 10. A wide or square one goes up by its full height.
    if (h > w) {
        local += Vector3{0.f, h / 1.3f, 0.f};
        _zoneLargerThanTaller = false;
    } else {
        local += Vector3{0.f, h, 0.f};
        _zoneLargerThanTaller = true;
    }
    t->SetLocalPosition(local);
    t->SetParent(nullptr, true);
    // Adding the centre back gives the place of the shape's middle instead of its origin. For the
    // 10 by 6 shape centred at (4, -2) that is (0, 6, 50).
    _endZoneTall = _endZoneAt = local + Vector3{box.center.x, box.center.y, 0.f};
    FitEndZoneToWindow();
}

void UIManager::CleanEndZone() {
    SceneObject* copy = references.EndZone.get();
    if (!copy) return;
    // Its meshes and material copies belong to its filters and renderers and go with it.
    Engine::Destroy(copy);
    // With the reference cleared, another call returns early and doesn't destroy the copy twice.
    references.EndZone.reset();
}
