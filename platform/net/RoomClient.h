#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/types/Vector2.h"

// One room member as the client sees it.
struct RoomMember {
    int id = 0;
    std::string name;
    std::string userId;  // empty unless the room publishes user ids
    bool operator==(const RoomMember&) const = default;
};

// What the room client reports. Every callback runs inside RoomClient::Poll, so on the thread
// that polls (the game's main thread, through NetService).
class RoomClientListener {
public:
    virtual ~RoomClientListener() = default;
    virtual void OnConnected() {}
    virtual void OnConnectFailed(const std::string& /*cause*/) {}
    virtual void OnRandomJoinFailed(const std::string& /*cause*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnMemberJoined(const RoomMember& /*member*/) {}
    virtual void OnMemberLeft(const RoomMember& /*member*/) {}
    virtual void OnMasterChanged(int /*memberId*/) {}
    virtual void OnCallRefused(const std::string& /*method*/, const std::string& /*cause*/) {}
    // `requested` is true when this client asked to disconnect.
    virtual void OnDisconnected(const std::string& /*cause*/, bool /*requested*/) {}
};

// The game's side of the room server: connect with the game version, join a random room or
// create one, follow its members and its master, and send named calls with one vector to the
// whole room (this client included). When the directory says the room is on another server,
// the client moves there by itself — but only to a host it trusts: the one of the server that
// sent it, or one of `redirectHosts`. Any other move is refused as a failed connection.
class RoomClient {
public:
    enum class State { Disconnected, Connecting, Connected, Joining, InRoom };
    using CallHandler = std::function<void(Vector2 value, int sender)>;

    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void SetListener(RoomClientListener* listener) { _listener = listener; }
    // Names longer than the server allows are cut at a character boundary.
    void SetPlayerName(const std::string& name);
    const std::string& PlayerName() const { return _name; }
    void SetUserId(const std::string& id) { _userId = id; }
    const std::string& UserId() const { return _userId; }

    // Starts connecting; OnConnected or OnConnectFailed follows from Poll.
    bool Connect(const std::string& host, uint16_t port, const std::string& version);
    void Disconnect();
    bool JoinRandomRoom();
    bool CreateRoom(int maxMembers, bool publishUserIds);
    bool LeaveRoom();
    // Sends `method` with one vector to every member of the room, this client included.
    bool SendCall(const std::string& method, Vector2 value);
    // Handlers run when a call of that name arrives.
    void RegisterCall(const std::string& method, CallHandler handler);

    // Reads the network and delivers callbacks; call every frame.
    void Poll();
    // One packet from the server, as Poll hands it on (tests feed their own).
    void Receive(const std::vector<uint8_t>& bytes) { Handle(bytes); }

    State GetState() const { return _state; }
    bool IsConnected() const {
        return _state == State::Connected || _state == State::Joining || _state == State::InRoom;
    }
    bool InRoom() const { return _state == State::InRoom; }
    bool IsMasterClient() const { return InRoom() && _masterId == _memberId; }
    int LocalMemberId() const { return _memberId; }
    int MasterId() const { return _masterId; }
    uint64_t RoomId() const { return _roomId; }
    int MaxMembers() const { return _maxMembers; }
    // Oldest first.
    const std::vector<RoomMember>& Members() const { return _members; }
    int MemberCount() const { return static_cast<int>(_members.size()); }
    // The server this client talks to, "host:port" (after a move, the room's server).
    std::string ServerAddress() const;

    double connectTimeoutSeconds = 5.0;
    // Hosts a room server may send this client to besides its own (names as the servers give
    // them, compared without case).
    std::vector<std::string> redirectHosts;
    // Moves in a row, without getting into a room, before the client gives up.
    static constexpr int kMaxRedirects = 3;

private:
    struct Impl;
    void Send(const std::vector<uint8_t>& bytes);
    void Handle(const std::vector<uint8_t>& bytes);
    void Fail(const std::string& cause);
    void ResetSession();
    void FollowRedirect(const std::string& host, uint16_t port, uint64_t room, uint64_t ticket);
    bool MayRedirectTo(const std::string& host) const;

    std::unique_ptr<Impl> _impl;
    RoomClientListener* _listener = nullptr;
    std::map<std::string, CallHandler> _calls;
    State _state = State::Disconnected;
    std::string _name = "Player", _userId, _version, _host;
    uint16_t _port = 0;
    int _memberId = 0, _masterId = 0, _maxMembers = 0;
    uint64_t _roomId = 0;
    uint64_t _pendingRoom = 0, _pendingTicket = 0;  // a move to another server in progress
    int _redirects = 0;                             // moves since the last room or Connect
    std::vector<RoomMember> _members;
    double _connectStarted = 0;
    bool _welcomed = false;
    std::string _refusal;  // the server's reason, when it closed the connection on us
    int _session = 0;
};
