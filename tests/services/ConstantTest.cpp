/*
 * Pins down how Constant's static calls are answered in three situations. Test mode gives fixed
 * answers, a desktop run gives the cached fields, and Android is asked by method name, with valid
 * answers written back to the cache. The rest follows a video reward from openVideo through a
 * message to RewardNode, and settles which Constant serves when several exist. The static calls
 * rely on a live Constant, so the tests create one before using them, with the fake attached ahead
 * of it where Android takes part.
 */
#include <gtest/gtest.h>

#include <functional>

#include "services/RewardNode.h"
#include "tests/services/ServicesFixture.h"

namespace {

TEST_F(ServicesFixture, TestModeAnswersAtOnceAndReachesNoAndroidSide) {
    // The activity is attached on purpose: the empty call list below then proves that test mode
    // bypasses it, not merely that nobody was there to call.
    auto fake = AttachAndroid("xiaomi");
    MakeConstant(true);
    EXPECT_EQ(Constant::getChannel(), "none");
    EXPECT_EQ(Constant::getAge(), 18);
    EXPECT_FALSE(Constant::getReward());
    EXPECT_FALSE(Constant::getAdProj());
    EXPECT_EQ(Constant::getStatus(), 0);
    EXPECT_EQ(Constant::getPlan(), 0);
    EXPECT_EQ(Constant::getRuanZhu(), "");
    int rewards = 0;
    // In test mode the callback runs inside openVideo itself, with no message from outside, so the
    // count is 1 as soon as the call returns.
    Constant::openVideo([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    Constant::changeState(2);
    Constant::clickKF();
    Constant::moreGame();
    EXPECT_TRUE(fake->calls().empty());
    // The test answer is not cached: the scene's value stays.
    EXPECT_EQ(Constant::instance->sChannel, "xiaomi");
    Constant::exit();
    EXPECT_TRUE(Engine::QuitRequested());
}

TEST_F(ServicesFixture, TheLogSaysTheAnswerGivenAtDebugLevel) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* channelLine;
        const char* ageLine;
    } cases[] = {
        {"test mode", [this] { MakeConstant(true); }, "getChannel none", "getAge 18"},
        {"desktop", [this] { MakeConstant(false)->nAge = 12; }, "getChannel xiaomi", "getAge 12"},
        {"android",
         [this] {
             // 16 differs from the fixed 18 of test mode and the 12 of the desktop case, so the
             // logged line shows which source answered.
             AttachAndroid("oppo")->SetAnswer("getAge", 16);
             MakeConstant(false);
         },
         "getChannel oppo", "getAge 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        AndroidPlayer::Detach();
        c.setUp();
        // Capturing starts after setUp, so anything logged while the world is built does not count
        // towards the two entries expected.
        LogCapture log;
        Constant::getChannel();
        Constant::getAge();
        // An ASSERT, because the lines below index both entries and must not run on a shorter
        // list.
        ASSERT_EQ(log.Entries().size(), 2u);
        EXPECT_EQ(log.Entries()[0].message, c.channelLine);
        EXPECT_EQ(log.Entries()[1].message, c.ageLine);
        for (const auto& e : log.Entries()) EXPECT_EQ(e.level, LogLevel::Debug) << e.message;
    }
}

TEST_F(ServicesFixture, AnAgeRatingThatIsNotAnAgeKeepsTheLastOne) {
    auto fake = AttachAndroid("oppo");
    MakeConstant(false)->nAge = 12;
    // 22 lies above the accepted range and -1 below it, while 16 passes further down. The smallest
    // int is written as a subtraction because 2147483648 does not fit in an int. Each round has
    // its own LogCapture, so the count of one warning holds per value.
    for (int bad : {-1, 22, 2147483647, -2147483647 - 1}) {
        fake->SetAnswer("getAge", bad);
        LogCapture log;
        EXPECT_EQ(Constant::getAge(), 12) << bad;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << bad;
    }
    fake->SetAnswer("getAge", 16);
    EXPECT_EQ(Constant::getAge(), 16);
    fake->SetAnswer("getAge", std::string("18"));  // not an int at all: the cached one
    EXPECT_EQ(Constant::getAge(), 16);
}

TEST_F(ServicesFixture, OtherPlatformsAnswerTheCachedValuesAndExitDoesNothing) {
    // With no activity attached and test mode off, the fields set here are the answers. getReward
    // and getAdProj are true, where test mode says false, but openVideo still rewards at once.
    Constant* c = MakeConstant(false);
    c->sChannel = "oppo";
    c->nAge = 12;
    EXPECT_EQ(Constant::getChannel(), "oppo");
    EXPECT_EQ(Constant::getAge(), 12);
    EXPECT_TRUE(Constant::getReward());
    EXPECT_TRUE(Constant::getAdProj());
    int rewards = 0;
    Constant::openVideo([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    Constant::exit();
    EXPECT_FALSE(Engine::QuitRequested());
}

TEST_F(ServicesFixture, AndroidCallsGoToTheActivityByNameAndRefreshTheCache) {
    auto fake = AttachAndroid("hw");
    fake->SetAnswer("getAge", 16);
    fake->SetAnswer("getReward", false);
    fake->SetAnswer("getRuanZhu", std::string("Brassfen Studio"));
    Constant* c = MakeConstant(false);
    EXPECT_EQ(Constant::getChannel(), "hw");
    // The field held "xiaomi" before, as the desktop and test mode cases show, so "hw" here means
    // that the answer was written back.
    EXPECT_EQ(c->sChannel, "hw");
    EXPECT_EQ(Constant::getAge(), 16);
    EXPECT_EQ(c->nAge, 16);
    EXPECT_FALSE(Constant::getReward());
    EXPECT_EQ(Constant::getRuanZhu(), "Brassfen Studio");
    Constant::changeState(5);
    Constant::clickKF();
    Constant::showTip("hello");
    Constant::exit();
    EXPECT_FALSE(Engine::QuitRequested());  // the Android side decides

    const auto& calls = fake->calls();
    // Returns the first record of a method, or null if it was never called, hence the ASSERT
    // before each use. The cast gives both returns the same type, which the lambda needs to deduce
    // one. The pointers stay good because no further call is made to the fake after this point.
    auto find = [&](const std::string& m) {
        for (const auto& r : calls)
            if (r.method == m) return &r;
        return static_cast<const FakeAndroidActivity::Received*>(nullptr);
    };
    ASSERT_TRUE(find("changeState"));
    // The braces make a list with the single value 5, not five default values.
    EXPECT_EQ(find("changeState")->args, std::vector<AndroidValue>{5});
    ASSERT_TRUE(find("openDialog"));
    ASSERT_EQ(find("openDialog")->args.size(), 2u);
    // clickKF has no Android method of its own name: it arrives as openDialog with a title and the
    // mail address held in the Constant.
    EXPECT_EQ(std::get<std::string>(find("openDialog")->args[0]), "客服邮箱");
    EXPECT_EQ(std::get<std::string>(find("openDialog")->args[1]), c->kefuMail);
    ASSERT_TRUE(find("showTip"));
    EXPECT_EQ(fake->CountOf("exit"), 1);
}

TEST_F(ServicesFixture, AnAnswerOfTheWrongTypeKeepsTheCachedValueWithAWarning) {
    auto fake = AttachAndroid("xiaomi");
    fake->SetAnswer("getAge", std::string("eighteen"));
    Constant* c = MakeConstant(false);
    c->nAge = 12;
    LogCapture log;
    // A text where an int is expected is not parsed, so the 12 set above is returned.
    EXPECT_EQ(Constant::getAge(), 12);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(ServicesFixture, OnlyTheLatestVideoRequestIsRewardedWhenAndroidReportsSuccess) {
    auto fake = AttachAndroid("xiaomi");
    MakeConstant(false);
    // The object's name is the address that the Android side sends to, so it must match the first
    // argument of SendMessage.
    Engine::CreateObject("RewardNode")->AddComponent<RewardNode>();
    int first = 0, second = 0;
    Constant::openVideo([&] { ++first; });
    // The second request replaces the first callback, though both still reach the activity. One
    // report therefore leaves first at 0 and second at 1.
    Constant::openVideo([&] { ++second; });
    EXPECT_EQ(fake->CountOf("openVideo"), 2);
    EXPECT_EQ(first + second, 0);  // nothing until the Android side reports
    EXPECT_TRUE(AndroidPlayer::SendMessage("RewardNode", "RewardSuccess"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The callback stays registered: a second report runs it again.
    AndroidPlayer::SendMessage("RewardNode", "RewardSuccess");
    EXPECT_EQ(second, 2);
}

TEST_F(ServicesFixture, MessagesForMissingObjectsOrMethodsAreReported) {
    Engine::CreateObject("RewardNode")->AddComponent<RewardNode>();
    LogCapture log;
    EXPECT_FALSE(AndroidPlayer::SendMessage("Nobody", "RewardSuccess"));
    // The object exists this time, so it is the method lookup that fails. Each failure returns
    // false and logs one warning, two in all.
    EXPECT_FALSE(AndroidPlayer::SendMessage("RewardNode", "NoSuchMethod"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(ServicesFixture, TheFirstLiveConstantServesAndALaterOneTakesOverWhenItGoes) {
    Constant* a = MakeConstant(true);
    Constant* b = MakeConstant(false);
    EXPECT_EQ(Constant::instance.get(), a);
    Engine::DestroyImmediate(a->gameObject());
    Frame();
    // The place stays empty when its holder goes: b was created while a was serving and is not
    // promoted. Only c, created afterwards, fills it.
    EXPECT_FALSE(Constant::instance);
    Constant* c = MakeConstant(false);
    EXPECT_EQ(Constant::instance.get(), c);
    EXPECT_NE(c, b);
}

}  // namespace
