#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "platform/log/Log.h"
#include "platform/net/RoomServerCore.h"

using namespace RoomProtocol;

namespace {

// Drives the server's rules directly: peers are numbers, packets are byte vectors.
struct CoreHarness {
    RoomServerCore core{RoomServerCore::Options{}, MakeMemoryDirectory()};
    double now = 0;
    std::map<uint32_t, std::vector<Message>> inbox;
    std::set<uint32_t> closed;

    void Pump() {
        RoomServerCore::Output out = core.TakeOutput();
        for (auto& s : out.sends)
            if (auto m = Decode(s.bytes)) inbox[s.peer].push_back(*m);
        for (uint32_t p : out.closes) {
            closed.insert(p);
            core.Disconnected(p);
        }
        core.TakeOutput();
    }
    void Send(uint32_t peer, const Message& m) { Raw(peer, Encode(m)); }
    void Raw(uint32_t peer, const std::vector<uint8_t>& b) {
        now += 0.05;  // well inside the rate limit
        core.Received(peer, b, now);
        Pump();
    }
    void Connect(uint32_t peer, const std::string& name) {
        core.Connected(peer, "test", now);
        Send(peer, Hello{"1.3.1", name, "u" + name});
    }
    template <class T>
    std::vector<T> Got(uint32_t peer) {
        std::vector<T> out;
        for (auto& m : inbox[peer])
            if (auto* t = std::get_if<T>(&m)) out.push_back(*t);
        return out;
    }
};

}  // namespace

// Garbage from many senders, between the moves of a real room: the senders are dropped, the
// room never hears of them and still plays.
TEST(RoomServerCore, GarbageSendersAreDroppedAndTheRoomKeepsWorking) {
    Log::SetConsoleEnabled(false);
    CoreHarness h;
    h.Connect(1, "Ann");
    h.Send(1, CreateRoom{12, true});
    h.Connect(2, "Bo");
    h.Send(2, JoinRandom{});
    ASSERT_EQ(h.Got<Joined>(2).size(), 1u);

    std::mt19937 rng(7);
    const std::vector<uint8_t> call = Encode(Call{"CreateZone", 1.f, 2.f});
    uint32_t nextPeer = 100;
    int packets = 0;
    while (packets < 100000) {
        uint32_t peer = nextPeer++;
        h.core.Connected(peer, "fuzz", h.now);
        bool greeted = rng() % 2;
        if (greeted) h.Send(peer, Hello{"1.3.1", "F", ""});
        // Each garbage sender keeps sending until it is dropped (the first bad packet does it).
        for (int k = 0; k < 4 && !h.closed.count(peer); ++k, ++packets) {
            std::vector<uint8_t> b;
            switch (rng() % 4) {
                case 0:
                    b.assign(call.begin(), call.begin() + static_cast<long>(rng() % call.size()));
                    break;  // truncated
                case 1:
                    b.assign(kMaxPacket + 1 + rng() % 64, static_cast<uint8_t>(rng()));
                    break;  // oversized
                case 2:
                    b = call;
                    b[1] = 40;
                    break;  // malformed
                default:
                    b.resize(rng() % 40);
                    for (auto& x : b) x = static_cast<uint8_t>(rng());
            }
            h.Raw(peer, b);
        }
        if (!h.closed.count(peer)) h.core.Disconnected(peer);
    }
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(h.core.RoomCount(), 1);
    EXPECT_EQ(h.core.ClientCount(), 2);
    EXPECT_TRUE(h.Got<MemberJoined>(1).size() == 1) << "only Bo ever joined Ann's room";
    EXPECT_TRUE(h.Got<MemberLeft>(1).empty());

    h.Send(1, Call{"CreateZone", 5.f, -6.f});
    for (uint32_t p : {1u, 2u}) {
        auto calls = h.Got<CallDelivered>(p);
        ASSERT_EQ(calls.size(), 1u) << "peer " << p;
        EXPECT_EQ(calls[0].x, 5.f);
        EXPECT_EQ(calls[0].y, -6.f);
    }
}

TEST(RoomServerCore, RulesOfTheRoom) {
    Log::SetConsoleEnabled(false);
    CoreHarness h;
    // Before hello nothing is accepted.
    h.core.Connected(9, "early", h.now);
    h.Send(9, JoinRandom{});
    EXPECT_TRUE(h.closed.count(9));
    EXPECT_EQ(h.Got<Refused>(9).at(0).code, Refusal::NotWelcomed);

    h.Connect(1, "Ann");
    h.Send(1, JoinRandom{});
    EXPECT_EQ(h.Got<RandomJoinFailed>(1).size(), 1u) << "no room yet";
    h.Send(1, CreateRoom{2, false});
    h.Connect(2, "Bo");
    h.Send(2, JoinRandom{});
    h.Connect(3, "Cy");
    h.Send(3, JoinRandom{});
    EXPECT_EQ(h.Got<RandomJoinFailed>(3).size(), 1u) << "a room of two is full with two";
    // Without published ids, members see no user ids.
    EXPECT_EQ(h.Got<Joined>(2).at(0).members.at(0).userId, "");
    // A server message from a client is garbage.
    h.Send(2, Welcome{1});
    EXPECT_TRUE(h.closed.count(2));
    EXPECT_EQ(h.Got<MemberLeft>(1).size(), 1u);
    // Outside a room a call is refused, not delivered.
    h.Send(3, Call{"CreateZone", 0.f, 0.f});
    EXPECT_EQ(h.Got<CallRefused>(3).at(0).code, Refusal::NotInRoom);
    Log::SetConsoleEnabled(true);
}

TEST(RoomServerCore, AFloodingClientIsCutOff) {
    Log::SetConsoleEnabled(false);
    CoreHarness h;
    h.Connect(1, "Ann");
    h.Send(1, CreateRoom{12, true});
    h.Connect(2, "Flood");
    h.Send(2, JoinRandom{});
    const std::vector<uint8_t> call = Encode(Call{"Ping", 0.f, 0.f});
    for (int i = 0; i < 500 && !h.closed.count(2); ++i) {
        h.core.Received(2, call, h.now);  // all at the same instant
        h.Pump();
    }
    EXPECT_TRUE(h.closed.count(2));
    EXPECT_EQ(h.Got<Refused>(2).at(0).code, Refusal::RateLimited);
    // Ann, who kept a normal pace, is still in her room and master.
    h.Send(1, Call{"CreateZone", 1.f, 1.f});
    EXPECT_FALSE(h.closed.count(1));
    EXPECT_EQ(h.Got<CallDelivered>(1).back().method, "CreateZone");
    Log::SetConsoleEnabled(true);
}
