#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/MatchEvents.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Ping {
    int value;
};
struct Pong {};

// Holds a subscription as a component does: it goes when the component goes.
struct Listener : Component {
    std::vector<int>* heard = nullptr;
    MatchEvents::Subscription sub;
    void Listen(std::vector<int>* into) {
        heard = into;
        sub = MatchEvents::Subscribe<Ping>([this](const Ping& p) { heard->push_back(p.value); });
    }
};

using MatchEventsTest = EngineFixture;

TEST_F(MatchEventsTest, HandlersHearTheirOwnTypeInSubscriptionOrder) {
    std::vector<std::string> calls;
    auto a =
        MatchEvents::Subscribe<Ping>([&](const Ping& p) { calls.push_back("a" + std::to_string(p.value)); });
    auto b =
        MatchEvents::Subscribe<Ping>([&](const Ping& p) { calls.push_back("b" + std::to_string(p.value)); });
    auto c = MatchEvents::Subscribe<Pong>([&](const Pong&) { calls.push_back("pong"); });
    EXPECT_TRUE(MatchEvents::Raise(Ping{7}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
    EXPECT_TRUE(MatchEvents::HasSubscribers<Pong>());
    c.reset();
    EXPECT_FALSE(MatchEvents::HasSubscribers<Pong>());
    EXPECT_FALSE(MatchEvents::Raise(Pong{}));  // nobody left: the raiser is told so
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(MatchEventsTest, ASubscriptionEndsWithItsHolder) {
    std::vector<int> heard;
    SceneObject* o = Engine::CreateObject("listener");
    o->AddComponent<Listener>()->Listen(&heard);
    MatchEvents::Raise(Ping{1});
    Engine::Destroy(o);
    Frame();
    MatchEvents::Raise(Ping{2});
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(MatchEvents::SubscriberCount(), 0u);

    // Moving a subscription moves the handler, not a copy of it.
    int n = 0;
    MatchEvents::Subscription first = MatchEvents::Subscribe<Pong>([&](const Pong&) { ++n; });
    MatchEvents::Subscription second = std::move(first);
    EXPECT_FALSE(first);
    MatchEvents::Raise(Pong{});
    EXPECT_EQ(n, 1);
}

// Handlers change the list while it is walked: whoever leaves is not called again, whoever joins
// waits for the next raise, and the one running finishes safely.
TEST_F(MatchEventsTest, SubscribingAndLeavingDuringARaise) {
    std::vector<std::string> calls;
    MatchEvents::Subscription late, victim, self;
    self = MatchEvents::Subscribe<Ping>([&](const Ping&) {
        calls.push_back("self");
        self.reset();  // leaves while running
        victim.reset();
        if (!late) late = MatchEvents::Subscribe<Ping>([&](const Ping&) { calls.push_back("late"); });
        // Many new subscribers: the walk must not read moved storage.
        for (int i = 0; i < 64; ++i) (void)MatchEvents::Subscribe<Pong>([](const Pong&) {});
    });
    victim = MatchEvents::Subscribe<Ping>([&](const Ping&) { calls.push_back("victim"); });
    MatchEvents::Raise(Ping{0});
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    MatchEvents::Raise(Ping{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));
    EXPECT_EQ(MatchEvents::SubscriberCount(), 1u);
}

// A new world starts with no subscribers; a subscription kept from the old one is inert and safe
// to drop.
TEST_F(MatchEventsTest, ResetDropsEverySubscriber) {
    int n = 0;
    MatchEvents::Subscription kept = MatchEvents::Subscribe<Pong>([&](const Pong&) { ++n; });
    Engine::Reset();
    EXPECT_EQ(MatchEvents::SubscriberCount(), 0u);
    EXPECT_FALSE(MatchEvents::Raise(Pong{}));
    EXPECT_FALSE(kept);
    EXPECT_EQ(n, 0);
    kept.reset();
}

struct OwnedSettings : GameSettings {
    using GameSettings::Publish;
    using GameSettings::Withdraw;
};

TEST_F(MatchEventsTest, SettingsArePublishedByTheirOwnerForItsWorld) {
    EXPECT_EQ(GameSettings::Current(), nullptr);
    EXPECT_FALSE(GameSettings::On(&GameSettings::EnableNewCutAlgo));  // no record: every switch off
    {
        OwnedSettings s;
        s.SetEnableNewCutAlgo(true);
        s.Publish();
        EXPECT_EQ(GameSettings::Current(), &s);
        EXPECT_TRUE(GameSettings::On(&GameSettings::EnableNewCutAlgo));
    }
    EXPECT_EQ(GameSettings::Current(), nullptr);  // withdrawn when its owner goes

    OwnedSettings kept;
    kept.Publish();
    Engine::Reset();
    EXPECT_EQ(GameSettings::Current(), nullptr);  // a new world does not see the old record
}

}  // namespace
