/*
 * Runs the client side of the room protocol over ENet. Connect only starts the handshake; Poll
 * does the rest, reading ENet's events, sending Hello once connected and passing messages to
 * Handle, which updates the state and the roster and calls the listener. The state moves from
 * Disconnected through Connecting, Connected and Joining to InRoom, and requests made in the wrong
 * state return false. _session changes with each connect or reset, so Poll can tell that a
 * callback ended the connection it was reading. A redirect repeats the connect on another server,
 * then asks for the held seat after Welcome.
 */
#include "platform/net/RoomClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "platform/log/Log.h"
#include "platform/net/EnetSupport.h"
#include "platform/net/RoomProtocol.h"

using namespace RoomProtocol;

namespace {

// Joins several lambdas into one visitor, so Handle can give std::visit one case per message type.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... F>
Overload(F...) -> Overload<F...>;

// Cuts at a code point boundary and drops what the server would refuse.
std::string CleanName(const std::string& name) {
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        auto c = static_cast<unsigned char>(name[i]);
        // The lead byte gives the length: 0xc3 starts two bytes, 0xe2 three. A stray byte counts
        // as one, so the loop still moves on.
        size_t n = c < 0x80             ? 1
                   : (c & 0xe0) == 0xc0 ? 2
                   : (c & 0xf0) == 0xe0 ? 3
                   : (c & 0xf8) == 0xf0 ? 4
                                        : 1;
        // substr stops at the end of the name, so a cut-off sequence comes out short and is left
        // to IsValidText.
        std::string cp = name.substr(i, n);
        i += n;
        if (!IsValidText(cp)) continue;
        // Stops rather than skips, so a shorter character cannot slip in behind one that did not
        // fit.
        if (out.size() + cp.size() > kMaxName) break;
        out += cp;
    }
    return out.empty() ? "Player" : out;
}

std::string NewUserId() {
    static std::mt19937_64 rng(std::random_device{}());
    static const char* hex = "0123456789abcdef";
    std::string s;
    uint64_t v = rng();
    // Four bits make a digit, lowest first: 64 bits give 16 digits, and 0x1f would begin with
    // "f1".
    for (int i = 0; i < 16; ++i) s += hex[(v >> (4 * i)) & 15];
    return s;
}

RoomMember ToMember(const Member& m) {
    return RoomMember{static_cast<int>(m.id), m.name, m.userId};
}

}  // namespace

struct RoomClient::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    // A polite close sends the disconnect at once, because the host is destroyed right after and
    // could not deliver a queued one. The peer belongs to the host, so it is dealt with first.
    // Both pointers end null, which makes a second call harmless.
    void Close(bool polite) {
        if (peer && polite)
            enet_peer_disconnect_now(peer, 0);
        else if (peer)
            enet_peer_reset(peer);
        peer = nullptr;
        if (host) enet_host_destroy(host);
        host = nullptr;
    }
};

RoomClient::RoomClient() : _impl(std::make_unique<Impl>()), _userId(NewUserId()) {}

RoomClient::~RoomClient() {
    // Unlike Disconnect, this does not call the listener.
    _impl->Close(true);
}

void RoomClient::SetPlayerName(const std::string& name) {
    _name = CleanName(name);
    // Before Welcome there is nothing to send: Hello will carry the new name.
    if (_welcomed) Send(Encode(SetName{_name}));
}

std::string RoomClient::ServerAddress() const {
    return _host + ":" + std::to_string(_port);
}

bool RoomClient::Connect(const std::string& host, uint16_t port, const std::string& version) {
    if (_state != State::Disconnected) return false;
    if (!EnsureEnet()) return false;
    if (!IsValidName(version)) {
        Log::Error("Room client: unusable version string");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        Log::Error("Room client: cannot resolve " + host);
        return false;
    }
    address.port = port;
    // A client host: no bound address, one peer, one channel, no bandwidth limits.
    _impl->host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!_impl->host) return false;
    _impl->peer = enet_host_connect(_impl->host, &address, 1, 0);
    if (!_impl->peer) {
        _impl->Close(false);
        return false;
    }
    // The fields change only once the attempt is under way, so the early returns above leave them
    // as they were.
    _host = host;
    _port = port;
    _version = version;
    _state = State::Connecting;
    _welcomed = false;
    _refusal.clear();
    _connectStarted = NetNow();
    // FollowRedirect puts its own count back after this call.
    _redirects = 0;
    ++_session;
    return true;
}

void RoomClient::ResetSession() {
    _impl->Close(true);
    _state = State::Disconnected;
    _welcomed = false;
    _members.clear();
    _memberId = _masterId = _maxMembers = 0;
    _roomId = 0;
    _pendingRoom = _pendingTicket = 0;
    ++_session;
}

void RoomClient::Disconnect() {
    if (_state == State::Disconnected) return;
    // The reset comes before the callback, so the listener finds the client Disconnected and may
    // connect again from inside it.
    ResetSession();
    if (_listener) _listener->OnDisconnected("client disconnect", true);
}

void RoomClient::Fail(const std::string& cause) {
    // Read before ResetSession clears both. It decides the report: a connection that had been
    // welcomed is lost, any other has failed to connect.
    bool wasWelcomed = _welcomed && _pendingRoom == 0;
    ResetSession();
    if (!_listener) return;
    if (wasWelcomed)
        _listener->OnDisconnected(cause, false);
    else
        _listener->OnConnectFailed(cause);
}

void RoomClient::Send(const std::vector<uint8_t>& bytes) {
    if (!_impl->peer) return;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once the send succeeds; after a failure it is still ours to free.
    if (enet_peer_send(_impl->peer, 0, p) < 0) enet_packet_destroy(p);
}

bool RoomClient::JoinRandomRoom() {
    if (_state != State::Connected) return false;
    // Set without waiting for the server, so a second call is refused while the first is pending.
    _state = State::Joining;
    Send(Encode(JoinRandom{}));
    return true;
}

bool RoomClient::CreateRoom(int maxMembers, bool publishUserIds) {
    // Allowed while Joining as well, unlike JoinRandomRoom.
    if (_state != State::Connected && _state != State::Joining) return false;
    _state = State::Joining;
    // Clamped before the cast to a byte, where 300 would wrap to 44 and -1 to 255.
    Send(Encode(RoomProtocol::CreateRoom{static_cast<uint8_t>(std::clamp(maxMembers, 1, kMaxRoomMembers)),
                                         publishUserIds}));
    return true;
}

bool RoomClient::LeaveRoom() {
    if (_state != State::InRoom) return false;
    Send(Encode(RoomProtocol::LeaveRoom{}));
    // Leaving does not wait for an answer. Member changes and calls still on their way are then
    // dropped by the InRoom checks in Handle.
    _state = State::Connected;
    _members.clear();
    _roomId = 0;
    _masterId = 0;
    return true;
}

bool RoomClient::SendCall(const std::string& method, Vector2 value) {
    // True means the call was handed to Send, not that it was accepted: a refusal comes later,
    // through OnCallRefused.
    if (_state != State::InRoom || !IsValidName(method) || !IsOnBoard(value.x, value.y)) return false;
    Send(Encode(Call{method, value.x, value.y}));
    return true;
}

void RoomClient::RegisterCall(const std::string& method, CallHandler handler) {
    // A second handler for the same method replaces the first. Handlers survive a disconnect,
    // since ResetSession leaves them alone.
    _calls[method] = std::move(handler);
}

void RoomClient::Poll() {
    if (!_impl->host) return;
    const int session = _session;
    // Read everything first: a callback may disconnect, which closes the socket.
    struct Event {
        ENetEventType type;
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    ENetEvent ev;
    // A timeout of 0 takes what has arrived and does not wait, so the frame is not held up.
    while (_impl->host && enet_host_service(_impl->host, &ev, 0) > 0) {
        Event e{ev.type, {}};
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            e.bytes.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
            enet_packet_destroy(ev.packet);
        }
        events.push_back(std::move(e));
        // The only peer is gone, so nothing more can follow. Messages that came before it are
        // still handled first, which lets a Refused in the same batch supply the cause.
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
    }
    for (Event& e : events) {
        // An earlier event's callback disconnected or moved to another server; the remaining
        // events belong to the old connection.
        if (_session != session) return;
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            Send(Encode(Hello{_version, _name, _userId}));
        } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
            Handle(e.bytes);
        } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
            _impl->peer = nullptr;  // ENet has already let go of it
            return Fail(_refusal.empty() ? "server closed the connection" : _refusal);
        }
    }
    // Connecting lasts until Welcome, so the limit covers both the handshake and the server's
    // first answer. A redirect starts the time afresh.
    if (_session == session && _state == State::Connecting &&
        NetNow() - _connectStarted > connectTimeoutSeconds)
        Fail("no answer from " + ServerAddress());
    // Sends what the callbacks queued now rather than at the next Poll.
    if (_impl->host) enet_host_flush(_impl->host);
}

void RoomClient::Handle(const std::vector<uint8_t>& bytes) {
    std::optional<Message> m = Decode(bytes);
    // A message that only clients send is as unacceptable here as one that does not decode.
    if (!m || IsClientMessage(*m)) {
        Log::Warning("Room client: unreadable message from the server, " + std::to_string(bytes.size()) +
                     " bytes");
        return;
    }
    // A message type without a case of its own falls to the empty generic lambda at the end and is
    // ignored.
    std::visit(Overload{
                   [&](const Welcome& w) {
                       _welcomed = true;
                       _memberId = static_cast<int>(w.memberId);
                       _state = State::Connected;
                       // After a redirect the client goes straight on to the held seat, and
                       // OnConnected is not called for this server.
                       if (_pendingRoom) {
                           _state = State::Joining;
                           Send(Encode(JoinRoom{_pendingRoom, _pendingTicket}));
                           _pendingRoom = _pendingTicket = 0;
                           return;
                       }
                       if (_listener) _listener->OnConnected();
                   },
                   [&](const Refused& r) {
                       // Only kept: the text is reported when the server's disconnect reaches
                       // Poll, joined as the code's name, a colon and any detail.
                       _refusal = std::string(RefusalName(r.code)) + (r.text.empty() ? "" : ": " + r.text);
                   },
                   [&](const RandomJoinFailed& f) {
                       _state = State::Connected;
                       if (_listener) _listener->OnRandomJoinFailed(RefusalName(f.code));
                   },
                   [&](const JoinFailed& f) {
                       // The held seat could not be taken. It is reported as a failed random join,
                       // and the client, Connected again, may ask for another room.
                       _state = State::Connected;
                       if (_listener) _listener->OnRandomJoinFailed(RefusalName(f.code));
                   },
                   [&](const Joined& j) {
                       _state = State::InRoom;
                       // Reaching a room ends the chain of redirects, so a later one counts from
                       // the start.
                       _redirects = 0;
                       _roomId = j.roomId;
                       _maxMembers = j.maxMembers;
                       _masterId = static_cast<int>(j.masterId);
                       _members.clear();
                       for (const Member& mem : j.members) {
                           RoomMember m = ToMember(mem);
                           // A member listed twice is kept once, the first entry winning.
                           if (std::none_of(_members.begin(), _members.end(),
                                            [&](const RoomMember& r) { return r.id == m.id; }))
                               _members.push_back(std::move(m));
                       }
                       if (_listener) _listener->OnJoinedRoom();
                   },
                   [&](const MemberJoined& j) {
                       if (_state != State::InRoom) return;
                       // The server is outside data too: a member twice, or past the room's
                       // size, is not taken.
                       const int id = static_cast<int>(j.member.id);
                       const bool known = std::any_of(_members.begin(), _members.end(),
                                                      [&](const RoomMember& r) { return r.id == id; });
                       // With _maxMembers 4 and four members, a fifth is ignored. A maximum of 0
                       // is treated as 1.
                       if (known || MemberCount() >= std::max(_maxMembers, 1)) {
                           Log::Warning("Room client: ignored a joining member the room cannot have, id " +
                                        std::to_string(id));
                           return;
                       }
                       _members.push_back(ToMember(j.member));
                       if (_listener) _listener->OnMemberJoined(_members.back());
                   },
                   [&](const MemberLeft& l) {
                       if (_state != State::InRoom) return;
                       auto it = std::find_if(_members.begin(), _members.end(), [&](const RoomMember& r) {
                           return r.id == static_cast<int>(l.id);
                       });
                       if (it == _members.end()) return;
                       // Copied because the erase destroys the entry the listener is told about.
                       RoomMember gone = *it;
                       _members.erase(it);
                       // Compared before _masterId is overwritten. The listener hears of the
                       // departure first, then of the new master.
                       bool masterChanged = _masterId != static_cast<int>(l.masterId);
                       _masterId = static_cast<int>(l.masterId);
                       if (_listener) _listener->OnMemberLeft(gone);
                       if (masterChanged && _listener) _listener->OnMasterChanged(_masterId);
                   },
                   [&](const CallDelivered& c) {
                       if (_state != State::InRoom) return;
                       if (auto it = _calls.find(c.method); it != _calls.end())
                           it->second({c.x, c.y}, static_cast<int>(c.sender));
                       else
                           Log::Warning("Room client: no handler for the call " + c.method);
                   },
                   [&](const CallRefused& r) {
                       if (_listener) _listener->OnCallRefused(r.method, RefusalName(r.code));
                   },
                   [&](const Redirect& r) { FollowRedirect(r.host, r.port, r.roomId, r.ticket); },
                   [&](const auto&) {},
               },
               *m);
}

bool RoomClient::MayRedirectTo(const std::string& host) const {
    // Compares names as text, ignoring case and without resolving them, so a name and its numeric
    // address count as different hosts. Different lengths do not match, so a shared beginning is
    // not enough. The cast matters because tolower is undefined for negative values.
    auto same = [&](const std::string& other) {
        return std::equal(host.begin(), host.end(), other.begin(), other.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    // Another port on the current host is allowed without being listed in redirectHosts.
    return same(_host) || std::any_of(redirectHosts.begin(), redirectHosts.end(), same);
}

// The room is elsewhere: move there and take the seat the directory holds. The server is outside
// data: it may name any machine, or send the client round in circles.
void RoomClient::FollowRedirect(const std::string& host, uint16_t port, uint64_t room, uint64_t ticket) {
    const std::string to = host + ":" + std::to_string(port);
    // Counts this move as well: exactly kMaxRedirects moves are followed, and the next one is
    // refused.
    const int hops = _redirects + 1;
    std::string refusal;
    if (!MayRedirectTo(host))
        refusal = "the room server at " + ServerAddress() + " sent us to " + to +
                  ", a host the settings do not allow; not followed";
    else if (hops > kMaxRedirects)
        refusal = "the room servers moved us " + std::to_string(hops) +
                  " times without a room; not following " + to;
    if (!refusal.empty()) {
        _welcomed = false;  // reported as a failed connection, not as a lost one
        return Fail(refusal);
    }
    std::string version = _version;
    _impl->Close(true);
    // Connect refuses to run in any other state. The listener is not told, since the move is part
    // of the same join.
    _state = State::Disconnected;
    if (!Connect(host, port, version)) {
        _welcomed = false;
        return Fail("cannot reach " + to);
    }
    // Set after Connect, which zeroes the count. The room and ticket wait here until the new
    // server's Welcome.
    _redirects = hops;
    _pendingRoom = room;
    _pendingTicket = ticket;
}
