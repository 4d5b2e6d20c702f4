/*
 * Runs the real room server program as a child process and meets it over loopback with Recorder
 * clients. StartRooms returns a server only once a probe client has connected to it, so tests can
 * connect right away. The tests then watch what belongs to a whole process: its exit status and
 * log after a signal, its resident memory over many visits, and how two servers share one Redis
 * directory. The shared case needs a fixed order: Redis must answer first, then both servers start
 * against it, then clients join through either port.
 */
#include <cstdlib>
#include <map>
#include <set>

#include "platform/net/RoomDirectory.h"
#include "tests/platform/net/ChildProcess.h"
#include "tests/platform/net/NetFixture.h"

namespace {

// The same text serves as the --listen and --redis argument and as the value ServerAddress() and
// the directory's server field are compared with, so its format must match what the server
// publishes.
std::string Loopback(uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

// Starts turfline-rooms and waits until it answers.
std::unique_ptr<ChildProcess> StartRooms(uint16_t& port, const std::string& name,
                                         std::vector<std::string> extra = {}) {
    // A port found free can be taken before the child binds it, so each attempt picks a new one.
    // On success `port` holds the port of the server returned.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port = PickFreeUdpPort();
        std::vector<std::string> args = {"--listen", Loopback(port)};
        args.insert(args.end(), extra.begin(), extra.end());
        auto p = std::make_unique<ChildProcess>(TURF_ROOMS_EXE, args, TestLogPath(name));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Each attempt has five seconds, but a child that exits early ends the loop at once and
        // the next attempt begins.
        while (p->Alive() && std::chrono::steady_clock::now() < until) {
            Recorder probe("probe");
            // A probe sent before the server listens should give up quickly, so that a fresh
            // Recorder can try again. The 1.0 second pump limit leaves room for this 0.3 second
            // timeout to be reported.
            probe.client.connectTimeoutSeconds = 0.3;
            probe.client.Connect("127.0.0.1", port, "1.3.1");
            // PumpUntil succeeds on either outcome, so `connected` is tested again to tell an
            // answer from a failed attempt.
            if (PumpUntil(
                    {&probe}, [&] { return probe.connected || probe.connectFailed; }, 1.0) &&
                probe.connected) {
                probe.client.Disconnect();
                return p;
            }
        }
    }
    // ASSERT macros need a function returning void, so the failure is recorded here and callers
    // stop on the null pointer.
    ADD_FAILURE() << "turfline-rooms did not start";
    return nullptr;
}

}  // namespace

// Each signal gets a server of its own, with a client in a room when the signal arrives, so the
// shutdown has someone to notify.
TEST(RoomServerProcess, StopsCleanlyOnSigintAndSigterm) {
    for (int sig : {SIGINT, SIGTERM}) {
        uint16_t port = 0;
        auto rooms = StartRooms(port, "signal");
        ASSERT_TRUE(rooms);
        Recorder ann("Ann");
        ann.client.Connect("127.0.0.1", port, "1.3.1");
        ASSERT_TRUE(PumpUntil({&ann}, [&] { return ann.client.InRoom(); }));
        rooms->Signal(sig);
        // Ann is pumped while the process goes down, so her client can take in the server's last
        // message.
        PumpUntil({&ann}, [&] { return !rooms->Alive(); });
        // WEXITSTATUS means something only when WIFEXITED holds. A server killed by the signal's
        // default action would fail the first check instead of showing a misleading code.
        int status = rooms->Wait(1.0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << ", status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        ASSERT_TRUE(PumpUntil({&ann}, [&] { return ann.disconnected == 1; }));
        EXPECT_NE(ann.lastCause.find("shutting down"), std::string::npos) << ann.lastCause;
        // Read after the process has ended, so the final "stopped" line can be expected among the
        // others.
        std::string log = rooms->Output();
        for (const char* line : {"rooms: listening on", "rooms: connect", "rooms: join", "rooms: stopped"})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

// AddressSanitizer keeps freed blocks aside to catch late uses, which reads as growth below; the
// server started by this test frees at once instead, and its leak check runs at its exit.
void FreeAtOnceUnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. That query
    // stands in its own branch because a compiler without it could not parse the call.
    constexpr bool kAsan = true;
#elif defined(__has_feature)
    constexpr bool kAsan = __has_feature(address_sanitizer);
#else
    constexpr bool kAsan = false;
#endif
    if (!kAsan) return;
    std::string options = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    // Options already set are kept and placed last, since the sanitizer lets a later setting
    // override an earlier one. An unset or empty variable adds nothing, not even a colon.
    if (const char* set = std::getenv("ASAN_OPTIONS"); set && *set)
        options = std::string(set) + ":" + options;
    // This changes the environment a child inherits, so it must run before StartRooms. The test
    // process itself read its options at its own start and is not affected.
    setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// Memory is compared between two idle moments: after 20 rounds of ten visitors, and again after
// 100 more, which are the thousand visits measured.
TEST(RoomServerProcess, AThousandVisitsLeakNothing) {
    FreeAtOnceUnderAddressSanitizer();
    uint16_t port = 0;
    auto rooms = StartRooms(port, "cycles");
    ASSERT_TRUE(rooms);
    // Ten visitors at a time: connect, get a room, leave.
    auto visit = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<Recorder>> batch;
            std::vector<Recorder*> raw;
            for (int i = 0; i < 10; ++i) {
                batch.push_back(std::make_unique<Recorder>("V" + std::to_string(i)));
                batch.back()->client.Connect("127.0.0.1", port, "1.3.1");
                raw.push_back(batch.back().get());
            }
            ASSERT_TRUE(PumpUntil(raw,
                                  [&] {
                                      // All ten must be in a room at the same moment, so nobody
                                      // leaves before the whole batch has arrived.
                                      for (Recorder* r : raw)
                                          if (!r->client.InRoom()) return false;
                                      return true;
                                  }))
                << "round " << round;
            for (Recorder* r : raw) r->client.Disconnect();
        }
    };
    visit(20);  // warm up: allocator pools, peer tables
    // Gives the server time to handle the last goodbyes, so clients still being removed don't
    // count in the reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long before = rooms->RssKb();
    visit(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long after = rooms->RssKb();
    // Two readings of zero would give a growth of zero and pass the next check, so a missing
    // reading has to fail here.
    ASSERT_GT(before, 0);
    // 1024 kB over 1000 visits allows about 1 kB each: a steady leak of 2 kB a visit would show as
    // roughly 2000 kB and fail.
    EXPECT_LT(after - before, 1024) << "server RSS grew from " << before << " kB to " << after << " kB";
    ASSERT_TRUE(rooms->Alive());
    // A clean stop: in the sanitizer build a leak found at exit fails it.
    rooms->Signal(SIGTERM);
    // The wait is longer than in the signal test because the leak check runs during this exit.
    int status = rooms->Wait(10.0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << rooms->Output();
}

// Two room servers sharing one Redis directory.
class SharedDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramInstalled("redis-server"))
            GTEST_SKIP() << "redis-server is not installed (tools/setup installs it); skipping the shared "
                            "directory tests";
        redisPort = PickFreeUdpPort();  // UDP-free is a good enough hint for TCP on loopback
        redis = std::make_unique<ChildProcess>(
            "redis-server",
            std::vector<std::string>{"--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                                     "--appendonly", "no"},
            TestLogPath("redis"));
        // The servers are given this Redis at start, so it has to answer first. A null directory
        // means not yet, and a Redis that has exited ends the wait early.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!directory && redis->Alive() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            directory = MakeRedisDirectory("127.0.0.1", redisPort);
        }
        ASSERT_TRUE(directory) << redis->Output();
        // The 1500 ms expiry is what the test's three-second limit for a dead server's room is
        // measured against.
        std::vector<std::string> shared = {"--redis", Loopback(redisPort), "--redis-ttl-ms", "1500"};
        one = StartRooms(portOne, "rooms1", shared);
        two = StartRooms(portTwo, "rooms2", shared);
        ASSERT_TRUE(one && two);
    }

    uint16_t redisPort = 0, portOne = 0, portTwo = 0;
    // Members are destroyed in reverse order: the directory first, then the two servers, and Redis
    // last, after everything that uses it.
    std::unique_ptr<ChildProcess> redis, one, two;
    std::unique_ptr<RoomDirectory> directory;
};

TEST_F(SharedDirectory, TwoServersFillRoomsToTwelveAndADeadServersRoomsExpire) {
    std::vector<std::unique_ptr<Recorder>> people;
    std::vector<Recorder*> raw;
    auto add = [&](uint16_t port, bool createFirst) {
        people.push_back(std::make_unique<Recorder>("P" + std::to_string(people.size())));
        people.back()->createFirst = createFirst;
        // Without this a refused joiner could open a room of its own, and the counts of seats and
        // failures below would mean nothing.
        people.back()->createOnFail = false;
        people.back()->client.Connect("127.0.0.1", port, "1.3.1");
        // The raw pointers stay valid when `people` grows, because the vector moves the
        // unique_ptrs and not the Recorders.
        raw.push_back(people.back().get());
        return raw.back();
    };
    // One room on each server, the first one's older.
    Recorder* a = add(portOne, true);
    // Waiting before the second room is made fixes which of the two is older.
    ASSERT_TRUE(PumpUntil(raw, [&] { return a->client.InRoom(); }));
    Recorder* b = add(portTwo, true);
    ASSERT_TRUE(PumpUntil(raw, [&] { return b->client.InRoom(); }));
    // The oldest open room is filled first, wherever the joiner came in: this one moves over.
    Recorder* c = add(portTwo, false);
    ASSERT_TRUE(PumpUntil(raw, [&] { return c->client.InRoom(); }));
    EXPECT_EQ(c->client.ServerAddress(), Loopback(portOne)) << "sent to the room's server";
    EXPECT_EQ(c->client.RoomId(), a->client.RoomId());
    // Twenty-one joiners at once, through both servers: exactly the free seats.
    for (int i = 0; i < 21; ++i) add(i % 2 ? portTwo : portOne, false);
    // A joiner is settled once it is in a room or has been refused. Counting refusals here lets
    // the wait end, and the check on `failed` then reports them.
    auto allIn = [&] {
        for (Recorder* r : raw)
            if (!r->client.InRoom() && r->randomFailed == 0) return false;
        return true;
    };
    ASSERT_TRUE(PumpUntil(raw, allIn, 20.0));
    PumpFor(raw, 0.3);

    // Sets of member ids reveal a duplicate: two clients given the same id in a room would leave
    // fewer than 12 entries.
    std::map<uint64_t, std::set<int>> rooms;
    int failed = 0;
    for (Recorder* r : raw) {
        if (r->randomFailed) ++failed;
        if (!r->client.InRoom()) continue;
        EXPECT_LE(r->client.MemberCount(), 12);
        rooms[r->client.RoomId()].insert(r->client.LocalMemberId());
    }
    // Three clients were already in, so 21 more make 24, exactly two rooms of twelve.
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(rooms.size(), 2u);
    for (auto& [id, members] : rooms) EXPECT_EQ(members.size(), 12u) << "room " << id;

    // Everyone beyond the 24 is told there is no open room: nobody overfills.
    Recorder* late1 = add(portOne, false);
    Recorder* late2 = add(portTwo, false);
    ASSERT_TRUE(PumpUntil(raw, [&] { return late1->randomFailed && late2->randomFailed; }));
    auto listed = directory->List();
    ASSERT_EQ(listed.size(), 2u);
    for (auto& l : listed) EXPECT_EQ(l.members, 12);

    // The second server dies without a word: its room leaves the directory within the expiry.
    two->Signal(SIGKILL);
    auto killed = std::chrono::steady_clock::now();
    // SIGKILL leaves the server no chance to remove its room, so only the expiry can shorten the
    // list.
    ASSERT_TRUE(PumpUntil(
        raw, [&] { return directory->List().size() == 1; }, 5.0));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    // Twice the 1500 ms expiry. The wait above allows five seconds, so a slow expiry fails here
    // with its measured time.
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(directory->List()[0].server, Loopback(portOne));
}
