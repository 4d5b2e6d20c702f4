#pragma once
#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class Player;

// Screen flow: home, game and game-over screens and what they show.
class UIManager : public Component {
public:
    enum class Screen { None, Home, Game, GameOver };
    static inline Ref<UIManager> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance.reset();
    }

    void SetBestScore(float best) { _bestScore = best; }
    void UpdateCoins(int coins) { _coins = coins; }
    void Home() { _screen = Screen::Home; }
    void SetNewHome() {}
    void ShowGame() { _screen = Screen::Game; }
    void ShowGameOver(bool screenshotZone, Player* victoryPlayer);
    void HideRvPanel() { _rvPanelShown = false; }
    void ShowRvPanel() { _rvPanelShown = true; }
    // The final figures of the human's match; awards the coins they earn.
    void SetGameOverScore(float percent, int kills);

    // Colours of the game screen's best-score bar and its shadow.
    Color BestBarColor() const { return _bestBarColor; }
    Color BestBarShadowColor() const { return _bestBarShadowColor; }

    Screen CurrentScreen() const { return _screen; }
    float ShownBestScore() const { return _bestScore; }
    int ShownCoins() const { return _coins; }
    bool RvPanelShown() const { return _rvPanelShown; }
    float GameOverPercent() const { return _gameOverPercent; }
    int GameOverKills() const { return _gameOverKills; }

private:
    Screen _screen = Screen::None;
    float _bestScore = 0.f;
    int _coins = 0;
    bool _rvPanelShown = false;
    float _gameOverPercent = 0.f;
    int _gameOverKills = 0;
    Color _bestBarColor = Color::FromBytes(255, 196, 61);
    Color _bestBarShadowColor = Color::FromBytes(214, 140, 20);
};
