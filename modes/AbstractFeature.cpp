/*
 * Gives feature variants guarded access to the two managers. A missing manager is logged with the
 * name of the variant's object and returned as null, and the home-screen helpers then do nothing.
 * The widget references are checked as well, so a scene without a skin button or coin counter is
 * passed over silently.
 */
#include "modes/AbstractFeature.h"

#include "match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIManager.h"

GameManager* AbstractFeature::Game() const {
    GameManager* gm = GameManager::instance.get();
    if (!gm) Log::Warning("Feature variant applied before the GameManager exists: " + gameObject()->name);
    return gm;
}

UIManager* AbstractFeature::Screens() const {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) Log::Warning("Feature variant applied before the UIManager exists: " + gameObject()->name);
    return ui;
}

void AbstractFeature::ShowSkinButton() const {
    if (UIManager* ui = Screens())
        if (RectTransform* b = ui->references.SkinButton.get()) b->gameObject()->SetActive(true);
}

void AbstractFeature::ShowCoinsCounter() const {
    if (UIManager* ui = Screens())
        if (RectTransform* c = ui->references.CoinsCounterContainer.get()) c->gameObject()->SetActive(true);
}

void AbstractFeature::SetNewHome() const {
    if (UIManager* ui = Screens()) ui->SetNewHome();
}
