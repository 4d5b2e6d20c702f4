/*
 * Plays short scenes between several clients and the fixture's room server over loopback, and
 * checks what each client was told through the counters and lists its Recorder keeps. Most scenes
 * bring clients in one after another with JoinAndWait, act through one of them, then pump the
 * group until the effect has reached everyone. News travels by message, so a state is waited for
 * before it is compared. The garbage scene also speaks ENet directly, sending bytes the client
 * class would not produce.
 */
#include <enet/enet.h>

#include <random>

#include "platform/log/Log.h"
#include "platform/net/RoomProtocol.h"
#include "tests/platform/net/NetFixture.h"

using Rooms = RoomServerFixture;

TEST_F(Rooms, ThreeMeetAndTheMastersLaunchReachesEveryoneAtOnePlace) {
    auto ann = JoinAndWait("Ann");
    EXPECT_EQ(ann->randomFailed, 1) << "the first finds no open room and makes one";
    EXPECT_TRUE(ann->client.IsMasterClient());
    auto bo = JoinAndWait("Bo", {ann.get()});
    auto cy = JoinAndWait("Cy", {ann.get(), bo.get()});
    std::vector<Recorder*> all = {ann.get(), bo.get(), cy.get()};
    ASSERT_TRUE(
        PumpUntil(all, [&] { return ann->client.MemberCount() == 3 && bo->client.MemberCount() == 3; }));
    EXPECT_FALSE(bo->client.IsMasterClient());
    EXPECT_FALSE(cy->client.IsMasterClient());
    EXPECT_EQ(bo->client.RoomId(), ann->client.RoomId());
    std::vector<std::string> names;
    for (const RoomMember& m : cy->client.Members()) names.push_back(m.name);
    // Members are listed in the order they joined, the same order in which the master role is
    // handed on.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(cy->client.Members()[0].userId, ann->client.UserId()) << "user ids are published";
    // Two and not three: a client's own arrival is not reported to it as a member joining.
    EXPECT_EQ(ann->joinedMembers.size(), 2u);

    ASSERT_TRUE(ann->client.SendCall("CreateZone", {12.5f, -40.f}));
    ASSERT_TRUE(PumpUntil(all, [&] { return ann->calls.size() + bo->calls.size() + cy->calls.size() == 3; }));
    // A total of three could also come from one client getting the call twice. The extra time lets
    // late copies arrive, and the loop then requires exactly one each.
    PumpFor(all, 0.1);
    for (Recorder* r : all) {
        ASSERT_EQ(r->calls.size(), 1u);
        // Exact comparison works because 12.5 and -40 are represented exactly as floats.
        EXPECT_EQ(r->calls[0], Vector2(12.5f, -40.f));
    }
}

// A room holds twelve, so the clients numbered 0 to 11 share the first one and number 12 finds it
// full and opens a second.
TEST_F(Rooms, TheThirteenthGetsAnotherRoom) {
    std::vector<std::unique_ptr<Recorder>> members;
    std::vector<Recorder*> raw;
    for (int i = 0; i < 13; ++i) {
        members.push_back(JoinAndWait("P" + std::to_string(i), raw));
        raw.push_back(members.back().get());
    }
    // The first client learns of each arrival by message, so its count may trail the joins and is
    // waited for.
    ASSERT_TRUE(PumpUntil(raw, [&] { return members[0]->client.MemberCount() == 12; }));
    for (int i = 1; i < 12; ++i) EXPECT_EQ(members[i]->client.RoomId(), members[0]->client.RoomId());
    EXPECT_NE(members[12]->client.RoomId(), members[0]->client.RoomId());
    EXPECT_TRUE(members[12]->client.IsMasterClient());
    EXPECT_EQ(members[12]->client.MemberCount(), 1);
    EXPECT_EQ(server.RoomCount(), 2);
}

TEST_F(Rooms, WhenTheMasterLeavesTheNextOldestLeadsAndMayLaunch) {
    auto ann = JoinAndWait("Ann");
    auto bo = JoinAndWait("Bo", {ann.get()});
    auto cy = JoinAndWait("Cy", {ann.get(), bo.get()});
    std::vector<Recorder*> all = {ann.get(), bo.get(), cy.get()};

    // Before: Bo may not launch.
    ASSERT_TRUE(bo->client.SendCall("CreateZone", {1.f, 1.f}));
    // The refusal shows that the server has dealt with the call, so the empty call lists checked
    // next are not just empty because nothing has arrived yet.
    ASSERT_TRUE(PumpUntil(all, [&] { return !bo->refusedCalls.empty(); }));
    EXPECT_EQ(bo->refusedCalls[0], "CreateZone: not the master");
    EXPECT_TRUE(ann->calls.empty() && bo->calls.empty() && cy->calls.empty());

    ann->client.Disconnect();
    std::vector<Recorder*> rest = {bo.get(), cy.get()};
    // Bo's new role and Cy's new count reach two different clients, so both have to be waited for.
    ASSERT_TRUE(
        PumpUntil(rest, [&] { return bo->client.IsMasterClient() && cy->client.MemberCount() == 2; }));
    EXPECT_EQ(cy->client.MasterId(), bo->client.LocalMemberId());
    ASSERT_EQ(cy->leftMembers.size(), 1u);
    EXPECT_EQ(cy->leftMembers[0].name, "Ann");

    ASSERT_TRUE(bo->client.SendCall("CreateZone", {3.f, 4.f}));
    ASSERT_TRUE(PumpUntil(rest, [&] { return bo->calls.size() == 1 && cy->calls.size() == 1; }));
    EXPECT_EQ(cy->calls[0], Vector2(3.f, 4.f));
}

TEST_F(Rooms, AnotherGameVersionIsRefusedClearly) {
    // Join is used without waiting for a room, since this client will never enter one.
    auto old = Join("Old", "1.2.0");
    ASSERT_TRUE(PumpUntil({old.get()}, [&] { return old->connectFailed == 1; }));
    // A refused version counts as a failed connection and never as a connection that was later
    // lost.
    EXPECT_EQ(old->connected, 0);
    EXPECT_NE(old->lastCause.find("version mismatch"), std::string::npos) << old->lastCause;
    EXPECT_NE(old->lastCause.find("1.2.0"), std::string::npos) << old->lastCause;
}

TEST_F(Rooms, NobodyListeningIsAFailedConnection) {
    uint16_t nobody = PickFreeUdpPort();
    Recorder r("Lone");
    r.client.connectTimeoutSeconds = 0.5;
    // Connect returning true means only that the attempt has started. The failure comes later,
    // through pumping.
    ASSERT_TRUE(r.client.Connect("127.0.0.1", nobody, "1.3.1"));
    ASSERT_TRUE(PumpUntil(
        {&r}, [&] { return r.connectFailed == 1; }, 10.0));
    EXPECT_EQ(r.disconnected, 0);
}

// Raw packets straight onto the wire, many connections' worth: the server stays up and the
// room that was playing the whole time still works.
TEST_F(Rooms, GarbageOnTheWireLeavesTheRoomWorking) {
    Log::SetConsoleEnabled(false);
    auto ann = JoinAndWait("Ann");
    auto bo = JoinAndWait("Bo", {ann.get()});
    std::vector<Recorder*> room = {ann.get(), bo.get()};

    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    // A fixed seed gives the same packet contents on every run.
    std::mt19937 rng(3);
    int sent = 0;
    for (int round = 0; round < 40; ++round) {
        // A null address makes a client-only host, here with one peer, one channel and no
        // bandwidth limits.
        ENetHost* h = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetPeer* peer = enet_host_connect(h, &address, 1, 0);
        ENetEvent ev;
        bool up = false;
        // Up to 200 waits of 5 ms, about a second in all. The real clients are pumped in between
        // so their connections stay alive.
        for (int i = 0; i < 200 && !up; ++i) {
            if (enet_host_service(h, &ev, 5) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT) up = true;
            PumpFor(room, 0);
        }
        ASSERT_TRUE(up) << "round " << round;
        // Odd rounds greet properly first, so garbage reaches the server both from strangers and
        // from welcomed clients.
        if (round % 2) {
            auto hello = RoomProtocol::Encode(RoomProtocol::Hello{"1.3.1", "Fuzz", ""});
            enet_peer_send(peer, 0,
                           enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
        }
        for (int k = 0; k < 50; ++k, ++sent) {
            // About one packet in three has 2000 to 3999 bytes, too big for one ENet datagram and
            // so sent in fragments. The rest have 0 to 29 bytes, which includes empty ones.
            std::vector<uint8_t> b(rng() % 3 == 0 ? 2000 + rng() % 2000 : rng() % 30);
            for (auto& x : b) x = static_cast<uint8_t>(rng());
            enet_uint32 flags = k % 2 ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
            // ENet copies the bytes with these flags, so the vector may go away at the end of the
            // iteration.
            enet_peer_send(peer, 0, enet_packet_create(b.data(), b.size(), flags));
        }
        enet_host_flush(h);
        for (int i = 0; i < 20; ++i) {
            // Replies are drained because a received packet belongs to the caller and must be
            // destroyed.
            while (enet_host_service(h, &ev, 1) > 0)
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            PumpFor(room, 0);
        }
        // A reset sends no goodbye, so a connection still open at this point simply goes silent
        // for the server.
        enet_peer_reset(peer);
        enet_host_destroy(h);
    }
    Log::SetConsoleEnabled(true);
    // 40 rounds of 50 packets make exactly 2000, so this fails if a round was cut short.
    EXPECT_GE(sent, 2000);
    ASSERT_TRUE(server.Running());
    EXPECT_EQ(ann->client.MemberCount(), 2);
    EXPECT_EQ(ann->leftMembers.size(), 0u);
    ASSERT_TRUE(ann->client.SendCall("CreateZone", {7.f, 8.f}));
    ASSERT_TRUE(PumpUntil(room, [&] { return ann->calls.size() == 1 && bo->calls.size() == 1; }));
    // And newcomers still get in.
    auto cy = JoinAndWait("Cy", room);
    EXPECT_EQ(cy->client.RoomId(), ann->client.RoomId());
}

TEST_F(Rooms, LongNamesAreCutAtACharacterBoundary) {
    Recorder r("玩家玩家玩家玩家玩家玩家");  // 36 bytes
    // Each character takes three bytes in UTF-8, so the ten kept make 30 bytes. A cut inside the
    // eleventh would leave an invalid sequence at the end.
    EXPECT_EQ(r.client.PlayerName(), "玩家玩家玩家玩家玩家");
    ASSERT_TRUE(r.client.Connect("127.0.0.1", port, "1.3.1"));
    ASSERT_TRUE(PumpUntil({&r}, [&] { return r.client.InRoom(); }));
    EXPECT_EQ(r.client.Members()[0].name, "玩家玩家玩家玩家玩家");
}
