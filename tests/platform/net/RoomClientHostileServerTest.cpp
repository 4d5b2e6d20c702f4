// The client reads the server's messages as outside data: a server that announces the same
// member again, or more members than the room holds, does not grow the client's list.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomProtocol.h"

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

}  // namespace
