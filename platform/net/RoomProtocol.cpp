/*
 * Turns room messages into packets and packets back into messages, and holds the checks on text,
 * vectors and addresses that go with them. Encode writes a type byte and lets the Put overload for
 * that message append its fields to a Writer. Decode hands the type byte to Read, which pulls the
 * same fields in the same order from a Reader. A bad field does not stop Read; it clears the
 * Reader's ok flag, and Decode drops the message at the end. Put and Read must therefore change
 * together, and a result from Read means nothing until ok and AtEnd have been checked.
 */
#include "platform/net/RoomProtocol.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace RoomProtocol {
namespace {

// Type bytes. Client messages sit below 64, server messages from 64 up; the numbers are part
// of the wire format and never change meaning.
template <class T>
constexpr uint8_t TypeOf();
// Encode and Read both take their numbers from these specializations, so the two directions cannot
// drift apart. Read uses them as case labels, which means two messages sharing a number do not
// compile.
template <>
constexpr uint8_t TypeOf<Hello>() {
    return 1;
}
template <>
constexpr uint8_t TypeOf<SetName>() {
    return 2;
}
template <>
constexpr uint8_t TypeOf<JoinRandom>() {
    return 3;
}
template <>
constexpr uint8_t TypeOf<CreateRoom>() {
    return 4;
}
template <>
constexpr uint8_t TypeOf<JoinRoom>() {
    return 5;
}
template <>
constexpr uint8_t TypeOf<LeaveRoom>() {
    return 6;
}
template <>
constexpr uint8_t TypeOf<Call>() {
    return 7;
}
// IsClientMessage does not look at these numbers; it goes by the order of the variant, where
// Welcome is the first server message.
template <>
constexpr uint8_t TypeOf<Welcome>() {
    return 64;
}
template <>
constexpr uint8_t TypeOf<Refused>() {
    return 65;
}
template <>
constexpr uint8_t TypeOf<RandomJoinFailed>() {
    return 66;
}
template <>
constexpr uint8_t TypeOf<Joined>() {
    return 67;
}
template <>
constexpr uint8_t TypeOf<MemberJoined>() {
    return 68;
}
template <>
constexpr uint8_t TypeOf<MemberLeft>() {
    return 69;
}
template <>
constexpr uint8_t TypeOf<CallDelivered>() {
    return 70;
}
template <>
constexpr uint8_t TypeOf<CallRefused>() {
    return 71;
}
template <>
constexpr uint8_t TypeOf<Redirect>() {
    return 72;
}
template <>
constexpr uint8_t TypeOf<JoinFailed>() {
    return 73;
}

// Builds one packet by appending to `out`; nothing written is revisited, so the order of calls is
// the wire layout.
class Writer {
public:
    std::vector<uint8_t> out;
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) { Le(v); }
    void U32(uint32_t v) { Le(v); }
    void U64(uint64_t v) { Le(v); }
    // Sends the exact bit pattern: 1.0f is 0x3f800000 and goes out as 00 00 80 3f.
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Str(std::string_view s) {
        // Encoding never produces what decoding refuses: overlong texts are cut.
        size_t n = std::min<size_t>(s.size(), 255);
        // The length has to fit this single byte, hence the cap of 255 above.
        U8(static_cast<uint8_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void Mem(const Member& m) {
        U32(m.id);
        Str(m.name);
        Str(m.userId);
    }

private:
    template <class T>
    void Le(T v) {
        // Lowest byte first whatever the machine's own byte order: a U16 of 27315 (0x6ab3) becomes
        // b3 6a.
        for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Walks one packet's fields without owning the bytes, so the buffer must outlive it. Failure is
// sticky: once `ok` is false each later read returns zero or an empty text and moves nothing, so
// callers may read a whole message and test `ok` once.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : _b(b) {}
    bool ok = true;
    bool AtEnd() const { return _i == _b.size(); }
    uint8_t U8() { return static_cast<uint8_t>(Le<uint8_t>()); }
    uint16_t U16() { return Le<uint16_t>(); }
    uint32_t U32() { return Le<uint32_t>(); }
    uint64_t U64() { return Le<uint64_t>(); }
    float F32() {
        float f = std::bit_cast<float>(U32());
        // NaN and infinity are refused here, before a vector's range is looked at.
        if (!std::isfinite(f)) ok = false;
        return f;
    }
    // A text of at most `max` bytes that must be valid; `allowEmpty` for optional fields.
    std::string Str(size_t max, bool allowEmpty) {
        size_t n = U8();
        // `ok` comes first because a missing length byte reads as 0, which would otherwise pass as
        // an empty optional text. The length is compared with the bytes left before any are
        // copied.
        if (!ok || n > max || _b.size() - _i < n || (n == 0 && !allowEmpty)) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(_b.data() + _i), n);
        _i += n;
        if (!IsValidText(s)) ok = false;
        return s;
    }
    // Field order mirrors Writer::Mem. The name is required, while an empty user id is normal.
    Member Mem() {
        Member m;
        m.id = U32();
        m.name = Str(kMaxName, false);
        m.userId = Str(kMaxName, true);
        return m;
    }

private:
    template <class T>
    T Le() {
        // `_i` never passes the end of `_b`, so the subtraction cannot wrap around.
        if (!ok || _b.size() - _i < sizeof(T)) {
            ok = false;
            return 0;
        }
        T v = 0;
        for (size_t k = 0; k < sizeof(T); ++k)
            v = static_cast<T>(v | (static_cast<T>(_b[_i + k]) << (8 * k)));
        _i += sizeof(T);
        return v;
    }
    std::span<const uint8_t> _b;
    size_t _i = 0;
};

// Relies on the codes running from 0 without gaps and on ShuttingDown being the last. A code added
// after it is refused until this bound moves.
bool ValidRefusal(uint8_t code) {
    return code <= static_cast<uint8_t>(Refusal::ShuttingDown);
}

void Put(Writer& w, const Hello& m) {
    w.Str(m.version);
    w.Str(m.name);
    w.Str(m.userId);
}
void Put(Writer& w, const SetName& m) {
    w.Str(m.name);
}
void Put(Writer&, const JoinRandom&) {}
void Put(Writer& w, const CreateRoom& m) {
    w.U8(m.maxMembers);
    w.U8(m.publishUserIds ? 1 : 0);
}
void Put(Writer& w, const JoinRoom& m) {
    w.U64(m.roomId);
    w.U64(m.ticket);
}
void Put(Writer&, const LeaveRoom&) {}
void Put(Writer& w, const Call& m) {
    w.Str(m.method);
    w.F32(m.x);
    w.F32(m.y);
}
// Refusals of every kind: a code and a text.
template <class T>
requires requires(T t) {
    t.text;
}
// Chosen for message types with a `text` member: Refused, RandomJoinFailed and JoinFailed.
// CallRefused carries a method name instead and has its own overload.
void Put(Writer& w, const T& m) {
    w.U8(static_cast<uint8_t>(m.code));
    w.Str(m.text);
}
void Put(Writer& w, const Welcome& m) {
    w.U32(m.memberId);
}
void Put(Writer& w, const Joined& m) {
    w.U64(m.roomId);
    w.U8(m.maxMembers);
    w.U32(m.masterId);
    // The count goes ahead of the members, since Read needs it to know how many to take.
    w.U8(static_cast<uint8_t>(m.members.size()));
    for (const Member& mem : m.members) w.Mem(mem);
}
void Put(Writer& w, const MemberJoined& m) {
    w.Mem(m.member);
}
void Put(Writer& w, const MemberLeft& m) {
    w.U32(m.id);
    w.U32(m.masterId);
}
void Put(Writer& w, const CallDelivered& m) {
    w.U32(m.sender);
    w.Str(m.method);
    w.F32(m.x);
    w.F32(m.y);
}
void Put(Writer& w, const CallRefused& m) {
    w.U8(static_cast<uint8_t>(m.code));
    w.Str(m.method);
}
void Put(Writer& w, const Redirect& m) {
    w.Str(m.host);
    w.U16(m.port);
    w.U64(m.roomId);
    w.U64(m.ticket);
}

std::optional<Message> Read(uint8_t type, Reader& r) {
    switch (type) {
        case TypeOf<Hello>(): {
            Hello m;
            m.version = r.Str(kMaxName, false);
            m.name = r.Str(kMaxName, false);
            m.userId = r.Str(kMaxName, true);
            return m;
        }
        case TypeOf<SetName>():
            return SetName{r.Str(kMaxName, false)};
        case TypeOf<JoinRandom>():
            return JoinRandom{};
        case TypeOf<CreateRoom>(): {
            CreateRoom m;
            m.maxMembers = r.U8();
            uint8_t publish = r.U8();
            // The flag must be exactly 0 or 1; a 2 is refused instead of counting as true.
            if (m.maxMembers < 1 || m.maxMembers > kMaxRoomMembers || publish > 1) r.ok = false;
            m.publishUserIds = publish == 1;
            return m;
        }
        case TypeOf<JoinRoom>(): {
            JoinRoom m;
            m.roomId = r.U64();
            m.ticket = r.U64();
            return m;
        }
        case TypeOf<LeaveRoom>():
            return LeaveRoom{};
        case TypeOf<Call>(): {
            Call m;
            m.method = r.Str(kMaxName, false);
            m.x = r.F32();
            m.y = r.F32();
            // Finite values can still lie outside the board, so the range is checked once both are
            // read.
            if (!IsOnBoard(m.x, m.y)) r.ok = false;
            return m;
        }
        case TypeOf<Welcome>():
            return Welcome{r.U32()};
        // These three share one layout, so they are read together and told apart by type only at
        // the end.
        case TypeOf<Refused>():
        case TypeOf<RandomJoinFailed>():
        case TypeOf<JoinFailed>(): {
            uint8_t code = r.U8();
            if (!ValidRefusal(code)) r.ok = false;
            std::string text = r.Str(kMaxText, true);
            auto c = static_cast<Refusal>(code);
            if (type == TypeOf<Refused>()) return Refused{c, text};
            if (type == TypeOf<JoinFailed>()) return JoinFailed{c, text};
            return RandomJoinFailed{c, text};
        }
        case TypeOf<Joined>(): {
            Joined m;
            m.roomId = r.U64();
            m.maxMembers = r.U8();
            m.masterId = r.U32();
            uint8_t n = r.U8();
            if (n > kMaxRoomMembers || m.maxMembers > kMaxRoomMembers) r.ok = false;
            // Stops at the first bad member, and does not start when the count was over the limit.
            for (uint8_t i = 0; i < n && r.ok; ++i) m.members.push_back(r.Mem());
            return m;
        }
        case TypeOf<MemberJoined>():
            return MemberJoined{r.Mem()};
        case TypeOf<MemberLeft>(): {
            MemberLeft m;
            m.id = r.U32();
            m.masterId = r.U32();
            return m;
        }
        case TypeOf<CallDelivered>(): {
            CallDelivered m;
            m.sender = r.U32();
            m.method = r.Str(kMaxName, false);
            m.x = r.F32();
            m.y = r.F32();
            if (!IsOnBoard(m.x, m.y)) r.ok = false;
            return m;
        }
        case TypeOf<CallRefused>(): {
            uint8_t code = r.U8();
            if (!ValidRefusal(code)) r.ok = false;
            return CallRefused{static_cast<Refusal>(code), r.Str(kMaxName, false)};
        }
        case TypeOf<Redirect>(): {
            Redirect m;
            m.host = r.Str(kMaxHost, false);
            m.port = r.U16();
            m.roomId = r.U64();
            m.ticket = r.U64();
            if (m.port == 0) r.ok = false;
            return m;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

const char* RefusalName(Refusal r) {
    switch (r) {
        case Refusal::None:
            return "none";
        case Refusal::VersionMismatch:
            return "version mismatch";
        case Refusal::BadMessage:
            return "bad message";
        case Refusal::RateLimited:
            return "too many messages";
        case Refusal::NotMaster:
            return "not the master";
        case Refusal::NotInRoom:
            return "not in a room";
        case Refusal::RoomFull:
            return "room full";
        case Refusal::NoOpenRoom:
            return "no open room";
        case Refusal::AlreadyInRoom:
            return "already in a room";
        case Refusal::NotWelcomed:
            return "no hello yet";
        case Refusal::ServerError:
            return "server error";
        case Refusal::ShuttingDown:
            return "server shutting down";
    }
    // Reached only by a value that is no enumerator. With no default case above, compilers can
    // warn when a new code lacks a name.
    return "unknown";
}

// Welcome with member id 5 becomes 64 5 0 0 0, and JoinRandom is the single byte 3.
std::vector<uint8_t> Encode(const Message& m) {
    Writer w;
    std::visit(
        [&](const auto& msg) {
            w.U8(TypeOf<std::decay_t<decltype(msg)>>());
            Put(w, msg);
        },
        m);
    // `out` is a member, so without the move it would be copied.
    return std::move(w.out);
}

std::optional<Message> Decode(std::span<const uint8_t> bytes) {
    // The empty check must come first, because both the type byte and subspan(1) need at least one
    // byte.
    if (bytes.empty() || bytes.size() > kMaxPacket) return std::nullopt;
    Reader r(bytes.subspan(1));
    std::optional<Message> m = Read(bytes[0], r);
    // AtEnd refuses trailing bytes: a Welcome has 4 bytes after its type, so 3 clear ok and 5
    // leave one unread.
    if (!m || !r.ok || !r.AtEnd()) return std::nullopt;
    return m;
}

// Decodes one code point per pass and checks its value. For c3 a9 the lead gives 3, and 3 << 6 |
// 0x29 is 0xe9. An empty text is valid, so callers that need content check for it themselves.
bool IsValidText(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        size_t n;
        char32_t cp;
        if ((c & 0xe0) == 0xc0) {
            n = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            n = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            n = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (s.size() - i < n) return false;
        for (size_t k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Smallest code point that needs n bytes, indexed by n. The pair c0 af decodes to 0x2f,
        // below 0x80, and is refused as overlong.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        if (cp >= 0x80 && cp < 0xa0) return false;  // C1 controls
        i += n;
    }
    return true;
}

// The same limits Reader::Str applies to a required name; the length counts bytes, not characters.
bool IsValidName(std::string_view s) {
    return !s.empty() && s.size() <= kMaxName && IsValidText(s);
}

// The edges belong to the board: 1000 passes, 1000.5 does not.
bool IsOnBoard(float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kBoardLimit && std::fabs(y) <= kBoardLimit;
}

std::optional<Address> ParseAddress(std::string_view text) {
    // Splits at the last colon, so a host may contain colons itself: "::1:80" gives "::1" and 80.
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port must be digits: "80x" stops early and "+80" does not parse. 0 and 65536 parse
    // but are out of range.
    if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
        return std::nullopt;
    // IsValidText already refuses tabs and line breaks but lets spaces through, so those are
    // looked for separately.
    if (host.size() > kMaxHost || !IsValidText(host) || host.find(' ') != std::string_view::npos)
        return std::nullopt;
    return Address{std::string(host), static_cast<uint16_t>(value)};
}

}  // namespace RoomProtocol
