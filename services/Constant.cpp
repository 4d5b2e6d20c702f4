#include "services/Constant.h"

#include "platform/android/AndroidPlayer.h"
#include "platform/log/Log.h"

namespace {

// Values of the publisher's side answered on other platforms when no Constant is in the scene.
Constant& Fallback() {
    static Constant c;
    return c;
}

Constant& Current() {
    Constant* c = Constant::instance.get();
    return c ? *c : Fallback();
}

std::string Bool(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void Constant::Awake() {
    Log::Info("Constant Start");
    if (!instance) instance = this;
    if (!rewardEvent) rewardEvent = std::make_unique<UiEvent<>>();
}

void Constant::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

bool Constant::IsTestMode() {
    return instance ? instance->isTest : true;
}
bool Constant::ReachesAndroid() {
    return !IsTestMode() && AndroidPlayer::IsRunningOnAndroid();
}

int Constant::getStatus() {
    Constant& c = Current();
    Log::Info("getStatus " + std::to_string(c.nStatus));
    if (ReachesAndroid()) return c.nStatus = AndroidPlayer::CallInt("getStatus", c.nStatus);
    if (IsTestMode()) return 0;
    return c.nStatus;
}

bool Constant::getAdProj() {
    Constant& c = Current();
    Log::Info("getAdProj " + Bool(c.bAdProj));
    if (ReachesAndroid()) return c.bAdProj = AndroidPlayer::CallBool("getAdProj", c.bAdProj);
    if (IsTestMode()) return false;
    return c.bAdProj;
}

bool Constant::getReward() {
    Constant& c = Current();
    Log::Info("getReward " + Bool(c.bReward));
    if (ReachesAndroid()) return c.bReward = AndroidPlayer::CallBool("getReward", c.bReward);
    if (IsTestMode()) return false;
    return c.bReward;
}

std::string Constant::getChannel() {
    Constant& c = Current();
    Log::Info("getChannel " + c.sChannel);
    if (ReachesAndroid()) return c.sChannel = AndroidPlayer::CallString("getChannel", c.sChannel);
    if (IsTestMode()) return "none";
    return c.sChannel;
}

std::string Constant::getRuanZhu() {
    Log::Info("getRuanZhu");
    if (ReachesAndroid()) return AndroidPlayer::CallString("getRuanZhu", "");
    return "";
}

int Constant::getAge() {
    Constant& c = Current();
    Log::Info("getAge " + std::to_string(c.nAge));
    if (ReachesAndroid()) return c.nAge = AndroidPlayer::CallInt("getAge", c.nAge);
    if (IsTestMode()) return 18;
    return c.nAge;
}

int Constant::getPlan() {
    Constant& c = Current();
    Log::Info("getPlan " + std::to_string(c.nPlan));
    if (ReachesAndroid()) return c.nPlan = AndroidPlayer::CallInt("getPlan", c.nPlan);
    if (IsTestMode()) return 0;
    return c.nPlan;
}

void Constant::exit() {
    Log::Info("exit");
    if (ReachesAndroid())
        AndroidPlayer::Call("exit");
    else if (IsTestMode())
        Engine::Quit();
}

void Constant::moreGame() {
    Log::Info("moreGame");
    if (ReachesAndroid()) AndroidPlayer::Call("moreGame");
}

void Constant::clickYS() {
    if (IsTestMode()) return;
    Log::Info("clickYS");
    if (ReachesAndroid()) AndroidPlayer::Call("clickYS");
}

void Constant::clickKF() {
    if (IsTestMode()) return;
    Log::Info("clickKF");
    if (ReachesAndroid()) AndroidPlayer::Call("openDialog", {std::string("客服邮箱"), Current().kefuMail});
}

void Constant::openVideo(std::function<void()> callback) {
    Log::Info("openVideo");
    Constant& c = Current();
    if (!c.rewardEvent) c.rewardEvent = std::make_unique<UiEvent<>>();
    c.rewardEvent->RemoveAllListeners();
    c.rewardEvent->AddListener([cb = std::move(callback)] {
        if (cb) cb();
    });
    if (ReachesAndroid())
        AndroidPlayer::Call("openVideo");
    else
        c.rewardEvent->Invoke();
}

void Constant::changeState(int num) {
    Log::Info("changeState " + std::to_string(num));
    if (ReachesAndroid()) AndroidPlayer::Call("changeState", {num});
}

void Constant::showTip(const std::string& s) {
    if (IsTestMode()) return;
    Log::Info("showTip " + s);
    if (ReachesAndroid()) AndroidPlayer::Call("showTip", {s});
}

void Constant::wuchu() {
    if (IsTestMode()) return;
    Log::Info("wuchu");
    if (ReachesAndroid()) AndroidPlayer::Call("wuchu");
}
