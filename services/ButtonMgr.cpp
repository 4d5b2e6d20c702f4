/*
 * Decides by button kind whether a menu button is visible and what a click does, with Constant
 * supplying the channel, the reward flag and the age. Start hides the object and shows it again
 * only when the switch on btnName allows it, so a kind without a case stays hidden. OnClick
 * forwards four kinds to Constant; the language switch and the reward video have methods of their
 * own and are not reached through it.
 */
#include "services/ButtonMgr.h"

#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/Constant.h"
#include "services/LocalizationManager.h"

void ButtonMgr::Awake() {
    btn = GetComponent<Button>();
}

void ButtonMgr::Start() {
    if (Button* b = btn.get()) b->onClick.AddListener(this, [this] { OnClick(); });
    std::string ch = Constant::getChannel();
    gameObject()->SetActive(false);
    bool show = false;
    // In test mode getChannel answers "none" and getReward answers false, so of these kinds just
    // EXIT and AGE show.
    switch (btnName) {
        case BTN::REWARD:
            show = Constant::getReward();
            break;
        case BTN::MOREGAME:
            show = ch == "oppo";
            break;
        case BTN::YINSI:
        case BTN::KEFU:
            show = ch != "none" && ch != "overseas";
            break;
        case BTN::EXIT:
            show = true;
            break;
        case BTN::AGE:
            show = ch != "overseas";
            if (show) ShowAgeRating();
            break;
        case BTN::LANG:
            show = ch == "hw";
            break;
        case BTN::INSTALL:
        case BTN::NATIVEICON:
            show = false;
            break;
    }
    if (show) gameObject()->SetActive(true);
}

// The badge is drawn by the screen; only its rating comes from the channel.
void ButtonMgr::ShowAgeRating() {
    Transform* rating = transform()->Find("Rating");
    Text* text = rating ? rating->gameObject()->GetComponent<Text>() : nullptr;
    if (!text) {
        Log::Warning("ButtonMgr: the age badge has no Rating text");
        return;
    }
    text->text = std::to_string(Constant::getAge()) + "+";
}

void ButtonMgr::OnClick() {
    switch (btnName) {
        case BTN::MOREGAME:
            Constant::moreGame();
            break;
        case BTN::YINSI:
            Constant::clickYS();
            break;
        case BTN::KEFU:
            Constant::clickKF();
            break;
        case BTN::EXIT:
            Constant::exit();
            break;
        default:
            break;
    }
}

void ButtonMgr::changeLang() {
    std::string lang = Settings::GetString(StoredData::lang, "");
    std::string next =
        lang == LocalizationManager::chinese ? LocalizationManager::english : LocalizationManager::chinese;
    Settings::SetString(StoredData::lang, next);
    // This call is what labels and pictures on screen notice, since they read the manager's
    // language every frame and not the stored value.
    LocalizationManager::GetInstance().setLang(next);
}

void ButtonMgr::clickReward() {
    Constant::openVideo([] { Log::Debug("激励回调成功"); });
}
