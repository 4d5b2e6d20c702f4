#pragma once
#include "core/types/Maths.h"

// The switches and tuning the lower layers read — feature switches, speeds, camera sizes — and the
// few facts of the running match they depend on. The match lifecycle owns the record (GameManager
// is one), fills it and publishes it for the world it lives in; everyone else only reads it.
class GameSettings {
public:
    // The published record, or null while no match lifecycle exists.
    static const GameSettings* Current();
    // A switch of the current record; off when there is none.
    static bool On(bool (GameSettings::*flag)() const) {
        const GameSettings* s = Current();
        return s && (s->*flag)();
    }

    bool IsStarted = false;

    float CameraMinSize = 20.f;
    float CameraMaxSize = 30.f;
    float PlayerSpeed = 10.f;
    float IASpeed = 10.f;
    float PlayerRotationSpeed = 8.f;
    float IARotationSpeed = 4.f;
    int NbPlayers = 14;

#define TURF_SWITCH(Name, field) \
    bool Name() const {          \
        return field;            \
    }                            \
    void Set##Name(bool v) {     \
        field = v;               \
    }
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
    bool EnableAchievements() const {
        return _enableAchievements && !_isMapsGame;
    }
    void SetEnableAchievements(bool v) {
        _enableAchievements = v;
    }

    // The running match.
    bool Vibrations() const {
        return _vibrations;
    }
    float BestScore() const {
        return _bestScore;
    }
    bool IsMapsGame() const {
        return _isMapsGame;
    }
    bool IsMultiGame() const {
        return _isMultiGame;
    }
    void SetIsMultiGame(bool v) {
        _isMultiGame = v;
    }
    int Framerate() const {
        return _framerate;
    }
    int Coins() const {
        return _coins;
    }
    // The coin variant is on and the balance covers `nb`.
    bool CanSpendCoin(int nb) const {
        return _enableCoins && nb >= 0 && _coins >= nb;
    }

    // Rewards, shown by the screens and paid by the match lifecycle.
    static int GetCoinsRewardFromScore(float score) {
        // The product is taken in single precision, then rounded half to even: 0.25 % gives 2 coins
        // and 0.35 % gives 4 (0.35f * 10 is exactly 3.5 in floats).
        float product = score * 10.f;
        return Maths::RoundToInt(product);
    }
    static int GetCoinsRewardFromKill(int kill) {
        return kill * 10;
    }

protected:
    GameSettings() = default;
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;
    // The owner shows its record to the world while it lives.
    void Publish();
    void Withdraw();

    float _bestScore = 0.f;
    bool _vibrations = true;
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
