// The room server's rules driven by arbitrary traffic: a handful of peers connect, send raw or
// well-formed packets, leave, while the clock runs. Whatever arrives, decoding is exact (a
// packet that decodes encodes back to the same bytes), the server only ever sends valid server
// messages, closes only peers it knows, and never counts more clients than are connected.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/RoomServerCore.h"
#include "tests/fuzz/FuzzInput.h"

using namespace RoomProtocol;

namespace {

std::string Text(FuzzInput& in) {
    return in.Text({"Ann", "Bo", "1.3.1", "CreateZone", "", "\xc3\xa9t\xc3\xa9"});
}

uint64_t Number(FuzzInput& in) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | in.Byte();
    return v;
}

Message Build(FuzzInput& in, const std::set<uint64_t>& roomsSeen) {
    switch (in.Byte() % 8) {
        case 0:
            return Hello{in.Byte() % 4 ? "1.3.1" : Text(in), Text(in), Text(in)};
        case 1:
            return SetName{Text(in)};
        case 2:
            return JoinRandom{};
        case 3:
            return CreateRoom{in.Byte(), in.Byte() % 2 == 0};
        case 4: {
            // A random 64-bit id would hardly ever match a room, so once a room has been seen,
            // three byte values in four use the lowest id seen. While none has been seen, the test
            // stops early and draws no byte for the choice.
            uint64_t room = roomsSeen.empty() || in.Byte() % 4 == 0 ? Number(in) : *roomsSeen.begin();
            return JoinRoom{room, Number(in)};
        }
        case 5:
            return LeaveRoom{};
        // Takes both 6 and 7, so calls come up twice as often as each other message.
        default: {
            Vector2 p = in.Point();
            return Call{in.Byte() % 2 ? "CreateZone" : Text(in), p.x, p.y};
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    FuzzInput in(data, size);
    RoomServerCore core{RoomServerCore::Options{}, MakeMemoryDirectory()};
    // The harness's own record of who is connected, against which the server's sends, closes and
    // counts are checked. It must change together with the Connected and Disconnected calls.
    std::set<uint32_t> connected;
    std::set<uint64_t> roomsSeen;
    double now = 0.0;
    // Runs after each step. Sends are checked before closes, because a peer may be sent a last
    // message and closed in the same output, and it must still count as connected then. Ids from
    // Joined messages are kept so that Build can aim at real rooms.
    auto drain = [&] {
        RoomServerCore::Output out = core.TakeOutput();
        for (const auto& s : out.sends) {
            auto m = Decode(s.bytes);
            if (!m || IsClientMessage(*m) || Encode(*m) != s.bytes) std::abort();
            if (auto* j = std::get_if<Joined>(&*m)) roomsSeen.insert(j->roomId);
            if (!connected.count(s.peer)) std::abort();
        }
        for (uint32_t p : out.closes) {
            if (!connected.count(p)) std::abort();
            connected.erase(p);
            core.Disconnected(p);
        }
        // Drops whatever the Disconnected calls above queued, so the next drain sees the output of
        // its own step.
        core.TakeOutput();
    };
    for (int step = 0; step < 200 && !in.empty(); ++step) {
        uint32_t peer = 1 + in.Byte() % 6;
        // The clock never runs back; a step adds from 0 to just under 4 (255 / 64).
        now += static_cast<double>(in.Byte()) / 64.0;
        switch (in.Byte() % 6) {
            case 0:
                if (!connected.count(peer)) {
                    connected.insert(peer);
                    core.Connected(peer, "fuzz", now);
                }
                break;
            case 1:
                // The erase tells whether the peer was connected, so the server is not told of a
                // leave by a peer it never met.
                if (connected.erase(peer)) core.Disconnected(peer);
                break;
            case 2: {
                if (!connected.count(peer)) break;
                std::vector<uint8_t> raw(in.Byte() % 64);
                for (auto& b : raw) b = in.Byte();
                // Bytes that do not decode are fine and still go to the server; those that do must
                // encode back unchanged.
                if (auto m = Decode(raw); m && Encode(*m) != raw) std::abort();
                core.Received(peer, raw, now);
                break;
            }
            case 3:
                core.Tick(now);
                break;
            default:
                if (connected.count(peer)) core.Received(peer, Encode(Build(in, roomsSeen)), now);
                break;
        }
        drain();
        if (core.ClientCount() > static_cast<int>(connected.size())) std::abort();
        // Holds only if empty rooms are gone by the end of the step, since each room then has at
        // least one client.
        if (core.RoomCount() > core.ClientCount()) std::abort();
    }
    core.Shutdown();
    // Peers still connected may be sent to or closed by the shutdown, so its output passes the
    // same checks.
    drain();
    // The start of the same input, at most 80 bytes, is read again as a server address; one that
    // parses must survive being written out and parsed once more.
    std::string address(reinterpret_cast<const char*>(data), std::min<size_t>(size, 80));
    if (auto a = ParseAddress(address)) {
        auto again = ParseAddress(a->ToString());
        if (!again || !(*again == *a)) std::abort();
    }
    return 0;
}
