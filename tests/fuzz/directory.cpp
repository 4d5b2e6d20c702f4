// The room directory's answers as Redis sends them (RESP bytes, any shape): each reply read as a
// new room's id, a held seat, a taken seat, the room list and a room's entry. Nothing crashes,
// ids are positive, and a listing's counts are ones a room can have.
#include <hiredis/hiredis.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/net/RedisReplies.h"
#include "platform/net/RoomProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    redisReader* reader = redisReaderCreate();
    if (!reader) return 0;
    RedisReplies::BoundReader(reader);
    redisReaderFeed(reader, reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < 64; ++n) {
        void* raw = nullptr;
        if (redisReaderGetReply(reader, &raw) != REDIS_OK || !raw) break;
        auto* r = static_cast<redisReply*>(raw);
        if (auto id = RedisReplies::RoomId(r); id && *id == 0) std::abort();
        if (auto seat = RedisReplies::Seat(r); seat && seat->roomId == 0) std::abort();
        (void)RedisReplies::Taken(r);
        for (uint64_t id : RedisReplies::RoomIds(r))
            if (id == 0) std::abort();
        if (auto l = RedisReplies::Listing(7, r)) {
            if (l->members < 0 || l->members > RoomProtocol::kMaxRoomMembers) std::abort();
            if (l->maxMembers < 0 || l->maxMembers > RoomProtocol::kMaxRoomMembers) std::abort();
        }
        freeReplyObject(r);
    }
    redisReaderFree(reader);
    return 0;
}
