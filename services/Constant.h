#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/UiEvent.h"

// The game's one gateway to the publisher's Android side: rewarded videos, the distribution
// channel, the age rating, the registration text, the service screens, the exit dialog, tips and
// which screen the player is on. Each call goes to the hosting activity by method name when the
// game runs on Android outside test mode; in test mode and on other platforms it answers at once
// (test values, or the values cached from the last Android answer). With no Constant in the scene
// the calls behave as in test mode.
class Constant : public Component {
public:
    static inline Ref<Constant> instance;

    bool isTest = true;  // nothing reaches the Android side
    int nStatus = 0;
    bool bAdProj = true;
    bool bReward = true;
    int nPlan = 0;
    std::string sChannel = "xiaomi";
    int nAge = 8;
    static constexpr int kMaxAgeRating = 21;
    std::string kefuMail = "support@turfline.example";  // the customer-service address
    // The pending reward action: only the latest video request's callback is registered.
    std::unique_ptr<UiEvent<>> rewardEvent;

    void Awake() override;
    void OnDestroy() override;

    static int getStatus();
    static bool getAdProj();
    static bool getReward();
    static std::string getChannel();
    static std::string getRuanZhu();
    static int getAge();
    static int getPlan();
    static void exit();
    static void moreGame();
    static void clickYS();
    static void clickKF();
    static void openVideo(std::function<void()> callback);
    static void changeState(int num);
    static void showTip(const std::string& s);
    static void wuchu();
    static void openNativeIcon() {}
    static void closeNativeIcon() {}

    // Android outside test mode: the call goes to the hosting activity.
    static bool ReachesAndroid();
    static bool IsTestMode();
};
