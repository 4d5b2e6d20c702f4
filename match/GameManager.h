#pragma once
#include <string>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class Camera;

// Runs the match: global switches, camera sizes, speeds, bot top-up, the start of a match, the
// game-over sequence, best score, coins, vibration and the revive hooks.
class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;
    static inline const std::string PLAYER_PREFS_BEST_SCORE = "PLAYER_PREFS_BEST_SCORE";
    static inline const std::string PLAYER_PREFS_VIBRATION = "PLAYER_PREFS_VIBRATION";

    bool IsStarted = false;

    Ref<Transform> Background;  // the board's background; its renderer's material holds the colours
    float CameraMinSize = 20.f;
    float CameraMaxSize = 30.f;
    float PlayerSpeed = 10.f;
    float IASpeed = 10.f;
    float PlayerRotationSpeed = 8.f;
    float IARotationSpeed = 4.f;
    int NbPlayers = 14;

    GameManager();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Match control.
    void Play(bool inMap);
    void PlayInMap();
    void PlayDelayed();
    void SpawnBotIfNecessary();
    void AddAstarRecalculation(const Bounds& b);
    void SetSpeedValues();
    void SetZoomValues();
    void SetFPS();
    void AdaptCamera();
    void OnGameOver(int score, int kill);
    void CallDelayedGameOver(float delay, bool drawing);

    // Scores and coins.
    void SetBestScore(float newBest);
    void UpdateBestScoreForLevel();
    void AddCoins(int nb);
    bool CanSpendCoin(int nb) const;
    void SpendCoins(int nb);
    static int GetCoinsRewardFromScore(float score);
    static int GetCoinsRewardFromKill(int kill) { return kill * 10; }

    // Settings and presentation.
    bool SetVibration();
    Color GetBackgroundColor(const std::string& key) const;
    void SetBackgroundColor(const std::string& key, Color color);

    // Revive hooks.
    void ShowRewardedVideo();
    void OnRewardedVideo(bool success);
    void DismissRewardedVideo();

    // Properties.
    bool Vibrations() const { return _vibrations; }
    int Coins() const { return _coins; }
    float BestScore() const { return _bestScore; }
    bool IsMapsGame() const { return _isMapsGame; }
    bool IsMultiGame() const { return _isMultiGame; }
    void SetIsMultiGame(bool v) { _isMultiGame = v; }
    int Framerate() const { return _framerate; }
    Camera* GameCamera() const;
    // Frame numbers at which queued path-graph refreshes were applied, oldest first (last 64).
    const std::vector<int>& AppliedAstarFrames() const { return _appliedAstarFrames; }
    const std::vector<Bounds>& PendingAstarRecalculations() const { return _AstarRecalculationDelayedFrame; }
    const std::vector<Bounds>& DueAstarRecalculations() const { return _AstarRecalculation; }

#define TURF_SWITCH(Name, field)                   \
    bool Name() const { return field; }            \
    void Set##Name(bool v) { field = v; }
    TURF_SWITCH(HideUI, _hideUI)
    TURF_SWITCH(HidePlayer, _hidePlayer)
    TURF_SWITCH(HidePseudos, _hidePseudos)
    TURF_SWITCH(ForceCrownOnPlayer, _forceCrownOnPlayer)
    TURF_SWITCH(CrownDisabled, _crownDisabled)
    TURF_SWITCH(UnlockSkins, _unlockSkins)
    TURF_SWITCH(EnableMaps, _enableMaps)
    TURF_SWITCH(EnablePokedex, _enablePokedex)
    TURF_SWITCH(EnableNewZoom, _enableNewZoom)
    TURF_SWITCH(EnableBanner, _enableBanner)
    TURF_SWITCH(EnableSpeed, _enableSpeed)
    TURF_SWITCH(EnableMediumSpeed, _enableMediumSpeed)
    TURF_SWITCH(EnableLowFPS, _enableLowFPS)
    TURF_SWITCH(EnableSlowTailBurn, _enableSlowTailBurn)
    TURF_SWITCH(EnableFeedbacks, _enableFeedbacks)
    TURF_SWITCH(EnableLevelKill, _enableLevelKill)
    TURF_SWITCH(EnableLevelZone, _enableLevelZone)
    TURF_SWITCH(EnableSkins, _enableSkins)
    TURF_SWITCH(EnableCoins, _enableCoins)
    TURF_SWITCH(EnableNewHome, _enableNewHome)
    TURF_SWITCH(EnableAntiSuicide, _enableAntiSuicide)
    TURF_SWITCH(EnableNewCutAlgo, _enableNewCutAlgo)
#undef TURF_SWITCH
    // Achievements never count in maps mode.
    bool EnableAchievements() const { return _enableAchievements && !_isMapsGame; }
    void SetEnableAchievements(bool v) { _enableAchievements = v; }

private:
    Routine StartRoutine();
    Routine DelayedGameOver(float delay, bool drawing);
    void ScanPathGraph();
    void UpdatePathGraph(const Bounds& b);

    float _bestScore = 0.f;
    bool _vibrations = true;
    std::vector<Bounds> _AstarRecalculationDelayedFrame;
    std::vector<Bounds> _AstarRecalculation;
    Ref<Camera> _cam;
    std::vector<int> _appliedAstarFrames;
    int _framerate = 60;
    int _coins = 0;
    bool _isMapsGame = false;
    bool _isMultiGame = false;

    bool _hideUI = false;
    bool _hidePlayer = false;
    bool _hidePseudos = false;
    bool _forceCrownOnPlayer = false;
    bool _crownDisabled = false;
    bool _unlockSkins = false;
    bool _enableMaps = false;
    bool _enablePokedex = false;
    bool _enableNewZoom = false;
    bool _enableBanner = false;
    bool _enableSpeed = false;
    bool _enableMediumSpeed = false;
    bool _enableLowFPS = false;
    bool _enableSlowTailBurn = false;
    bool _enableFeedbacks = false;
    bool _enableLevelKill = false;
    bool _enableLevelZone = false;
    bool _enableSkins = false;
    bool _enableAchievements = false;
    bool _enableCoins = false;
    bool _enableNewHome = false;
    bool _enableAntiSuicide = false;
    bool _enableNewCutAlgo = false;
};
