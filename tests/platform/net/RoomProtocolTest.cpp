/*
 * Checks the room protocol's encoder and decoder against each other and against hand-made bytes.
 * Sample messages must come back equal, and a packet that is cut short, too long or holds a
 * forbidden value must decode to nothing. The fuzz test joins both ideas by asking that whatever
 * is accepted encodes back to the same bytes. Names and addresses are checked directly through
 * their own functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/net/RoomProtocol.h"

using namespace RoomProtocol;

namespace {
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    return std::vector<uint8_t>(v.begin(), v.end());
}
}  // namespace

TEST(RoomProtocol, EveryMessageSurvivesTheWire) {
    // The values are picked to show losses: 1 << 40 has only zeros in its low 32 bits, so an id
    // cut to 32 bits would come back as 0. The non-ASCII name has more bytes than characters, and
    // CreateRoom appears with both values of its flag.
    std::vector<Message> all = {
        Hello{"1.3.1", "Zoé 玩家", "a1b2"},
        SetName{"Nova"},
        JoinRandom{},
        CreateRoom{12, true},
        CreateRoom{1, false},
        JoinRoom{1ull << 40, 0xdeadbeefcafef00dull},
        LeaveRoom{},
        Call{"CreateZone", -37.5f, 99.25f},
        Welcome{7},
        Refused{Refusal::VersionMismatch, "this server runs 1.3.1"},
        RandomJoinFailed{Refusal::NoOpenRoom, ""},
        Joined{9, 12, 3, {{3, "Ann", "u3"}, {5, "Bo", ""}}},
        MemberJoined{{11, "Cy", "u11"}},
        MemberLeft{3, 5},
        CallDelivered{3, "CreateZone", 1.f, -2.f},
        CallRefused{Refusal::NotMaster, "CreateZone"},
        Redirect{"10.0.0.2", 27316, 4, 99},
        JoinFailed{Refusal::RoomFull, "full"},
    };
    for (const Message& m : all) {
        std::optional<Message> back = Decode(Encode(m));
        ASSERT_TRUE(back) << "message type index " << m.index();
        EXPECT_EQ(*back, m) << "message type index " << m.index();
    }
}

TEST(RoomProtocol, RefusesWhatIsNotExactlyOneValidMessage) {
    std::vector<uint8_t> call = Encode(Call{"CreateZone", 1.f, 2.f});
    // One byte less and one byte more than the same valid call: the decoder has to use up the
    // packet exactly.
    std::vector<uint8_t> truncated(call.begin(), call.end() - 1);
    std::vector<uint8_t> trailing = call;
    trailing.push_back(0);
    auto withVector = [](float x, float y) { return Encode(Call{"CreateZone", x, y}); };
    std::string longName(33, 'a');
    std::vector<uint8_t> longNameHello = Encode(Hello{"1.3.1", "ok", ""});
    // Rebuild a hello whose name is 33 bytes (the encoder would not write one).
    std::string overlongText = std::string("\x01\x05") + "1.3.1" + "\x21" + longName + std::string(1, '\0');
    // The pieces are joined at run time because "\x05" directly followed by "1" in one literal
    // would read as the single escape \x51. The final zero byte is added as a counted string,
    // since a plain literal would end at it.
    std::vector<uint8_t> overlong(overlongText.begin(), overlongText.end());

    // The UTF-8 rows each break a different rule: 0xc3 needs a continuation byte and 0x28 is not
    // one, 0xc0 0xaf is a two-byte form of "/", and 0xed 0xa0 0x80 encodes the surrogate U+D800.
    // In the row with a text length past the end, 9 bytes are promised and one follows.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown type", Bytes({200})},
        {"truncated", truncated},
        {"trailing byte", trailing},
        {"oversized", std::vector<uint8_t>(kMaxPacket + 1, 3)},
        {"NaN", withVector(std::numeric_limits<float>::quiet_NaN(), 0.f)},
        {"infinity", withVector(0.f, std::numeric_limits<float>::infinity())},
        {"off the board", withVector(kBoardLimit * 2, 0.f)},
        {"name of 33 bytes", overlong},
        {"empty name", Bytes({2, 0})},
        {"bad UTF-8", Bytes({2, 2, 0xc3, 0x28})},
        {"overlong UTF-8", Bytes({2, 2, 0xc0, 0xaf})},
        {"surrogate", Bytes({2, 3, 0xed, 0xa0, 0x80})},
        {"control character", Bytes({2, 1, 0x07})},
        {"room of 13", Bytes({4, 13, 1})},
        {"room of 0", Bytes({4, 0, 1})},
        {"flag not 0 or 1", Bytes({4, 12, 2})},
        {"text length past the end", Bytes({2, 9, 'a'})},
        {"unknown refusal", Bytes({65, 99, 0})},
        {"too many members", Bytes({67, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 13})},
    };
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes)) << c.what;
    // The control case: an ordinary hello is accepted, so the overlong one is not refused merely
    // for being a hello.
    EXPECT_TRUE(Decode(longNameHello));
}

TEST(RoomProtocol, NamesAndAddresses) {
    EXPECT_TRUE(IsValidName("Player"));
    EXPECT_TRUE(IsValidName(std::string(32, 'x')));
    EXPECT_FALSE(IsValidName(std::string(33, 'x')));
    // The limit of 32 counts bytes, not characters: these take three bytes each, so ten fit and
    // eleven do not.
    EXPECT_TRUE(IsValidName("玩家玩家玩家玩家玩家"));     // 30 bytes
    EXPECT_FALSE(IsValidName("玩家玩家玩家玩家玩家玩"));  // 33 bytes
    EXPECT_EQ(ParseAddress("127.0.0.1:27315"), (Address{"127.0.0.1", 27315}));
    EXPECT_EQ(ParseAddress("rooms.local:1"), (Address{"rooms.local", 1}));
    // Ports run from 1 to 65535, so 0 and 65536 fail on either side, and "12x" must not be read as
    // 12.
    for (const char* bad : {"127.0.0.1", ":80", "host:", "host:0", "host:65536", "host:12x", "a b:80"})
        EXPECT_FALSE(ParseAddress(bad)) << bad;
}

// Random and mutated packets: decoding never crashes, and whatever it accepts re-encodes to the
// very same bytes, so nothing half-read gets through.
TEST(RoomProtocol, FuzzedPacketsDecodeToNothingOrToThemselves) {
    // The fixed seed gives the same packets on every run, so the index printed on a failure leads
    // back to the same packet.
    std::mt19937 rng(16);
    std::vector<std::vector<uint8_t>> seeds = {
        Encode(Hello{"1.3.1", "Ann", "u1"}), Encode(Call{"CreateZone", 3.f, 4.f}),
        Encode(Joined{1, 12, 1, {{1, "Ann", "u1"}}}), Encode(Redirect{"127.0.0.1", 9, 1, 2}),
        Encode(CreateRoom{12, true})};
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        std::vector<uint8_t> b;
        if (i % 2) {
            b.resize(rng() % 48);
            for (auto& x : b) x = static_cast<uint8_t>(rng());
            // Odd rounds are random bytes, 0 to 47 of them. Keeping the first below 80 instead of
            // 256 makes known message types come up more often, so more packets get past the type
            // check.
            if (!b.empty()) b[0] = static_cast<uint8_t>(rng() % 80);
        } else {
            b = seeds[rng() % seeds.size()];
            int flips = 1 + static_cast<int>(rng() % 3);
            for (int f = 0; f < flips; ++f) {
                switch (rng() % 3) {
                    case 0:
                        b[rng() % b.size()] = static_cast<uint8_t>(rng());
                        break;
                    case 1:
                        // The new size can be anything from 0 to the current one, so this may
                        // empty the packet.
                        b.resize(rng() % (b.size() + 1));
                        break;
                    default:
                        b.push_back(static_cast<uint8_t>(rng()));
                        break;
                }
                // Another round on an empty packet could compute rng() % 0 in the first case.
                if (b.empty()) break;
            }
        }
        std::optional<Message> m = Decode(b);
        if (!m) continue;
        ++accepted;
        // Comparing bytes, not messages, also catches input that the decoder silently corrected or
        // skipped over.
        ASSERT_EQ(Encode(*m), b) << "packet " << i;
    }
    // Without this, a decoder that refused everything would pass the loop unnoticed.
    EXPECT_GT(accepted, 0);
}
