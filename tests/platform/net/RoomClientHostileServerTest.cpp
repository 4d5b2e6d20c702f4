// The client reads the server's messages as outside data: a server that announces the same
// member again, or more members than the room holds, does not grow the client's list; one that
// sends it on to another machine is followed only to a host the player allows.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomProtocol.h"
#include "tests/platform/net/HostileRoomServer.h"
#include "tests/platform/net/NetFixture.h"

using namespace RoomProtocol;

namespace {

TEST(RoomClientHostileServer, MembersAnnouncedTwiceOrPastTheRoomSizeAreIgnored) {
    RoomClient client;
    LogCapture log;
    Joined joined;
    joined.roomId = 7;
    joined.maxMembers = 3;
    joined.masterId = 1;
    joined.members = {{1, "Ann", ""}, {2, "Bo", ""}, {1, "Ann again", ""}};
    client.Receive(Encode(joined));
    ASSERT_TRUE(client.InRoom());
    EXPECT_EQ(client.MemberCount(), 2);

    client.Receive(Encode(MemberJoined{{2, "Bo", ""}}));
    EXPECT_EQ(client.MemberCount(), 2);
    client.Receive(Encode(MemberJoined{{3, "Cy", ""}}));
    EXPECT_EQ(client.MemberCount(), 3);
    for (uint32_t id = 4; id < 40; ++id) client.Receive(Encode(MemberJoined{{id, "Flood", ""}}));
    EXPECT_EQ(client.MemberCount(), 3);
    EXPECT_EQ(log.CountContaining("ignored a joining member"), 37);
}

bool StartAt(RoomServer& s, const std::string& host, uint16_t& port) {
    for (int attempt = 0; attempt < 5 && !s.Running(); ++attempt) {
        RoomServer::Options o;
        o.host = host;
        o.port = port = PickFreeUdpPort();
        s.Start(o);
    }
    return s.Running();
}

TEST(RoomClientHostileServer, ARedirectIsFollowedOnlyToTheServersOwnHostOrAnAllowedOne) {
    // Real servers where the lying one points: on its own host and on another loopback address.
    RoomServer ownHost, otherHost;
    uint16_t ownPort = 0, otherPort = 0;
    ASSERT_TRUE(StartAt(ownHost, "127.0.0.1", ownPort));
    ASSERT_TRUE(StartAt(otherHost, "127.0.0.2", otherPort));
    struct Case {
        const char* what;
        std::string host;
        uint16_t port;
        std::vector<std::string> allowed;
        bool followed;
    } cases[] = {
        {"its own host, another port", "127.0.0.1", ownPort, {}, true},
        {"a host the player allows", "127.0.0.2", otherPort, {"10.0.0.9", "127.0.0.2"}, true},
        {"any other host", "127.0.0.2", otherPort, {}, false},
        {"a name nobody allowed (never looked up)", "rooms.example.invalid", 27315, {"127.0.0.2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileRoomServer liar(c.host, c.port);
        ASSERT_TRUE(liar.Running());
        Recorder ann("Ann");
        ann.client.redirectHosts = c.allowed;
        ASSERT_TRUE(ann.client.Connect("127.0.0.1", liar.Port(), "1.3.1"));
        const std::string to = c.host + ":" + std::to_string(c.port);
        if (c.followed) {
            ASSERT_TRUE(PumpUntil({&ann}, [&] { return ann.client.InRoom(); })) << ann.lastCause;
            EXPECT_EQ(ann.client.ServerAddress(), to);
            EXPECT_EQ(ann.connectFailed, 0);
            ann.client.Disconnect();
            continue;
        }
        // Refused as a failed connection (the game goes back to single play), saying where to.
        ASSERT_TRUE(PumpUntil({&ann}, [&] { return ann.connectFailed > 0; }));
        EXPECT_EQ(ann.connectFailed, 1);
        EXPECT_EQ(ann.disconnected, 0);
        EXPECT_EQ(ann.client.GetState(), RoomClient::State::Disconnected);
        EXPECT_NE(ann.lastCause.find("sent us to " + to), std::string::npos) << ann.lastCause;
        EXPECT_NE(ann.lastCause.find("not followed"), std::string::npos) << ann.lastCause;
        PumpFor({&ann}, 0.1);
        EXPECT_EQ(otherHost.ClientCount(), 0) << "the other host never heard from the client";
    }
}

TEST(RoomClientHostileServer, AServerThatSendsTheClientRoundInCirclesIsLeft) {
    HostileRoomServer liar("self", 0);
    ASSERT_TRUE(liar.Running());
    Recorder ann("Ann");
    ASSERT_TRUE(ann.client.Connect("127.0.0.1", liar.Port(), "1.3.1"));
    ASSERT_TRUE(PumpUntil({&ann}, [&] { return ann.connectFailed > 0; }));
    EXPECT_EQ(liar.Hellos(), RoomClient::kMaxRedirects + 1);
    EXPECT_NE(ann.lastCause.find("times without a room"), std::string::npos) << ann.lastCause;
    EXPECT_EQ(ann.client.GetState(), RoomClient::State::Disconnected);
}

}  // namespace
