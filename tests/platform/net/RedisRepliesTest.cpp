// The directory's answers come from a Redis other servers and tools share: shapes and numbers a
// room cannot have are not taken.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/net/RedisReplies.h"

namespace {

struct Free {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, Free>;

// One reply, read from the bytes Redis would send, as the directory reads them.
Reply Read(const std::string& resp) {
    // The reply passes to the caller once redisReaderGetReply hands it out, so the reader can be
    // freed first. If the bytes stop short, hiredis still returns REDIS_OK but leaves r null,
    // which is why callers check the Reply.
    redisReader* reader = redisReaderCreate();
    RedisReplies::BoundReader(reader);
    redisReaderFeed(reader, resp.data(), resp.size());
    void* r = nullptr;
    EXPECT_EQ(redisReaderGetReply(reader, &r), REDIS_OK) << resp;
    redisReaderFree(reader);
    return Reply(static_cast<redisReply*>(r));
}

std::string Entry(const std::string& members, const std::string& max) {
    return "*3\r\n$14\r\n10.0.0.7:27315\r\n" + members + max;
}

TEST(RedisReplies, ARoomEntryIsTakenOnlyWithCountsARoomCanHave) {
    // The refused numbers are ones a careless conversion would let through: 4294967297 is 2^32 + 1
    // and becomes 1 when cut to 32 bits. Missing and negative counts are accepted as 0, while a
    // limit of 13 refuses the whole entry.
    const struct {
        const char* what;
        std::string resp;
        bool taken;
        int members, max;
    } cases[] = {
        {"as the scripts write it", Entry("$1\r\n4\r\n", "$2\r\n12\r\n"), true, 4, 12},
        {"counts not written yet", Entry("$-1\r\n", "$-1\r\n"), true, 0, 0},
        {"a limit past the room size", Entry("$1\r\n1\r\n", "$2\r\n13\r\n"), false, 0, 0},
        {"members past 32 bits", Entry("$10\r\n4294967297\r\n", "$2\r\n12\r\n"), false, 0, 0},
        {"a 64-bit limit", Entry("$1\r\n1\r\n", ":9223372036854775807\r\n"), false, 0, 0},
        {"a negative count reads as none", Entry(":-3\r\n", "$2\r\n12\r\n"), true, 0, 12},
        {"no server", "*3\r\n$-1\r\n$1\r\n1\r\n$1\r\n2\r\n", false, 0, 0},
        {"not an entry", ":5\r\n", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reply r = Read(c.resp);
        ASSERT_TRUE(r);
        LogCapture log;
        // The id 9 comes from the caller; the reply carries only the server and the two counts.
        auto l = RedisReplies::Listing(9, r.get());
        ASSERT_EQ(l.has_value(), c.taken);
        if (!l) continue;
        EXPECT_EQ(l->roomId, 9u);
        EXPECT_EQ(l->server, "10.0.0.7:27315");
        EXPECT_EQ(l->members, c.members);
        EXPECT_EQ(l->maxMembers, c.max);
    }
    LogCapture log;
    EXPECT_FALSE(RedisReplies::Listing(9, Read(Entry("$1\r\n1\r\n", "$3\r\n200\r\n")).get()));
    EXPECT_EQ(log.CountContaining("room 9 is out of range (members 1, max 200)"), 1);
}

TEST(RedisReplies, IdsAndSeatsArePositiveNumbers) {
    EXPECT_EQ(RedisReplies::RoomId(Read(":42\r\n").get()), 42u);
    EXPECT_FALSE(RedisReplies::RoomId(Read(":-1\r\n").get()));  // once read as 2^64 - 1
    EXPECT_FALSE(RedisReplies::RoomId(Read(":0\r\n").get()));
    // The whole text must be a number: a parser that stopped at the first non-digit would take
    // "1e3" as room 1.
    EXPECT_FALSE(RedisReplies::RoomId(Read("$3\r\n1e3\r\n").get()));
    EXPECT_FALSE(RedisReplies::RoomId(Read("$0\r\n\r\n").get()));

    auto seat = RedisReplies::Seat(Read("*2\r\n:3\r\n$15\r\n127.0.0.1:27315\r\n").get());
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->roomId, 3u);
    EXPECT_EQ(seat->server, "127.0.0.1:27315");
    // Each refused seat breaks one thing: a negative id, a server sent as an integer, a missing
    // second element, and a null array.
    EXPECT_FALSE(RedisReplies::Seat(Read("*2\r\n:-3\r\n$15\r\n127.0.0.1:27315\r\n").get()));
    EXPECT_FALSE(RedisReplies::Seat(Read("*2\r\n:3\r\n:4\r\n").get()));
    EXPECT_FALSE(RedisReplies::Seat(Read("*1\r\n:3\r\n").get()));
    EXPECT_FALSE(RedisReplies::Seat(Read("*-1\r\n").get()));

    // One bad element does not spoil the list: "-1" and "x" are dropped, while 2 sent as text and
    // 7 sent as an integer are kept in order.
    EXPECT_EQ(RedisReplies::RoomIds(Read("*4\r\n$1\r\n2\r\n$2\r\n-1\r\n$1\r\nx\r\n:7\r\n").get()),
              (std::vector<uint64_t>{2, 7}));
    EXPECT_TRUE(RedisReplies::Taken(Read(":1\r\n").get()));
    // Only the reply's type differs from the line above: the text "1" does not count as taken.
    EXPECT_FALSE(RedisReplies::Taken(Read("$1\r\n1\r\n").get()));
}

TEST(RedisReplies, AnArrayLongerThanAnyAnswerIsRefusedBeforeItIsMade) {
    for (const std::string& header :
         {std::string("*327331605\r\n"), "*" + std::to_string(RedisReplies::kMaxElements + 1) + "\r\n"}) {
        SCOPED_TRACE(header);
        redisReader* reader = redisReaderCreate();
        RedisReplies::BoundReader(reader);
        // Only the header is fed, so the error must come from the announced length alone. Room for
        // 327331605 element pointers would take about 2.6 GB on a 64-bit build.
        redisReaderFeed(reader, header.data(), header.size());
        void* r = nullptr;
        EXPECT_EQ(redisReaderGetReply(reader, &r), REDIS_ERR);
        EXPECT_EQ(r, nullptr);
        redisReaderFree(reader);
    }
    // The limit must leave ordinary short arrays readable.
    Reply fine = Read("*2\r\n:1\r\n:2\r\n");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->elements, 2u);
}

}  // namespace
