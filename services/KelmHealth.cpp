/*
 * Runs the start-up notice and moves on to NextScene. Awake finds the text for the agency line,
 * Start picks from the channel between showing the notice with a delayed DownHealth and calling
 * DownHealth at once, and DownHealth loads the scene. In test mode the channel is "none", so the
 * notice is skipped.
 */
#include "services/KelmHealth.h"

#include "platform/android/AndroidPlayer.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "services/Constant.h"
#include "services/LocalizationManager.h"

namespace {
// Looks at direct children only and returns the first with that name; a null parent gives null, so
// an unset health object needs no check in the caller.
SceneObject* Child(SceneObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* c : parent->transform()->children())
        if (c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}
}  // namespace

KelmHealth::KelmHealth() {
    // Invoke in Start refers to the method by this string, so the two must match.
    RegisterMethod("DownHealth", [this] { DownHealth(); });
}

void KelmHealth::Awake() {
    if (SceneObject* agency = Child(health.get(), "Agency")) AgencyText = agency->GetComponent<Text>();
}

void KelmHealth::Start() {
    std::string ch = Constant::getChannel();
    if (ch == "none" || ch == "overseas" || ch == "hwedu") {
        if (SceneObject* h = health.get()) h->SetActive(false);
        DownHealth();
    } else {
        if (SceneObject* h = health.get()) h->SetActive(true);
        if (Text* t = AgencyText.get()) t->text = "著作权人：" + Constant::getRuanZhu();
        Invoke("DownHealth", kNoticeSeconds);
    }
    // On Android the channel sets the language at every start (through the dictionary, so texts
    // already on screen follow at once). A desktop keeps the player's choice.
    if (AndroidPlayer::IsRunningOnAndroid())
        LocalizationManager::GetInstance().setLang(ch == "overseas" ? LocalizationManager::english
                                                                    : LocalizationManager::chinese);
}

void KelmHealth::DownHealth() {
    if (!Engine::HasScene(NextScene)) {
        Log::Error("Health notice: no scene named " + NextScene);
        return;
    }
    Engine::LoadScene(NextScene);
}

void KelmHealth::StartupHook() {
    if (Engine::ActiveSceneName() != "health") Engine::LoadScene("health");
}
