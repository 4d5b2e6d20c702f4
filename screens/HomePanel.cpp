/*
 * Finds the home screen's buttons by path and routes their presses to the state, the skin menu and
 * the match. The lookup runs in Awake and again in Start, and listeners are added only in Start,
 * once both passes are done. Play goes through StartGame, which raises PlayRequested either
 * directly or from the tutorial's callback, depending on a stored flag.
 */
#include "screens/HomePanel.h"

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "screens/SkinCarousel.h"
#include "screens/TutorialPanel.h"
#include "screens/UIManager.h"
#include "services/Constant.h"

namespace {
Button* ButtonAt(Transform* root, std::string_view path) {
    Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}
}  // namespace

void HomePanel::Awake() {
    FindButtons();
    if (!_startBtn) Log::Warning("HomePanel: no play button at Bottom/PlayBtn");
}

// Fills only the references that are still empty, so a second call keeps what the first one found.
void HomePanel::FindButtons() {
    if (!_skinBtn) _skinBtn = ButtonAt(transform(), "SkinBtn");
    if (!_startBtn) _startBtn = ButtonAt(transform(), "Bottom/PlayBtn");
    if (!_skinCarousel)
        if (Transform* c = transform()->Find("SkinsContainer/Carousel"))
            _skinCarousel = c->gameObject()->GetComponent<SkinCarousel>();
    if (!_closeSkinBtn) _closeSkinBtn = ButtonAt(transform(), "SkinsContainer/CloseBtn");
}

void HomePanel::Start() {
    // The skin menu joins the home screen after it was made.
    FindButtons();
    if (Button* b = _skinBtn.get())
        b->onClick.AddListener(this, [] {
            Constant::changeState(5);
            if (UIManager* ui = UIManager::Instance.get()) ui->ShowSkins();
        });
    if (Button* b = _startBtn.get()) b->onClick.AddListener(this, [this] { StartGame(); });
    if (Button* b = _closeSkinBtn.get())
        b->onClick.AddListener(this, [this] {
            Constant::changeState(6);
            if (SkinCarousel* carousel = _skinCarousel.get()) carousel->Close();
        });
}

void HomePanel::StartGame() {
    using MatchEvent::PlayRequested;
    // Checked before anything is stored or shown, so a press that nobody can answer does not use
    // up the tutorial.
    if (!MatchEvents::HasSubscribers<PlayRequested>()) {
        Log::Warning("HomePanel: play pressed without a game manager");
        return;
    }
    // A missing or zero value means the first play is still to come; 1 is written once it has
    // happened.
    if (Settings::GetInt(StoredData::isFirstEnter, 0) != 0) {
        Constant::changeState(2);
        MatchEvents::Raise(PlayRequested{false});
        return;
    }
    TutorialPanel* tutorial = _tutorialPanel.get();
    if (!tutorial) {  // no tutorial in this layout: straight into the match
        Settings::SetInt(StoredData::isFirstEnter, 1);
        MatchEvents::Raise(PlayRequested{false});
        Constant::changeState(2);
        return;
    }
    // The flag is stored in the callback rather than here, so merely opening the tutorial does not
    // mark it as done.
    tutorial->ShowPanel([] {
        Settings::SetInt(StoredData::isFirstEnter, 1);
        MatchEvents::Raise(PlayRequested{false});
        Constant::changeState(2);
    });
}
