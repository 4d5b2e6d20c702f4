/*
 * Looks the home button up by child name in Awake and wires it in Start; a press changes the state
 * before asking the UI manager, if there is one, to go home.
 */
#include "screens/GameOverPanel.h"

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "screens/UIManager.h"
#include "services/Constant.h"

void GameOverPanel::Awake() {
    if (Transform* t = transform()->Find("HomeBtn")) mHomeBtn = t->gameObject()->GetComponent<Button>();
    if (!mHomeBtn) Log::Warning("GameOverPanel: no home button at HomeBtn");
}

void GameOverPanel::Start() {
    if (Button* b = mHomeBtn.get())
        b->onClick.AddListener(this, [] {
            Constant::changeState(3);
            if (UIManager* ui = UIManager::Instance.get()) ui->Home();
        });
}
