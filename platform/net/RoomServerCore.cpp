/*
 * Applies the room rules to the events it is given and collects the answers. Received meters and
 * decodes a packet, Handle acts on it by message type, and replies and closes gather in _out until
 * TakeOutput hands them over. Membership is held twice, as the client's roomId and in the room's
 * member list, and JoinLocal and Leave change both together. The directory keeps the seats, and
 * JoinRandom and JoinRoom must take one before the client enters a room. There are no locks, so
 * calls must not overlap.
 */
#include "platform/net/RoomServerCore.h"

#include <algorithm>

#include "platform/log/Log.h"

using namespace RoomProtocol;

namespace {
// Merges several lambdas into one callable for std::visit. An exact message type beats the generic
// const auto& lambda, which therefore catches only the types without a handler of their own.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... F>
Overload(F...) -> Overload<F...>;
}  // namespace

RoomServerCore::RoomServerCore(Options options, std::unique_ptr<RoomDirectory> directory)
    : _options(std::move(options)), _directory(std::move(directory)), _tickets(std::random_device{}()) {
    // From here on _directory is not null, and the other methods use it unchecked.
    if (!_directory) _directory = MakeMemoryDirectory();
}

RoomServerCore::~RoomServerCore() = default;

std::string RoomServerCore::Who(uint32_t peer, const Client& c) const {
    // GCC 12 at -O3 reports a memcpy of 2^63 bytes inside "literal" + std::string&& (its bug
    // 105651, -Wrestrict); these strings are a few characters long.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    std::string who = "#" + std::to_string(peer) + " " + c.from;
    if (!c.name.empty()) who += " \"" + c.name + "\"";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return who;
}

void RoomServerCore::Queue(uint32_t peer, const Message& m) {
    _out.sends.push_back({peer, Encode(m)});
}

// Ends the connection, unlike the JoinFailed, RandomJoinFailed and CallRefused replies, which
// leave it open. The client entry stays until Disconnected, with closing set so that Received
// ignores further packets. Leaving now tells the room at once; the second Leave on disconnect
// finds no room and does nothing.
void RoomServerCore::Refuse(uint32_t peer, Client& c, Refusal code, const std::string& text) {
    Log::Warning("rooms: refused " + Who(peer, c) + ": " + RefusalName(code) +
                 (text.empty() ? "" : " (" + text + ")"));
    Queue(peer, Refused{code, text});
    _out.closes.push_back(peer);
    c.closing = true;
    Leave(peer, c);
}

void RoomServerCore::Connected(uint32_t peer, const std::string& from, double now) {
    Client c;
    c.from = from;
    // The bucket starts full, so a new client may send its whole burst at once.
    c.tokens = _options.messageBurst;
    c.last = now;
    _clients[peer] = c;
    Log::Info("rooms: connect #" + std::to_string(peer) + " " + from);
}

void RoomServerCore::Disconnected(uint32_t peer) {
    auto it = _clients.find(peer);
    if (it == _clients.end()) return;
    // Leave needs the client's member id for the MemberLeft messages, so the entry is erased last.
    Leave(peer, it->second);
    Log::Info("rooms: disconnect " + Who(peer, it->second));
    _clients.erase(it);
}

void RoomServerCore::Received(uint32_t peer, std::span<const uint8_t> bytes, double now) {
    auto it = _clients.find(peer);
    if (it == _clients.end() || it->second.closing) return;
    Client& c = it->second;
    // A token bucket: time refills it up to the burst size and each message costs one token. With
    // the default 40 per second and burst of 80, an empty bucket holds 20 after half a second and
    // is full after two.
    c.tokens = std::min(_options.messageBurst, c.tokens + (now - c.last) * _options.messagesPerSecond);
    c.last = now;
    if (c.tokens < 1.0) return Refuse(peer, c, Refusal::RateLimited, "");
    c.tokens -= 1.0;

    std::optional<Message> m = Decode(bytes);
    // Only client messages are accepted from a client.
    if (!m || !IsClientMessage(*m))
        return Refuse(peer, c, Refusal::BadMessage, std::to_string(bytes.size()) + " bytes");
    Handle(peer, c, *m);
}

void RoomServerCore::Handle(uint32_t peer, Client& c, const Message& message) {
    if (!c.welcomed && !std::holds_alternative<Hello>(message))
        return Refuse(peer, c, Refusal::NotWelcomed, "");
    std::visit(
        Overload{
            [&](const Hello& m) {
                // Accepting another hello would give the client a new member id while its room
                // still knows the old one.
                if (c.welcomed) return Refuse(peer, c, Refusal::BadMessage, "second hello");
                if (m.version != _options.gameVersion)
                    return Refuse(peer, c, Refusal::VersionMismatch,
                                  "this server runs " + _options.gameVersion + ", the game is " + m.version);
                c.welcomed = true;
                c.name = m.name;
                c.userId = m.userId;
                c.memberId = _nextMemberId++;
                Log::Info("rooms: hello " + Who(peer, c) + " version " + m.version);
                Queue(peer, Welcome{c.memberId});
            },
            [&](const SetName& m) { c.name = m.name; },
            [&](const JoinRandom&) {
                if (c.roomId) return Refuse(peer, c, Refusal::AlreadyInRoom, "");
                // The ticket ties the claimed seat to this client. It is spent by TakeSeat below,
                // or travels in Redirect so the client can present it in JoinRoom on the other
                // server.
                uint64_t ticket = _tickets();
                std::optional<RoomDirectory::Seat> seat = _directory->ClaimSeat(ticket);
                if (!seat) {
                    Log::Info("rooms: no open room for " + Who(peer, c));
                    return Queue(peer, RandomJoinFailed{Refusal::NoOpenRoom, "no open room"});
                }
                if (seat->server != _options.advertise || !_rooms.count(seat->roomId)) {
                    std::optional<Address> to = ParseAddress(seat->server);
                    // A seat listed at our own address for a room we do not have cannot be
                    // redirected, since the client would only come back here.
                    if (!to || seat->server == _options.advertise) {
                        Log::Error("rooms: the directory lists room " + std::to_string(seat->roomId) +
                                   " at " + seat->server + ", which is not usable");
                        return Queue(peer,
                                     RandomJoinFailed{Refusal::ServerError, "room directory out of date"});
                    }
                    Log::Info("rooms: redirect " + Who(peer, c) + " to room " + std::to_string(seat->roomId) +
                              " at " + seat->server);
                    return Queue(peer, Redirect{to->host, to->port, seat->roomId, ticket});
                }
                if (!_directory->TakeSeat(seat->roomId, ticket))
                    return Queue(peer, RandomJoinFailed{Refusal::RoomFull, "the seat lapsed"});
                JoinLocal(peer, c, seat->roomId);
            },
            [&](const CreateRoom& m) {
                if (c.roomId) return Refuse(peer, c, Refusal::AlreadyInRoom, "");
                std::optional<uint64_t> id = _directory->CreateRoom(_options.advertise, m.maxMembers);
                if (!id) return Queue(peer, JoinFailed{Refusal::ServerError, "room directory unavailable"});
                // The room must be filled in before JoinLocal, which reads its limits and its user
                // id setting.
                Room& r = _rooms[*id];
                r.maxMembers = m.maxMembers;
                r.publishUserIds = m.publishUserIds;
                Log::Info("rooms: create room " + std::to_string(*id) + " for " +
                          std::to_string(m.maxMembers));
                JoinLocal(peer, c, *id);
            },
            [&](const JoinRoom& m) {
                if (c.roomId) return Refuse(peer, c, Refusal::AlreadyInRoom, "");
                // The room is looked up first, so a ticket is not spent on a room this server does
                // not hold.
                if (!_rooms.count(m.roomId) || !_directory->TakeSeat(m.roomId, m.ticket)) {
                    Log::Warning("rooms: refused " + Who(peer, c) + ": no seat in room " +
                                 std::to_string(m.roomId));
                    return Queue(peer, JoinFailed{Refusal::RoomFull, "no seat held in that room"});
                }
                JoinLocal(peer, c, m.roomId);
            },
            [&](const LeaveRoom&) { Leave(peer, c); },
            [&](const Call& m) {
                // A client outside any room has roomId 0, which stands for no room, so the lookup
                // fails and the call is refused.
                auto room = _rooms.find(c.roomId);
                if (room == _rooms.end()) return Queue(peer, CallRefused{Refusal::NotInRoom, m.method});
                bool masterOnly = std::find(_options.masterOnlyCalls.begin(), _options.masterOnlyCalls.end(),
                                            m.method) != _options.masterOnlyCalls.end();
                // front() is valid because a room is joined as soon as it is created and erased
                // when its last member leaves.
                if (masterOnly && room->second.members.front() != peer) {
                    Log::Warning("rooms: refused " + Who(peer, c) + ": " + m.method + " is for the master");
                    return Queue(peer, CallRefused{Refusal::NotMaster, m.method});
                }
                // The sender gets its own call back too, so all members see the room's calls in
                // the same order.
                for (uint32_t to : room->second.members)
                    Queue(to, CallDelivered{c.memberId, m.method, m.x, m.y});
            },
            [&](const auto&) { Refuse(peer, c, Refusal::BadMessage, "server message"); },
        },
        message);
}

Member RoomServerCore::MemberOf(const Client& c, const Room& r) const {
    // The user id is left blank unless the room was created to publish it.
    return Member{c.memberId, c.name, r.publishUserIds ? c.userId : std::string()};
}

void RoomServerCore::JoinLocal(uint32_t peer, Client& c, uint64_t roomId) {
    Room& r = _rooms[roomId];
    Member me = MemberOf(c, r);
    // The others are told before the newcomer is added, so it gets no MemberJoined about itself;
    // its Joined message is built afterwards and does list it. If peer 9 joins peers 3 and 5,
    // those two get MemberJoined, and 9 gets a list of three with 3's member id as master.
    for (uint32_t other : r.members) Queue(other, MemberJoined{me});
    r.members.push_back(peer);
    c.roomId = roomId;
    Joined j;
    j.roomId = roomId;
    j.maxMembers = static_cast<uint8_t>(r.maxMembers);
    j.masterId = _clients[r.members.front()].memberId;
    for (uint32_t p : r.members) j.members.push_back(MemberOf(_clients[p], r));
    Queue(peer, j);
    Log::Info("rooms: join " + Who(peer, c) + " room " + std::to_string(roomId) + " (" +
              std::to_string(r.members.size()) + "/" + std::to_string(r.maxMembers) + ")");
}

void RoomServerCore::Leave(uint32_t peer, Client& c) {
    auto it = _rooms.find(c.roomId);
    // Cleared even if the room is already gone, so Leave can be called at any time, repeatedly.
    c.roomId = 0;
    if (it == _rooms.end()) return;
    Room& r = it->second;
    std::erase(r.members, peer);
    Log::Info("rooms: leave " + Who(peer, c) + " room " + std::to_string(it->first) + " (" +
              std::to_string(r.members.size()) + "/" + std::to_string(r.maxMembers) + ")");
    // The last member takes the room with it: removing it from the directory replaces releasing a
    // seat, and front() below needs a member left.
    if (r.members.empty()) {
        _directory->RemoveRoom(it->first);
        _rooms.erase(it);
        return;
    }
    _directory->ReleaseSeat(it->first);
    // Read after the removal, so the next oldest takes over when the master leaves: from peers 3,
    // 5, 9 without 3, the master is 5. The leaver itself gets no message.
    uint32_t master = _clients[r.members.front()].memberId;
    for (uint32_t other : r.members) Queue(other, MemberLeft{c.memberId, master});
}

void RoomServerCore::Tick(double now) {
    // The network loop calls this many times a second. _lastBeat starts far in the past, so the
    // first call beats at once.
    if (now - _lastBeat < 1.0) return;
    _lastBeat = now;
    std::vector<uint64_t> rooms;
    for (auto& [id, r] : _rooms) rooms.push_back(id);
    _directory->Heartbeat(rooms);
}

void RoomServerCore::Shutdown() {
    for (auto& [peer, c] : _clients) {
        // A refused client already has its message and close queued.
        if (c.closing) continue;
        Queue(peer, Refused{Refusal::ShuttingDown, "the room server is shutting down"});
        _out.closes.push_back(peer);
        c.closing = true;
    }
    // The clients keep their old roomId, which is harmless: Leave finds no such room when they
    // disconnect. Going through Refuse instead would queue a MemberLeft to the remaining members
    // for each goodbye.
    for (auto& [id, r] : _rooms) _directory->RemoveRoom(id);
    _rooms.clear();
}

RoomServerCore::Output RoomServerCore::TakeOutput() {
    Output out = std::move(_out);
    // A moved-from vector has no guaranteed content, so the queue is reset explicitly to keep
    // messages from going out twice.
    _out = {};
    return out;
}
