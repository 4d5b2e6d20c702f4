#include "screens/UIManager.h"

#include "core/GameManager.h"

void UIManager::ShowGameOver(bool /*screenshotZone*/, Player* /*victoryPlayer*/) { _screen = Screen::GameOver; }

void UIManager::SetGameOverScore(float percent, int kills) {
    _gameOverPercent = percent;
    _gameOverKills = kills;
    auto* gm = GameManager::instance.get();
    if (gm && gm->EnableCoins())
        gm->AddCoins(GameManager::GetCoinsRewardFromScore(percent) + GameManager::GetCoinsRewardFromKill(kills));
}
