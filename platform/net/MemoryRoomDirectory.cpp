/*
 * Keeps the room directory in the memory of one process. A room's used seats are its members plus
 * its held tickets: ClaimSeat puts a ticket on hold in the oldest room with space, TakeSeat turns
 * that hold into a member, and ReleaseSeat gives the member's seat back. Holds lapse by the clock,
 * without a timer.
 */
#include <algorithm>
#include <chrono>
#include <map>

#include "platform/net/RoomDirectory.h"

namespace {

constexpr auto kSeatHold = std::chrono::seconds(10);

class MemoryRoomDirectory final : public RoomDirectory {
public:
    std::optional<uint64_t> CreateRoom(const std::string& server, int maxMembers) override {
        uint64_t id = ++_nextId;
        // One member is counted from the start, so a maximum of 4 leaves three seats to claim.
        _rooms[id] = Room{server, maxMembers, 1, {}};
        return id;
    }
    std::optional<Seat> ClaimSeat(uint64_t ticket) override {
        auto now = Clock::now();
        for (auto& [id, room] : _rooms) {
            // Lapsed holds are dropped only when a claim looks at the room.
            std::erase_if(room.held, [&](const auto& h) { return h.second <= now; });
            // With maxMembers 4, two members and two live holds make 4, so the room is passed
            // over.
            if (room.members + static_cast<int>(room.held.size()) >= room.maxMembers) continue;
            room.held.emplace_back(ticket, now + kSeatHold);
            return Seat{id, room.server};
        }
        return std::nullopt;
    }
    bool TakeSeat(uint64_t roomId, uint64_t ticket) override {
        auto it = _rooms.find(roomId);
        if (it == _rooms.end()) return false;
        auto& held = it->second.held;
        auto h = std::find_if(held.begin(), held.end(), [&](const auto& e) { return e.first == ticket; });
        // A lapsed hold is still listed if no claim has swept the room since, so the time is
        // checked here too.
        if (h == held.end() || h->second <= Clock::now()) return false;
        held.erase(h);
        ++it->second.members;
        return true;
    }
    void ReleaseSeat(uint64_t roomId) override {
        if (auto it = _rooms.find(roomId); it != _rooms.end() && it->second.members > 0) --it->second.members;
    }
    void RemoveRoom(uint64_t roomId) override { _rooms.erase(roomId); }
    void Heartbeat(const std::vector<uint64_t>&) override {}
    std::vector<Listing> List() override {
        std::vector<Listing> out;
        for (auto& [id, room] : _rooms) out.push_back({id, room.server, room.members, room.maxMembers});
        return out;
    }
    bool Healthy() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;
    struct Room {
        std::string server;
        int maxMembers = 0, members = 0;
        std::vector<std::pair<uint64_t, Clock::time_point>> held;
    };
    std::map<uint64_t, Room> _rooms;  // oldest rooms first, so they fill before new ones
    uint64_t _nextId = 0;
};

}  // namespace

std::unique_ptr<RoomDirectory> MakeMemoryDirectory() {
    return std::make_unique<MemoryRoomDirectory>();
}
