#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The room protocol spoken between the game's room client and the room server. Every message
// is one reliable packet: a type byte, then fixed-width little-endian fields; texts carry a
// one-byte length. Decoding is strict: an unknown type, a short or long packet, an overlong or
// malformed text or a non-finite vector gives no message at all.
namespace RoomProtocol {

constexpr size_t kMaxPacket = 1024;  // nothing legitimate comes near this
constexpr size_t kMaxName = 32;      // member names, versions, call names, user ids (bytes)
constexpr size_t kMaxText = 200;     // refusal texts
constexpr size_t kMaxHost = 64;
constexpr int kMaxRoomMembers = 12;
constexpr float kBoardLimit = 1000.f;  // call vectors lie within this square around the origin
constexpr uint16_t kDefaultPort = 27315;

enum class Refusal : uint8_t {
    None = 0,
    VersionMismatch = 1,
    BadMessage = 2,
    RateLimited = 3,
    NotMaster = 4,
    NotInRoom = 5,
    RoomFull = 6,
    NoOpenRoom = 7,
    AlreadyInRoom = 8,
    NotWelcomed = 9,
    ServerError = 10,
    ShuttingDown = 11,
};
const char* RefusalName(Refusal r);

struct Member {
    uint32_t id = 0;
    std::string name;
    std::string userId;  // empty unless the room publishes user ids
    bool operator==(const Member&) const = default;
};

// Client to server.
struct Hello {
    std::string version, name, userId;
    bool operator==(const Hello&) const = default;
};
struct SetName {
    std::string name;
    bool operator==(const SetName&) const = default;
};
struct JoinRandom {
    bool operator==(const JoinRandom&) const = default;
};
struct CreateRoom {
    uint8_t maxMembers = kMaxRoomMembers;
    bool publishUserIds = true;
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {  // after a redirect, with the seat the directory handed out
    uint64_t roomId = 0, ticket = 0;
    bool operator==(const JoinRoom&) const = default;
};
struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};
struct Call {
    std::string method;
    float x = 0.f, y = 0.f;
    bool operator==(const Call&) const = default;
};

// Server to client.
struct Welcome {
    uint32_t memberId = 0;
    bool operator==(const Welcome&) const = default;
};
struct Refused {  // the server closes the connection after it
    Refusal code = Refusal::None;
    std::string text;
    bool operator==(const Refused&) const = default;
};
struct RandomJoinFailed {
    Refusal code = Refusal::NoOpenRoom;
    std::string text;
    bool operator==(const RandomJoinFailed&) const = default;
};
struct Joined {
    uint64_t roomId = 0;
    uint8_t maxMembers = 0;
    uint32_t masterId = 0;
    std::vector<Member> members;  // oldest first
    bool operator==(const Joined&) const = default;
};
struct MemberJoined {
    Member member;
    bool operator==(const MemberJoined&) const = default;
};
struct MemberLeft {
    uint32_t id = 0, masterId = 0;
    bool operator==(const MemberLeft&) const = default;
};
struct CallDelivered {
    uint32_t sender = 0;
    std::string method;
    float x = 0.f, y = 0.f;
    bool operator==(const CallDelivered&) const = default;
};
struct CallRefused {
    Refusal code = Refusal::NotMaster;
    std::string method;
    bool operator==(const CallRefused&) const = default;
};
struct Redirect {  // the room is on another server: connect there and send JoinRoom
    std::string host;
    uint16_t port = 0;
    uint64_t roomId = 0, ticket = 0;
    bool operator==(const Redirect&) const = default;
};
struct JoinFailed {
    Refusal code = Refusal::RoomFull;
    std::string text;
    bool operator==(const JoinFailed&) const = default;
};

using Message = std::variant<Hello, SetName, JoinRandom, CreateRoom, JoinRoom, LeaveRoom, Call, Welcome,
                             Refused, RandomJoinFailed, Joined, MemberJoined, MemberLeft, CallDelivered,
                             CallRefused, Redirect, JoinFailed>;

inline bool IsClientMessage(const Message& m) {
    return m.index() < Message(Welcome{}).index();
}

std::vector<uint8_t> Encode(const Message& m);
// Nothing when the bytes are not exactly one valid message.
std::optional<Message> Decode(std::span<const uint8_t> bytes);

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF, no control
// characters.
bool IsValidText(std::string_view s);
bool IsValidName(std::string_view s);  // 1..kMaxName bytes of valid text
bool IsOnBoard(float x, float y);

// "host:port"; the port must be 1..65535.
struct Address {
    std::string host;
    uint16_t port = 0;
    std::string ToString() const { return host + ":" + std::to_string(port); }
    bool operator==(const Address&) const = default;
};
std::optional<Address> ParseAddress(std::string_view text);

}  // namespace RoomProtocol
