/*
 * Answers the game's questions about the publisher's side and passes on its requests, through
 * whichever Constant Current() finds. A getter with a cached field starts from that field: when
 * ReachesAndroid is true it asks the activity and stores the reply there, in test mode it returns
 * a fixed value and leaves the field alone, and otherwise the cached value stands. openVideo puts
 * its callback in rewardEvent, which is invoked at once when Android is not reached, or later by
 * RewardNode::RewardSuccess.
 */
#include "services/Constant.h"

#include "platform/android/AndroidPlayer.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace {

// Values of the publisher's side answered on other platforms when no Constant is in the scene;
// one per world, so a reward callback never outlives the world that registered it.
struct FallbackConstant {
    Constant constant;
};
Constant& Fallback() {
    return Engine::Service<FallbackConstant>().constant;
}

// Without an instance IsTestMode is true, so the getters return their test values whatever the
// fallback's fields hold; what matters in the fallback is the rewardEvent that openVideo needs.
Constant& Current() {
    Constant* c = Constant::instance.get();
    return c ? *c : Fallback();
}

std::string Bool(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void Constant::Awake() {
    Log::Debug("Constant Start");
    // The first Constant to wake stays registered: a later one leaves it alone, and OnDestroy
    // clears the ref only for the registered one.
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
    int answer = c.nStatus;
    if (ReachesAndroid())
        answer = c.nStatus = AndroidPlayer::CallInt("getStatus", c.nStatus);
    else if (IsTestMode())
        answer = 0;
    Log::Debug("getStatus " + std::to_string(answer));
    return answer;
}

bool Constant::getAdProj() {
    Constant& c = Current();
    bool answer = c.bAdProj;
    if (ReachesAndroid())
        answer = c.bAdProj = AndroidPlayer::CallBool("getAdProj", c.bAdProj);
    else if (IsTestMode())
        answer = false;
    Log::Debug("getAdProj " + Bool(answer));
    return answer;
}

bool Constant::getReward() {
    Constant& c = Current();
    bool answer = c.bReward;
    if (ReachesAndroid())
        answer = c.bReward = AndroidPlayer::CallBool("getReward", c.bReward);
    else if (IsTestMode())
        answer = false;
    Log::Debug("getReward " + Bool(answer));
    return answer;
}

// Outside test mode on other platforms this gives the cached channel, "xiaomi" unless the field
// was changed; in test mode it gives "none".
std::string Constant::getChannel() {
    Constant& c = Current();
    std::string answer = c.sChannel;
    if (ReachesAndroid())
        answer = c.sChannel = AndroidPlayer::CallString("getChannel", c.sChannel);
    else if (IsTestMode())
        answer = "none";
    Log::Debug("getChannel " + answer);
    return answer;
}

std::string Constant::getRuanZhu() {
    std::string answer = ReachesAndroid() ? AndroidPlayer::CallString("getRuanZhu", "") : "";
    Log::Debug("getRuanZhu " + answer);
    return answer;
}

int Constant::getAge() {
    Constant& c = Current();
    int answer = c.nAge;
    if (ReachesAndroid()) {
        // With 8 cached, a reply of 18 is returned and cached, while 30 or -1 is logged and 8 is
        // kept; 0 and 21 still pass.
        answer = AndroidPlayer::CallInt("getAge", c.nAge);
        // The badge writes the rating as it comes: only an age a rating can have is taken.
        if (answer < 0 || answer > kMaxAgeRating) {
            Log::Warning("Constant: the publisher's age rating " + std::to_string(answer) +
                         " is not an age; keeping " + std::to_string(c.nAge));
            answer = c.nAge;
        }
        c.nAge = answer;
    } else if (IsTestMode())
        answer = 18;
    Log::Debug("getAge " + std::to_string(answer));
    return answer;
}

int Constant::getPlan() {
    Constant& c = Current();
    int answer = c.nPlan;
    if (ReachesAndroid())
        answer = c.nPlan = AndroidPlayer::CallInt("getPlan", c.nPlan);
    else if (IsTestMode())
        answer = 0;
    Log::Debug("getPlan " + std::to_string(answer));
    return answer;
}

// Test mode quits the engine directly, on Android too, because ReachesAndroid is false there.
void Constant::exit() {
    Log::Debug("exit");
    if (ReachesAndroid())
        AndroidPlayer::Call("exit");
    else if (IsTestMode())
        Engine::Quit();
}

void Constant::moreGame() {
    Log::Debug("moreGame");
    if (ReachesAndroid()) AndroidPlayer::Call("moreGame");
}

void Constant::clickYS() {
    if (IsTestMode()) return;
    Log::Debug("clickYS");
    if (ReachesAndroid()) AndroidPlayer::Call("clickYS");
}

void Constant::clickKF() {
    if (IsTestMode()) return;
    Log::Debug("clickKF");
    if (ReachesAndroid()) AndroidPlayer::Call("openDialog", {std::string("客服邮箱"), Current().kefuMail});
}

void Constant::openVideo(std::function<void()> callback) {
    Log::Debug("openVideo");
    Constant& c = Current();
    // Awake makes the event for a Constant in a scene, but the fallback one is a plain member, so
    // the event may still be missing here.
    if (!c.rewardEvent) c.rewardEvent = std::make_unique<UiEvent<>>();
    // Dropping the old listener first keeps the callback of an earlier video that was never
    // rewarded from running with this one.
    c.rewardEvent->RemoveAllListeners();
    // Calling an empty std::function throws, hence the check inside the listener.
    c.rewardEvent->AddListener([cb = std::move(callback)] {
        if (cb) cb();
    });
    if (ReachesAndroid())
        AndroidPlayer::Call("openVideo");
    else
        c.rewardEvent->Invoke();
}

void Constant::changeState(int num) {
    Log::Debug("changeState " + std::to_string(num));
    if (ReachesAndroid()) AndroidPlayer::Call("changeState", {num});
}

void Constant::showTip(const std::string& s) {
    if (IsTestMode()) return;
    Log::Debug("showTip " + s);
    if (ReachesAndroid()) AndroidPlayer::Call("showTip", {s});
}

void Constant::wuchu() {
    if (IsTestMode()) return;
    Log::Debug("wuchu");
    if (ReachesAndroid()) AndroidPlayer::Call("wuchu");
}
