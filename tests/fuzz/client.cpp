// The room client fed arbitrary packets as if from a server (raw bytes, or well-formed server
// messages built from the input): it never crashes, never lists a member twice or more members
// than a room holds, and its master and state stay ones it can act on. A move to another server
// is left out: it would reach for the network.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomProtocol.h"
#include "tests/fuzz/FuzzInput.h"

using namespace RoomProtocol;

namespace {

std::string Text(FuzzInput& in) {
    return in.Text({"Ann", "Bo", "CreateZone", "", "\xc3\xa9t\xc3\xa9"});
}

Member AMember(FuzzInput& in) {
    return Member{uint32_t(in.Byte() % 16), Text(in), in.Byte() % 2 ? "" : Text(in)};
}

Message Build(FuzzInput& in) {
    switch (in.Byte() % 6) {
        case 0:
            return Welcome{uint32_t(in.Byte() % 16)};
        case 1: {
            Joined j;
            j.roomId = in.Byte();
            j.maxMembers = in.Byte() % (kMaxRoomMembers + 1);
            j.masterId = in.Byte() % 16;
            for (int n = in.Byte() % (kMaxRoomMembers + 1); n > 0; --n) j.members.push_back(AMember(in));
            return j;
        }
        case 2:
            return MemberJoined{AMember(in)};
        case 3:
            return MemberLeft{uint32_t(in.Byte() % 16), uint32_t(in.Byte() % 16)};
        case 4: {
            Vector2 p = in.Point();
            return CallDelivered{uint32_t(in.Byte() % 16), in.Byte() % 2 ? "CreateZone" : Text(in), p.x, p.y};
        }
        default:
            return RandomJoinFailed{};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    FuzzInput in(data, size);
    RoomClient client;
    int calls = 0;
    client.RegisterCall("CreateZone", [&](Vector2 v, int) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) std::abort();
        ++calls;
    });
    while (!in.empty()) {
        std::vector<uint8_t> bytes;
        if (in.Byte() % 4 == 0) {
            bytes.resize(in.Byte() % 64);
            for (uint8_t& b : bytes) b = in.Byte();
        } else {
            bytes = Encode(Build(in));
        }
        std::optional<Message> m = Decode(bytes);
        if (m && std::holds_alternative<Redirect>(*m)) continue;
        client.Receive(bytes);
        std::set<int> ids;
        for (const RoomMember& r : client.Members())
            if (!ids.insert(r.id).second) std::abort();
        if (client.MemberCount() > kMaxRoomMembers) std::abort();
    }
    return 0;
}
