// Room server: how fast players get into rooms, and how long a launch takes to reach a whole
// room when a hundred full rooms launch at once. Server and clients share one machine's
// loopback; the clients are polled from one thread, so latencies include walking every client.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Member : RoomClientListener {
    RoomClient client;
    int calls = 0;
    Clock::time_point lastCall;
    Member() {
        client.SetListener(this);
        client.RegisterCall("CreateZone", [this](Vector2, int) {
            ++calls;
            lastCall = Clock::now();
        });
    }
    void OnConnected() override { client.JoinRandomRoom(); }
    void OnRandomJoinFailed(const std::string&) override { client.CreateRoom(12, true); }
};

void PollAll(std::vector<std::unique_ptr<Member>>& members) {
    for (auto& m : members) m->client.Poll();
}

template <class Done>
bool PumpUntil(std::vector<std::unique_ptr<Member>>& members, Done done, double seconds = 30.0) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        PollAll(members);
        if (done()) return true;
    }
    return false;
}

bool StartServer(RoomServer& server) {
    Log::SetConsoleEnabled(false);
    for (int i = 0; i < 5; ++i) {
        RoomServer::Options o;
        o.port = PickFreeUdpPort();
        if (server.Start(o)) return true;
    }
    return false;
}

// Players arriving together: connect, get a room (the first of each twelve makes it), leave.
void BM_Joins(benchmark::State& state) {
    RoomServer server;
    if (!StartServer(server)) return state.SkipWithError("no room server");
    const int batch = static_cast<int>(state.range(0));
    int64_t joins = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Member>> members;
        for (int i = 0; i < batch; ++i) {
            members.push_back(std::make_unique<Member>());
            members.back()->client.Connect("127.0.0.1", server.Port(), "1.3.1");
        }
        bool ok = PumpUntil(members, [&] {
            return std::all_of(members.begin(), members.end(), [](auto& m) { return m->client.InRoom(); });
        });
        if (!ok) return state.SkipWithError("joins timed out");
        joins += batch;
        state.PauseTiming();
        for (auto& m : members) m->client.Disconnect();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the server sees them go
        state.ResumeTiming();
    }
    state.counters["joins_per_s"] =
        benchmark::Counter(static_cast<double>(joins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Joins)->Arg(120)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hundred rooms of twelve; every master launches at once. Per room: from the master's send to
// the twelfth member's "CreateZone".
void BM_LaunchToLastMember(benchmark::State& state) {
    RoomServer server;
    if (!StartServer(server)) return state.SkipWithError("no room server");
    const int rooms = 100, size = 12;
    std::vector<std::unique_ptr<Member>> members;
    // Rooms fill one after another: each client joins once the previous one is in.
    for (int i = 0; i < rooms * size; ++i) {
        members.push_back(std::make_unique<Member>());
        members.back()->client.Connect("127.0.0.1", server.Port(), "1.3.1");
        Member* m = members.back().get();
        if (!PumpUntil(members, [&] { return m->client.InRoom(); }))
            return state.SkipWithError("room fill timed out");
    }
    std::vector<Member*> masters;
    for (auto& m : members)
        if (m->client.IsMasterClient()) masters.push_back(m.get());
    if (static_cast<int>(masters.size()) != rooms)
        return state.SkipWithError("rooms did not fill as expected");

    std::vector<double> samples;
    for (auto _ : state) {
        std::vector<int> expected;
        for (auto& m : members) expected.push_back(m->calls + 1);
        auto launched = Clock::now();
        for (Member* master : masters) master->client.SendCall("CreateZone", {1.f, 2.f});
        bool ok = PumpUntil(members, [&] {
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i]->calls < expected[i]) return false;
            return true;
        });
        if (!ok) return state.SkipWithError("launch timed out");
        std::map<uint64_t, Clock::time_point> last;
        for (auto& m : members) {
            auto& t = last[m->client.RoomId()];
            t = std::max(t, m->lastCall);
        }
        for (auto& [room, t] : last)
            samples.push_back(std::chrono::duration<double, std::milli>(t - launched).count());
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // stay under the rate limit
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["rooms"] = rooms;
}
BENCHMARK(BM_LaunchToLastMember)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
