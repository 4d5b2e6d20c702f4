#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/net/RoomDirectory.h"
#include "platform/net/RoomProtocol.h"

// The room server's rules, without any sockets: clients say hello with the game version, join
// a random room or create one, and send named calls with one vector to their room. The master
// is the room's oldest member. Whatever a client sends is checked; garbage gets the sender
// refused and dropped, and nobody else notices. The network side feeds it events and sends
// what it queues.
class RoomServerCore {
public:
    struct Options {
        std::string gameVersion = "1.3.1";
        std::string advertise = "127.0.0.1:27315";  // where clients reach this server
        std::vector<std::string> masterOnlyCalls = {"CreateZone"};
        double messagesPerSecond = 40.0;  // steady rate a client may keep up
        double messageBurst = 80.0;       // and what it may send at once
    };
    struct Send {
        uint32_t peer;
        std::vector<uint8_t> bytes;
    };
    struct Output {
        std::vector<Send> sends;
        std::vector<uint32_t> closes;  // after their sends
    };

    RoomServerCore(Options options, std::unique_ptr<RoomDirectory> directory);
    ~RoomServerCore();

    void Connected(uint32_t peer, const std::string& from, double now);
    void Received(uint32_t peer, std::span<const uint8_t> bytes, double now);
    void Disconnected(uint32_t peer);
    // Directory heartbeat, about once a second.
    void Tick(double now);
    // Says goodbye to everyone.
    void Shutdown();
    Output TakeOutput();

    int ClientCount() const { return static_cast<int>(_clients.size()); }
    int RoomCount() const { return static_cast<int>(_rooms.size()); }
    RoomDirectory& Directory() { return *_directory; }

private:
    struct Client {
        std::string from;
        bool welcomed = false, closing = false;
        uint32_t memberId = 0;
        std::string name, userId;
        uint64_t roomId = 0;
        double tokens = 0, last = 0;
    };
    struct Room {
        int maxMembers = 0;
        bool publishUserIds = true;
        std::vector<uint32_t> members;  // peers, oldest first: the front is the master
    };

    void Handle(uint32_t peer, Client& c, const RoomProtocol::Message& m);
    void Queue(uint32_t peer, const RoomProtocol::Message& m);
    void Refuse(uint32_t peer, Client& c, RoomProtocol::Refusal code, const std::string& text);
    void JoinLocal(uint32_t peer, Client& c, uint64_t roomId);
    void Leave(uint32_t peer, Client& c);
    RoomProtocol::Member MemberOf(const Client& c, const Room& r) const;
    std::string Who(uint32_t peer, const Client& c) const;

    Options _options;
    std::unique_ptr<RoomDirectory> _directory;
    std::map<uint32_t, Client> _clients;
    std::map<uint64_t, Room> _rooms;
    uint32_t _nextMemberId = 1;
    double _lastBeat = -1e9;
    std::mt19937_64 _tickets;
    Output _out;
};
