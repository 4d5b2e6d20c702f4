/*
 * Connects match events and the frame loop to the players, the screens, the camera, the stored
 * values and the path graph. Awake subscribes the handlers and loads the coins; Start then derives
 * the tuning values from the switches and fills the screens. After that, events drive the
 * handlers, while Update tops up bots and works through the queued graph refreshes. The zone, map
 * and screen managers are looked up at each use, and the work that needs them is skipped when they
 * are absent.
 */
#include "match/GameManager.h"

#include <cmath>

#include "arena/MapsManager.h"
#include "core/CoroutineRunner.h"
#include "core/FollowTarget.h"
#include "core/MatchEvent.h"
#include "core/StoredData.h"
#include "core/types/Maths.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"
#include "platform/tween/Tween.h"
#include "progression/AchievementManager.h"
#include "progression/SkinSwitches.h"
#include "screens/UIManager.h"

GameManager::GameManager() = default;

void GameManager::Awake() {
    instance = this;
    Publish();
    Subscribe();
    // Graph updates run as a timed routine on the global host, on the main thread.
    PathfindingSystem::Get().SetRoutineHost(CoroutineRunner::Instance());
    _cam = Camera::main();
    _coins = StoredData::GetCount(StoredData::COINS);
}

void GameManager::OnDestroy() {
    // Cleared only while it still points here, so another manager whose Awake has already taken
    // the slot keeps it.
    if (instance.get() == this) instance.reset();
    Withdraw();
    // The handlers capture a bare this, so they must not outlive the component.
    _subscriptions.clear();
}

// What the lower layers report and the screens ask for.
void GameManager::Subscribe() {
    using namespace MatchEvent;
    auto& s = _subscriptions;
    s.push_back(MatchEvents::Subscribe<CaptureDone>([this](const CaptureDone&) { AdaptCamera(); }));
    s.push_back(MatchEvents::Subscribe<LevelUp>([this](const LevelUp& e) {
        // Bots level up too, but only the human's level may move the camera.
        if (e.who && !e.who->IsIA) AdaptCamera();
    }));
    s.push_back(
        MatchEvents::Subscribe<BestScoreBeaten>([this](const BestScoreBeaten& e) { SetBestScore(e.score); }));
    s.push_back(MatchEvents::Subscribe<Eliminated>([this](const Eliminated& e) {
        // The finished game is counted at once; only the game-over screen waits for e.delay.
        OnGameOver(e.score, e.kills);
        CallDelayedGameOver(e.delay, e.drawing);
    }));
    s.push_back(MatchEvents::Subscribe<PathAreaChanged>(
        [this](const PathAreaChanged& e) { AddAstarRecalculation(e.area); }));
    s.push_back(
        MatchEvents::Subscribe<LevelChanged>([this](const LevelChanged&) { UpdateBestScoreForLevel(); }));
    s.push_back(MatchEvents::Subscribe<PlayRequested>([this](const PlayRequested& e) { Play(e.inMap); }));
    s.push_back(MatchEvents::Subscribe<VibrationToggleRequested>(
        [this](const VibrationToggleRequested&) { SetVibration(); }));
    s.push_back(MatchEvents::Subscribe<CoinsEarned>([this](const CoinsEarned& e) { AddCoins(e.amount); }));
    s.push_back(MatchEvents::Subscribe<CoinsSpendRequested>(
        [this](const CoinsSpendRequested& e) { SpendCoins(e.amount); }));
    s.push_back(
        MatchEvents::Subscribe<ReviveDeclined>([this](const ReviveDeclined&) { DismissRewardedVideo(); }));
    s.push_back(
        MatchEvents::Subscribe<LeaveMatchRequested>([this](const LeaveMatchRequested&) { LeaveMatch(); }));
}

void GameManager::Start() {
    // Play and AdaptCamera read the sizes set here, so this has to run before a match starts.
    SetZoomValues();
    StartCoroutine(StartRoutine());
    SetSpeedValues();
    SetFPS();
    _bestScore = StoredData::GetShare(PLAYER_PREFS_BEST_SCORE);
    _vibrations = StoredData::GetFlag(PLAYER_PREFS_VIBRATION, true);
    if (auto* ui = UIManager::Instance.get()) {
        ui->SetBestScore(_bestScore);
        ui->UpdateCoins(_coins);
        ui->Home();
        ui->SetNewHome();
    }
    _enableBanner = true;
}

// Start launches this and carries on, so IsStarted turns true only after three frame ends, well
// after the rest of Start has run.
Routine GameManager::StartRoutine() {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    IsStarted = true;
}

void GameManager::Update() {
    SpawnBotIfNecessary();
    // Due areas are applied before the waiting ones move up, which holds each area back by one
    // Update: one queued before the Update of frame 10 moves up in frame 10 and is applied in
    // frame 11. Moving them up first would apply it in the same pass.
    for (const Bounds& b : _AstarRecalculation) UpdatePathGraph(b);
    _AstarRecalculation.clear();
    if (!_AstarRecalculationDelayedFrame.empty()) {
        _AstarRecalculation.insert(_AstarRecalculation.end(), _AstarRecalculationDelayedFrame.begin(),
                                   _AstarRecalculationDelayedFrame.end());
        _AstarRecalculationDelayedFrame.clear();
    }
}

void GameManager::AddAstarRecalculation(const Bounds& b) {
    // Goes into the waiting list, not the one Update iterates, so queuing an area while a refresh
    // is being applied cannot invalidate that loop.
    _AstarRecalculationDelayedFrame.push_back(b);
}

void GameManager::SetSpeedValues() {
    // The fast switch wins when both speed switches are on.
    if (_enableSpeed) {
        PlayerSpeed = IASpeed = 15.f;
        IARotationSpeed = 8.f;
    } else if (_enableMediumSpeed) {
        PlayerSpeed = IASpeed = 12.5f;
        IARotationSpeed = 6.f;
    } else {
        PlayerSpeed = IASpeed = 10.f;
        IARotationSpeed = 4.f;
    }
    PlayerRotationSpeed = 8.f;
    // Runs after all the speed fields are written, so players already on the board are refreshed
    // against the new values.
    if (auto* zm = ZoneManager::Instance())
        for (Player* p : zm->GetPlayers()) p->UpdateSpeed();
}

void GameManager::SetZoomValues() {
    CameraMinSize = _enableNewZoom ? 15.f : 20.f;
    CameraMaxSize = _enableNewZoom ? 20.f : 30.f;
}

void GameManager::SetFPS() {
    _framerate = _enableLowFPS ? 30 : 60;
}

// Adds at most one bot per call, so a large shortfall fills up over several frames. With a target
// of 8, spawning goes on while GetNbPlayers is below 7.
void GameManager::SpawnBotIfNecessary() {
    if (_isMultiGame) return;
    auto* zm = ZoneManager::Instance();
    if (!zm) return;
    int target = NbPlayers;
    // In a map game the level's own player count replaces NbPlayers; without a current level
    // NbPlayers stands.
    if (_isMapsGame && MapsManager::Instance)
        if (MapDatas* m = MapsManager::Instance->GetCurrentLevel()) target = m->m_PlayerCount;
    if (target - 1 - zm->GetNbPlayers() > 0) zm->SpawnPlayer(true);
}

void GameManager::Play(bool inMap) {
    // Only a start outside the maps resets the mode and deselects the level. With inMap set the
    // mode is left as it is, which is why PlayInMap sets it beforehand.
    if (!inMap && _isMapsGame) {
        if (MapsManager::Instance) MapsManager::Instance->SetCurrentLevel(-1);
        _isMapsGame = false;
    }
    if (auto* ui = UIManager::Instance.get()) ui->ShowGame();
    ScanPathGraph();
    if (Camera* cam = _cam.get()) {
        cam->orthographicSize = CameraMinSize;
        if (auto* follow = cam->gameObject()->GetComponent<FollowTarget>()) follow->SetEnabled(true);
    }
    if (auto* zm = ZoneManager::Instance()) zm->SpawnPlayer(false);
}

void GameManager::PlayInMap() {
    _isMapsGame = true;
    Play(true);
}

// Only spawns the human: the mode, path graph, camera and screens stay as they are.
void GameManager::PlayDelayed() {
    if (auto* zm = ZoneManager::Instance()) zm->SpawnPlayer(false);
}

void GameManager::AdaptCamera() {
    auto* zm = ZoneManager::Instance();
    Player* human = zm ? zm->GetPlayerByID(1) : nullptr;
    if (!human) return;
    // With sizes 20 and 30, a zone of 20 percent gives 20 + 0.2 * 30 = 26, and one of 50 percent
    // gives 35, which the last branch below caps at 30.
    float c = CameraMinSize + (human->ZonePercent / 100.f) * CameraMaxSize;
    float size;
    // With a level switch on, the larger of the zone size and the level size wins: level 5 with no
    // land gives 20 + 4 * 0.75 = 23.
    if (_enableLevelKill || _enableLevelZone)
        size = std::max(c, CameraMinSize + static_cast<float>(human->Level - 1) * 0.75f);
    else
        size = std::min(CameraMaxSize, c);
    // Whole steps only: sizes from 26 up to just under 27 share the target 26.01, so small gains
    // of land do not change the zoom.
    float target = std::floor(size) + 0.01f;
    if (Camera* cam = _cam.get()) {
        // The tween runs on for half a second after this method returns, so its callbacks test a
        // Ref at each step instead of keeping the raw pointer.
        Ref<Camera> ref(cam);
        Tween::To(
            TweenTarget(cam), [ref] { return ref ? ref->orthographicSize : 0.f; },
            [ref](float v) {
                if (ref) ref->orthographicSize = v;
            },
            target, 0.5f);
    }
    if (Transform* bg = Background.get()) {
        Ref<Transform> ref(bg);
        // Proportional to the camera size, so the background keeps covering the same share of the
        // view: a target of 26.01 gives a scale of about 5.85.
        float s = target * 4.5f / 20.f;
        Tween::To(
            TweenTarget(bg), [ref] { return ref ? ref->localScale() : Vector3::one(); },
            [ref](Vector3 v) {
                if (ref) ref->SetLocalScale(v);
            },
            Vector3{s, s, s}, 0.5f);
    }
}

void GameManager::OnGameOver(int /*score*/, int /*kill*/) {
    // Only map games are counted, each under a key built from the level's m_Order.
    if (!_isMapsGame || !MapsManager::Instance) return;
    MapDatas* m = MapsManager::Instance->GetCurrentLevel();
    if (!m) return;
    std::string key = StoredData::LevelGameCount(m->m_Order);
    Settings::SetInt(key, Maths::AddSaturated(StoredData::GetCount(key), 1));
}

void GameManager::CallDelayedGameOver(float delay, bool drawing) {
    StartCoroutine(DelayedGameOver(delay, drawing));
}

Routine GameManager::DelayedGameOver(float delay, bool drawing) {
    co_await WaitSeconds{delay};
    // Looked up after the wait, because the screens may have gone in the meantime.
    if (auto* ui = UIManager::Instance.get()) ui->ShowGameOver(drawing, nullptr);
}

void GameManager::SetBestScore(float newBest) {
    // Stored as given, with no comparison to the previous best; the caller decides that it was
    // beaten.
    _bestScore = newBest;
    if (!_isMapsGame) {
        Settings::SetFloat(PLAYER_PREFS_BEST_SCORE, newBest);
        if (auto* ui = UIManager::Instance.get()) ui->SetBestScore(_bestScore);
        return;
    }
    auto* maps = MapsManager::Instance.get();
    if (!maps) return;
    // The unlock is checked before the new best is recorded for the level.
    if (maps->CheckNextLevelUnlock(newBest)) maps->UnlockNextLevel();
    // White stands in for both bar colours when there is no UI to ask.
    Color bar = Color::white(), shadow = Color::white();
    if (auto* ui = UIManager::Instance.get()) {
        bar = ui->BestBarColor();
        shadow = ui->BestBarShadowColor();
    }
    maps->SetBestForCurrentLevel(newBest, bar, shadow);
}

void GameManager::UpdateBestScoreForLevel() {
    if (MapsManager::Instance) _bestScore = MapsManager::Instance->GetBestForCurrentLevel();
}

void GameManager::AddCoins(int nb) {
    if (!_enableCoins) return;
    _coins = Maths::AddSaturated(_coins, nb);
    Settings::SetInt(StoredData::COINS, _coins);
    if (auto* ui = UIManager::Instance.get()) ui->UpdateCoins(_coins);
}

void GameManager::SpendCoins(int nb) {
    // A refused spend changes and saves nothing, and the caller gets no signal.
    if (!CanSpendCoin(nb)) return;
    _coins -= nb;
    Settings::SetInt(StoredData::COINS, _coins);
    if (auto* ui = UIManager::Instance.get()) ui->UpdateCoins(_coins);
}

bool GameManager::SetVibration() {
    // Flips the setting, saves it straight away and returns the new state.
    _vibrations = !_vibrations;
    StoredData::SetFlag(PLAYER_PREFS_VIBRATION, _vibrations);
    return _vibrations;
}

Color GameManager::GetBackgroundColor(const std::string& key) const {
    if (Transform* bg = Background.get())
        if (auto* r = bg->gameObject()->GetComponent<Renderer>())
            if (auto& m = r->sharedMaterial()) return m->GetColor(key);
    // Reached when the background, its renderer or its material is missing.
    return Color::white();
}

void GameManager::SetBackgroundColor(const std::string& key, Color color) {
    if (Transform* bg = Background.get())
        if (auto* r = bg->gameObject()->GetComponent<Renderer>())
            if (auto& m = r->sharedMaterial()) m->SetColor(key, color);
}

void GameManager::ShowRewardedVideo() {
    if (auto* ui = UIManager::Instance.get()) ui->HideRvPanel();
    OnRewardedVideo(true);
}

void GameManager::OnRewardedVideo(bool success) {
    auto* zm = ZoneManager::Instance();
    Player* human = zm ? zm->GetPlayerByID(1) : nullptr;
    // Without a human neither outcome applies, and no revive is counted.
    if (!human) return;
    if (success) {
        human->Respawn();
        if (auto* am = AchievementManager::instance.get())
            am->IncrementPersistentData(AchievementKeys::Revive, 1);
    } else {
        human->KillPlayer(true, false);
    }
}

void GameManager::DismissRewardedVideo() {
    auto* zm = ZoneManager::Instance();
    if (Player* human = zm ? zm->GetPlayerByID(1) : nullptr) human->KillPlayer(true, false);
    // Outside the check for a human, so the panel closes even when there is nobody left to kill.
    if (auto* ui = UIManager::Instance.get()) ui->HideRvPanel();
}

void GameManager::LeaveMatch() {
    auto* zm = ZoneManager::Instance();
    Player* human = zm ? zm->GetPlayerByID(1) : nullptr;
    // A human already killed has had the final death, so a repeated request does nothing.
    if (!human || human->IsKilled()) return;
    // Dying first keeps the land for the end-of-match picture; no offer follows a give-up.
    if (!human->IsDead()) human->Die(true);
    // Must precede the dismissal: a delayed call still pending could bring the panel up after it
    // was hidden.
    human->CancelInvoke("DelayedShowRVPanel");
    DismissRewardedVideo();
}

Camera* GameManager::GameCamera() const {
    return _cam.get();
}

void GameManager::ScanPathGraph() {
    PathfindingSystem::Get().Scan();
}

void GameManager::UpdatePathGraph(const Bounds& b) {
    PathfindingSystem::Get().UpdateGraphs(b);
    // Dropping the oldest entry before adding keeps the list at 64. Several areas applied in one
    // Update record the same frame number several times.
    if (_appliedAstarFrames.size() >= 64) _appliedAstarFrames.erase(_appliedAstarFrames.begin());
    _appliedAstarFrames.push_back(Time::frameCount());
}
