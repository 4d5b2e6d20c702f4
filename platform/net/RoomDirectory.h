#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the open rooms are. A room lives on one server; the directory knows each room's server,
// its member limit and its seats (members plus seats handed out and not yet taken). Handing out
// a seat is atomic, so two joiners never overfill a room, whichever servers they came through.
class RoomDirectory {
public:
    struct Seat {
        uint64_t roomId = 0;
        std::string server;  // "host:port" of the room's server
    };
    virtual ~RoomDirectory() = default;
    // A new room on `server` with its creator's seat already taken.
    virtual std::optional<uint64_t> CreateRoom(const std::string& server, int maxMembers) = 0;
    // Holds a seat in some open room for `ticket`; it lapses unless taken within a few seconds.
    virtual std::optional<Seat> ClaimSeat(uint64_t ticket) = 0;
    // Turns a held seat into a member; false when the ticket is unknown or lapsed.
    virtual bool TakeSeat(uint64_t roomId, uint64_t ticket) = 0;
    // A member left (the room stays listed while it has members).
    virtual void ReleaseSeat(uint64_t roomId) = 0;
    virtual void RemoveRoom(uint64_t roomId) = 0;
    // Keeps this server's rooms listed; a server that stops calling it has them expire.
    virtual void Heartbeat(const std::vector<uint64_t>& rooms) = 0;
    // For tests and tools: the listed rooms and their member counts.
    struct Listing {
        uint64_t roomId = 0;
        std::string server;
        int members = 0, maxMembers = 0;
    };
    virtual std::vector<Listing> List() = 0;
    virtual bool Healthy() const = 0;
};

// The directory of one server on its own, in memory.
std::unique_ptr<RoomDirectory> MakeMemoryDirectory();
// The shared directory in Redis at host:port; null (with a log line) when it cannot be reached.
// `ttlMs` is how long a room stays listed without a heartbeat.
std::unique_ptr<RoomDirectory> MakeRedisDirectory(const std::string& host, int port, int ttlMs = 3000);
