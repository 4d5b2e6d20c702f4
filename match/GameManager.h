#pragma once
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/MatchEvents.h"
#include "core/types/Bounds.h"
#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class Camera;

// Runs the match: global switches, camera sizes, speeds, bot top-up, the start of a match, the
// game-over sequence, best score, coins, vibration and the revive hooks. The switches and tuning
// the lower layers read are its GameSettings record; what they report reaches it as match events.
class GameManager : public Component, public GameSettings {
public:
    static inline Ref<GameManager> instance;
    static inline const std::string PLAYER_PREFS_BEST_SCORE = "PLAYER_PREFS_BEST_SCORE";
    static inline const std::string PLAYER_PREFS_VIBRATION = "PLAYER_PREFS_VIBRATION";

    Ref<Transform> Background;  // the board's background; its renderer's material holds the colours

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
    void SpendCoins(int nb);

    // Settings and presentation.
    bool SetVibration();
    Color GetBackgroundColor(const std::string& key) const;
    void SetBackgroundColor(const std::string& key, Color color);

    // Revive hooks.
    void ShowRewardedVideo();
    void OnRewardedVideo(bool success);
    void DismissRewardedVideo();
    // The human gives up: the match ends as a final death ends it.
    void LeaveMatch();

    // Properties.
    Camera* GameCamera() const;
    // Frame numbers at which queued path-graph refreshes were applied, oldest first (last 64).
    const std::vector<int>& AppliedAstarFrames() const { return _appliedAstarFrames; }
    const std::vector<Bounds>& PendingAstarRecalculations() const { return _AstarRecalculationDelayedFrame; }
    const std::vector<Bounds>& DueAstarRecalculations() const { return _AstarRecalculation; }

private:
    Routine StartRoutine();
    Routine DelayedGameOver(float delay, bool drawing);
    void ScanPathGraph();
    void UpdatePathGraph(const Bounds& b);

    void Subscribe();

    std::vector<Bounds> _AstarRecalculationDelayedFrame;
    std::vector<Bounds> _AstarRecalculation;
    Ref<Camera> _cam;
    std::vector<int> _appliedAstarFrames;
    std::vector<MatchEvents::Subscription> _subscriptions;
};
