/*
 * Plays the whole game against real room servers on loopback, entering multiplayer through its
 * button and checking what the screens show and what other room members receive. A test first
 * points MultiManager's static settings at a server, then taps the button, then runs frames until
 * the client, the room or the board reaches the expected state. The network runs in real time
 * while the game runs in frames, so waits that depend on a server go through FramesUntil, which
 * advances both. The settings and the embedded server are static, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/types/Random.h"
#include "match/GameManager.h"
#include "modes/MultiManager.h"
#include "modes/UIMulti.h"
#include "modes/ZoneManagerMulti.h"
#include "modes/ZoneMulti.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/game/GameScene.h"
#include "tests/platform/net/ChildProcess.h"
#include "tests/platform/net/HostileRoomServer.h"
#include "tests/platform/net/NetFixture.h"
#include "tests/screens/ScreensFixture.h"

// The whole game with a room server on a free loopback port, and other room members played by
// bare room clients in the same test.
class MultiplayerTest : public ScreensTestBase {
protected:
    void SetUp() override {
        render = true;
        ScreensTestBase::SetUp();
        JobSystem::SetDeterministic(true);
        // Seeded before the scene loads, so whatever the scene draws while starting comes from a
        // fixed sequence.
        Random::InitState(2024);
        MultiManager::ServerAddress.clear();
        MultiManager::DefaultPort = RoomProtocol::kDefaultPort;
        RegisterGameScenes();
        // The health scene gives way to the game scene within one frame, which the assertion below
        // holds it to; a failure there skips the test body.
        Engine::LoadSceneNow("health");
        Frame();
        ASSERT_EQ(Engine::ActiveSceneName(), "game");
        Seconds(1.f);
        ASSERT_TRUE(MM());
        LocalizationManager::GetInstance().setLang("en");
    }
    void TearDown() override {
        // The engine is reset while the servers still run. The static settings follow, because
        // they outlive the fixture: a host left in RedirectHosts, for one, would let a later test
        // follow a redirect it expects to be refused.
        Engine::Reset();
        MultiManager::StopEmbeddedServer();
        server.Stop();
        MultiManager::ServerAddress.clear();
        MultiManager::RedirectHosts.clear();
        MultiManager::DefaultPort = RoomProtocol::kDefaultPort;
        ScreensTestBase::TearDown();
        JobSystem::SetDeterministic(false);
    }
    void UseTestServer() {
        ASSERT_TRUE(RoomServerFixture_Start());
        MultiManager::ServerAddress = "127.0.0.1:" + std::to_string(port);
    }
    // A port picked as free can be taken before the server binds it, so a failed start is retried
    // with a fresh one, five times at most. The port that worked stays in the member, where Member
    // and UseTestServer read it.
    bool RoomServerFixture_Start() {
        for (int i = 0; i < 5; ++i) {
            port = PickFreeUdpPort();
            RoomServer::Options o;
            o.port = port;
            if (server.Start(o)) return true;
        }
        return false;
    }
    MultiManager* MM() const { return MultiManager::Instance.get(); }
    UIMulti* Waiting() const { return MM()->UIMulti.get(); }
    std::vector<ZoneMulti*> SharedZones() const { return Engine::FindObjectsOfType<ZoneMulti>(); }
    Button* MultiButton() const {
        SceneObject* o = Engine::Find("MultiBtn");
        return o ? o->GetComponent<Button>() : nullptr;
    }
    Button* ButtonOf(const Ref<SceneObject>& o) const { return o ? o->GetComponent<Button>() : nullptr; }
    // Game frames, with real time passing for the network, until `done` or the time is up.
    bool FramesUntil(const std::vector<Recorder*>& others, const std::function<bool()>& done,
                     double seconds = 5.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The order matters: the game runs a frame, the other members are polled, and only then is
        // the condition checked, so at least one frame passes even if it held already. Bare
        // clients have no loop of their own; one left out of the list is not polled during the
        // wait.
        while (std::chrono::steady_clock::now() < until) {
            Frame();
            for (Recorder* r : others) r->client.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Only starts the connection: the member gets into the room through later polling, so callers
    // wait for that. createFirst is set before Connect, so that it is in place when the server's
    // first answer is handled.
    std::unique_ptr<Recorder> Member(const std::string& name, bool createFirst = false) {
        auto r = std::make_unique<Recorder>(name);
        r->createFirst = createFirst;
        EXPECT_TRUE(r->client.Connect("127.0.0.1", port, "1.3.1"));
        return r;
    }
    std::vector<std::string> SeatTexts() const {
        std::vector<std::string> out;
        // Empty labels are skipped, so the result's size is the number of seats taken: three
        // members give three texts, in label order.
        for (auto& t : Waiting()->references.Names)
            if (t && !t->text.empty()) out.push_back(t->text);
        return out;
    }

    RoomServer server;
    uint16_t port = 0;
};

// Follows a room with the game as master. The game enters alone and makes the room, two members
// join, and the position each of them records after the play button is compared with the zone on
// the game's own board.
TEST_F(MultiplayerTest, TheMastersPlayPutsOneSharedTerritoryOnEveryBoardAtOnePlace) {
    UseTestServer();
    ASSERT_GT(ZoneManager::Instance()->GetNbPlayers(), 0) << "bots behind the home screen";
    Tap(MultiButton());
    EXPECT_TRUE(Waiting()->IsShown());
    EXPECT_TRUE(GameManager::instance->IsMultiGame());
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().InRoom(); }));
    Frames(30);
    EXPECT_EQ(ZoneManager::Instance()->GetPlayers().size(), 0u) << "the single-player board is emptied";
    EXPECT_TRUE(MM()->Client().IsMasterClient()) << "nobody had a room: the game made one";
    EXPECT_TRUE(Waiting()->references.BtnPlay->activeSelf());
    EXPECT_FALSE(UIManager::Instance->references.Home->activeSelf());

    auto bo = Member("Bo"), cy = Member("Cy");
    std::vector<Recorder*> others = {bo.get(), cy.get()};
    ASSERT_TRUE(FramesUntil(others, [&] { return MM()->RoomPlayerList().size() == 3; }));
    // The list is complete, but the labels may still show the previous state, so one more frame
    // brings them up to date.
    Frame();
    EXPECT_EQ(Waiting()->references.Count->text, "Players 3/12");
    std::vector<std::string> seats = SeatTexts();
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[1], "Bo");
    EXPECT_EQ(seats[2], "Cy");
    EXPECT_NE(seats[0].find("(you)"), std::string::npos);
    Snapshot("multi_waiting");
    LocalizationManager::GetInstance().setLang("zh");
    Frame();
    EXPECT_EQ(Waiting()->references.Count->text, "玩家 3/12");
    EXPECT_NE(SeatTexts()[0].find("（你）"), std::string::npos);
    Snapshot("multi_waiting_zh");
    LocalizationManager::GetInstance().setLang("en");

    Tap(ButtonOf(Waiting()->references.BtnPlay));
    ASSERT_TRUE(FramesUntil(
        others, [&] { return !SharedZones().empty() && bo->calls.size() == 1 && cy->calls.size() == 1; }));
    // Further frames give a second territory the chance to show up before the count of one is
    // checked.
    Frames(20);
    ASSERT_EQ(SharedZones().size(), 1u);
    ZoneMulti* zone = SharedZones()[0];
    EXPECT_EQ(zone->Offset, bo->calls[0]);
    EXPECT_EQ(zone->Offset, cy->calls[0]);
    EXPECT_EQ(zone->Radius, 5.f);
    EXPECT_FALSE(zone->IsPlayer);
    EXPECT_NE(zone->OwnerID, 1) << "1 is the human's id";
    EXPECT_EQ(ZoneManager::Instance()->GetPlayerByID(1), nullptr);
    EXPECT_FALSE(Waiting()->IsShown());
    EXPECT_TRUE(Waiting()->references.BoardBar->activeSelf());
    EXPECT_FALSE(Waiting()->references.BtnPlay->activeSelf());
    Snapshot("multi_board");

    // Leaving takes the shared territory away and the bots come back.
    Tap(ButtonOf(Waiting()->references.BtnLeaveBoard));
    ASSERT_TRUE(FramesUntil(others, [&] { return SharedZones().empty(); }));
    EXPECT_FALSE(GameManager::instance->IsMultiGame());
    EXPECT_TRUE(UIManager::Instance->references.Home->activeSelf());
    // The room itself lives on: once the game has left, Bo counts two members, Bo and Cy.
    ASSERT_TRUE(FramesUntil(others, [&] { return bo->client.MemberCount() == 2; }));
    Seconds(1.f);
    EXPECT_GT(ZoneManager::Instance()->GetNbPlayers(), 0);
}

TEST_F(MultiplayerTest, AMemberGetsOneTerritoryHoweverOftenTheCallComesAndLeadsWhenTheMasterLeaves) {
    UseTestServer();
    auto ann = Member("Ann", true);
    // Ann must be in her room before the button is tapped; otherwise the game would find none and
    // make its own, becoming master.
    ASSERT_TRUE(PumpUntil({ann.get()}, [&] { return ann->client.InRoom(); }));
    Tap(MultiButton());
    std::vector<Recorder*> others = {ann.get()};
    ASSERT_TRUE(
        FramesUntil(others, [&] { return MM()->Client().InRoom() && ann->client.MemberCount() == 2; }));
    Frame();
    EXPECT_FALSE(MM()->Client().IsMasterClient());
    EXPECT_FALSE(Waiting()->references.BtnPlay->activeSelf()) << "the play button is the master's";

    // Two calls with different positions tell the first from the last: the territory must stay at
    // (20, -15), so the second call neither adds one at (-30, 40) nor moves the first.
    ann->client.SendCall("CreateZone", {20.f, -15.f});
    ann->client.SendCall("CreateZone", {-30.f, 40.f});
    // Ann's own calls come back to her as well, so two recorded calls mean that both went through
    // the room; ten more frames let the game handle them.
    ASSERT_TRUE(FramesUntil(others, [&] { return ann->calls.size() == 2; }));
    Frames(10);
    ASSERT_EQ(SharedZones().size(), 1u);
    EXPECT_EQ(SharedZones()[0]->Offset, Vector2(20.f, -15.f));

    ann->client.Disconnect();
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().IsMasterClient(); }));
    Frame();
    EXPECT_EQ(MM()->RoomPlayerList().size(), 1u);
}

TEST_F(MultiplayerTest, LosingTheServerReturnsToSinglePlayWithAMessage) {
    UseTestServer();
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().InRoom(); }));
    server.Stop();
    // Nothing the player does ends the session here. The wait is for the client to notice the
    // loss, and it gets ten seconds instead of the default five.
    ASSERT_TRUE(FramesUntil(
        {}, [&] { return !GameManager::instance->IsMultiGame(); }, 10.0));
    EXPECT_FALSE(Waiting()->IsShown());
    EXPECT_TRUE(Waiting()->IsNoticeShown());
    EXPECT_EQ(Waiting()->NoticeText(), "Lost the connection to the room server");
    EXPECT_TRUE(UIManager::Instance->references.Home->activeSelf());
    Snapshot("multi_lost");
    Seconds(1.f);
    EXPECT_GT(ZoneManager::Instance()->GetNbPlayers(), 0) << "the bots are back";
    Seconds(UIMulti::kNoticeSeconds);
    EXPECT_FALSE(Waiting()->IsNoticeShown());
}

TEST_F(MultiplayerTest, ARefusedVersionAlsoEndsMultiplayerWithAMessage) {
    // Started by hand because UseTestServer has no way to set the version. The server expects
    // 9.9.9, so it turns the game away, and the player gets the same message as for an unreachable
    // server.
    RoomServer::Options o;
    for (int i = 0; i < 5 && !server.Running(); ++i) {
        port = o.port = PickFreeUdpPort();
        o.core.gameVersion = "9.9.9";
        server.Start(o);
    }
    ASSERT_TRUE(server.Running());
    MultiManager::ServerAddress = "127.0.0.1:" + std::to_string(port);
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return !GameManager::instance->IsMultiGame(); }));
    EXPECT_EQ(Waiting()->NoticeText(), "Could not reach the room server");
    // The notice follows a language switch while it shows, as every other text does.
    LocalizationManager::GetInstance().setLang("zh");
    Frame();
    EXPECT_TRUE(Waiting()->IsNoticeShown());
    EXPECT_EQ(Waiting()->NoticeText(), "无法连接房间服务器");
    Snapshot("multi_failed_zh");
    LocalizationManager::GetInstance().setLang("en");
    Frame();
    EXPECT_EQ(Waiting()->NoticeText(), "Could not reach the room server");
}

// A room server that sends the game on to a host the player did not allow is left at once, the
// way an unreachable one is; once the player allows that host, the game follows it there.
TEST_F(MultiplayerTest, ARedirectToAHostThePlayerDidNotAllowEndsMultiplayerWithAMessage) {
    RoomServer elsewhere;
    uint16_t elsewherePort = 0;
    for (int i = 0; i < 5 && !elsewhere.Running(); ++i) {
        RoomServer::Options o;
        o.host = "127.0.0.2";
        o.port = elsewherePort = PickFreeUdpPort();
        elsewhere.Start(o);
    }
    ASSERT_TRUE(elsewhere.Running());
    HostileRoomServer liar("127.0.0.2", elsewherePort);
    ASSERT_TRUE(liar.Running());
    MultiManager::ServerAddress = "127.0.0.1:" + std::to_string(liar.Port());

    LogCapture log;
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return !GameManager::instance->IsMultiGame(); }));
    EXPECT_EQ(Waiting()->NoticeText(), "Could not reach the room server");
    // Exactly one line each: the redirect is refused once and not tried again before multiplayer
    // ends.
    EXPECT_EQ(log.CountContaining("127.0.0.2:" + std::to_string(elsewherePort)), 1);
    EXPECT_EQ(log.CountContaining("not followed"), 1);
    EXPECT_EQ(elsewhere.ClientCount(), 0);
    Seconds(1.f);
    EXPECT_GT(ZoneManager::Instance()->GetNbPlayers(), 0) << "single play again, with its bots";

    // The allowed entry is a host without a port; the port still comes from the redirect.
    MultiManager::RedirectHosts = {"127.0.0.2"};
    Seconds(UIMulti::kNoticeSeconds);
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().InRoom(); }));
    EXPECT_EQ(MM()->Client().ServerAddress(), "127.0.0.2:" + std::to_string(elsewherePort));
    Tap(ButtonOf(Waiting()->references.BtnLeave));
    elsewhere.Stop();
}

// With nothing configured the game runs the room server itself, or uses the one a game on this
// machine already runs.
TEST_F(MultiplayerTest, WithNoServerConfiguredTheGameHostsOrFindsOneOnThisMachine) {
    MultiManager::DefaultPort = PickFreeUdpPort();
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().InRoom(); }));
    EXPECT_TRUE(MultiManager::EmbeddedServerRunning());
    EXPECT_EQ(MM()->Client().ServerAddress(), "127.0.0.1:" + std::to_string(MultiManager::DefaultPort));
    Tap(ButtonOf(Waiting()->references.BtnLeave));
    // Stopped by hand, because the second half expects that no embedded server is running.
    MultiManager::StopEmbeddedServer();

    // Another game already hosts one there: join it, start nothing.
    port = PickFreeUdpPort();
    RoomServer::Options o;
    o.port = port;
    ASSERT_TRUE(server.Start(o));
    MultiManager::DefaultPort = port;
    auto ann = Member("Ann", true);
    // With Ann's room open first, the game has a room to find, and the equal room ids below show
    // that it joined hers.
    ASSERT_TRUE(PumpUntil({ann.get()}, [&] { return ann->client.InRoom(); }));
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({ann.get()}, [&] { return MM()->Client().InRoom(); }));
    EXPECT_FALSE(MultiManager::EmbeddedServerRunning());
    EXPECT_EQ(MM()->Client().RoomId(), ann->client.RoomId());
}

// A server whose room directory is gone can make no room: each visit asks once, then says so
// in the player's language.
TEST_F(MultiplayerTest, AServerThatCannotMakeRoomsEndsMultiplayerWithAMessage) {
    if (!ProgramInstalled("redis-server"))
        GTEST_SKIP() << "redis-server is not installed (tools/setup installs it)";
    uint16_t redisPort = PickFreeUdpPort();
    auto redis = std::make_unique<ChildProcess>(
        "redis-server",
        std::vector<std::string>{"--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                                 "--appendonly", "no"},
        TestLogPath("redis_game"));
    RoomServer::Options o;
    o.redis = "127.0.0.1:" + std::to_string(redisPort);
    // The redis process needs time to come up, so the start is tried up to 100 times, 50 ms apart,
    // which allows at least five seconds in all; each try takes a fresh port.
    for (int i = 0; i < 100 && !server.Running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port = o.port = PickFreeUdpPort();
        server.Start(o);
    }
    ASSERT_TRUE(server.Running());
    // The server has to start while redis still answers; it loses the directory only after that,
    // so the game can reach it but gets no room.
    redis.reset();  // the directory goes away
    MultiManager::ServerAddress = "127.0.0.1:" + std::to_string(port);

    const struct {
        const char* lang;
        const char* notice;
    } visits[] = {{"en", "Could not reach the room server"}, {"zh", "无法连接房间服务器"}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.lang);
        LocalizationManager::GetInstance().setLang(v.lang);
        Frame();
        Tap(MultiButton());
        // Multiplayer is on right after the tap, so the end awaited below is a failed visit and
        // not a refusal to start one.
        ASSERT_TRUE(GameManager::instance->IsMultiGame());
        ASSERT_TRUE(FramesUntil({}, [&] { return !GameManager::instance->IsMultiGame(); }));
        EXPECT_FALSE(Waiting()->IsShown());
        EXPECT_TRUE(Waiting()->IsNoticeShown());
        EXPECT_EQ(Waiting()->NoticeText(), v.notice);
        EXPECT_TRUE(UIManager::Instance->references.Home->activeSelf());
        Snapshot(std::string("multi_no_room_") + v.lang);
        Seconds(UIMulti::kNoticeSeconds);
    }
    LocalizationManager::GetInstance().setLang("en");

    // Giving up is for that visit only: at a server that can make rooms the next one opens one.
    RoomServer working;
    for (int i = 0; i < 5 && !working.Running(); ++i) {
        RoomServer::Options w;
        // The redis option is left alone, as in the other tests, so this server makes rooms
        // without the stopped process.
        w.port = PickFreeUdpPort();
        if (working.Start(w)) MultiManager::ServerAddress = "127.0.0.1:" + std::to_string(w.port);
    }
    ASSERT_TRUE(working.Running());
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().InRoom(); }));
    EXPECT_TRUE(MM()->Client().IsMasterClient());
    Tap(ButtonOf(Waiting()->references.BtnLeave));
    working.Stop();
}

// The back key on the waiting screen leaves the room, as LEAVE does, and does not quit the game.
TEST_F(MultiplayerTest, TheBackKeyLeavesTheRoom) {
    UseTestServer();
    Tap(MultiButton());
    ASSERT_TRUE(FramesUntil({}, [&] { return MM()->Client().InRoom(); }));
    ASSERT_TRUE(Waiting()->IsShown());
    InputState& in = Engine::Service<InputState>();
    // Key down and key up fall in separate frames, so that a frame sees the press before it is
    // released.
    in.KeyDown(KeyCode::Escape);
    Frame();
    in.KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_FALSE(Waiting()->IsShown());
    EXPECT_FALSE(GameManager::instance->IsMultiGame());
    EXPECT_TRUE(UIManager::Instance->references.Home->activeSelf());
}
