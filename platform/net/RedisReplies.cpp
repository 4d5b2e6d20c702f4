/*
 * Turns hiredis replies into directory values, and caps the arrays a reader will build. Number is
 * the base of the numeric checks: RoomId adds that zero is no id, and Seat, RoomIds and Listing
 * build on those two. A null reply, which is what a failed command gives, reads as no answer.
 * Strings are copied out and replies are not freed here, so the caller keeps ownership.
 */
#include "platform/net/RedisReplies.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <mutex>
#include <string>

#include "platform/log/Log.h"
#include "platform/net/RoomProtocol.h"

namespace RedisReplies {

namespace {
redisReplyObjectFunctions g_bounded;
void* (*g_createArray)(const redisReadTask*, int) = nullptr;

void* BoundedArray(const redisReadTask* task, int elements) {
    if (elements > kMaxElements) return nullptr;
    return g_createArray(task, elements);
}
}  // namespace

void BoundReader(redisReader* reader) {
    if (!reader || !reader->fn || reader->fn == &g_bounded) return;
    // Every reader starts with hiredis's own functions: wrap them once.
    static std::once_flag once;
    std::call_once(once, [&] {
        g_bounded = *reader->fn;
        // Saved before it is replaced: the other way round, BoundedArray would call itself without
        // end.
        g_createArray = g_bounded.createArray;
        g_bounded.createArray = BoundedArray;
    });
    // The reader keeps this pointer, so the table is a global that outlives the connections using
    // it.
    reader->fn = &g_bounded;
}

std::optional<uint64_t> Number(const redisReply* r) {
    if (!r) return std::nullopt;
    if (r->type == REDIS_REPLY_INTEGER) {
        if (r->integer < 0) return std::nullopt;
        return static_cast<uint64_t>(r->integer);
    }
    if (r->type != REDIS_REPLY_STRING || !r->str) return std::nullopt;
    uint64_t v = 0;
    // For an unsigned type from_chars takes no minus sign or leading space, and it reports
    // overflow as an error. The end check below refuses trailing text: "12x" stops after 12.
    auto [end, ec] = std::from_chars(r->str, r->str + r->len, v);
    if (ec != std::errc() || end != r->str + r->len || r->len == 0) return std::nullopt;
    return v;
}

std::optional<uint64_t> RoomId(const redisReply* r) {
    std::optional<uint64_t> id = Number(r);
    if (!id || *id == 0) return std::nullopt;
    return id;
}

std::optional<RoomDirectory::Seat> Seat(const redisReply* r) {
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 2) return std::nullopt;
    std::optional<uint64_t> id = RoomId(r->element[0]);
    const redisReply* server = r->element[1];
    if (!id || !server || server->type != REDIS_REPLY_STRING || !server->str) return std::nullopt;
    // The id may come as a string here, since a script returns it as Redis stored it; Number takes
    // both forms.
    return RoomDirectory::Seat{*id, std::string(server->str, server->len)};
}

bool Taken(const redisReply* r) {
    return r && r->type == REDIS_REPLY_INTEGER && r->integer == 1;
}

std::vector<uint64_t> RoomIds(const redisReply* r) {
    std::vector<uint64_t> ids;
    if (!r || r->type != REDIS_REPLY_ARRAY) return ids;
    for (size_t i = 0; i < r->elements; ++i)
        if (std::optional<uint64_t> id = RoomId(r->element[i])) ids.push_back(*id);
    return ids;
}

std::optional<RoomDirectory::Listing> Listing(uint64_t roomId, const redisReply* r) {
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 3) return std::nullopt;
    const redisReply* server = r->element[0];
    if (!server || server->type != REDIS_REPLY_STRING || !server->str) return std::nullopt;
    // A room being made may not have its counts yet: they read as none.
    const uint64_t members = Number(r->element[1]).value_or(0), max = Number(r->element[2]).value_or(0);
    const auto limit = static_cast<uint64_t>(RoomProtocol::kMaxRoomMembers);
    // Compared as uint64_t, before the casts to int below, where a huge value could come out small
    // or negative.
    if (max > limit || members > limit) {
        Log::Warning("rooms: the directory's entry for room " + std::to_string(roomId) +
                     " is out of range (members " + std::to_string(members) + ", max " + std::to_string(max) +
                     "); left out");
        return std::nullopt;
    }
    RoomDirectory::Listing l;
    l.roomId = roomId;
    l.server.assign(server->str, server->len);
    l.members = static_cast<int>(members);
    l.maxMembers = static_cast<int>(max);
    return l;
}

}  // namespace RedisReplies
