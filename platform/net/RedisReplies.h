#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/RoomDirectory.h"

struct redisReply;
struct redisReader;

// What the room directory's answers mean. Redis is shared with other servers and tools, so an
// answer of the wrong shape, a negative count or a member limit past what a room can hold is
// not taken: it reads as no answer (and a listing out of range gets one log line).
namespace RedisReplies {

// The most elements one answer may have. The reader makes room for an array as soon as its
// header arrives, so without a cap one line claiming a billion elements takes gigabytes.
constexpr int kMaxElements = 1 << 20;
// Has the reader refuse longer arrays (as out of memory: the command fails, the connection is dropped).
void BoundReader(redisReader* reader);

// A whole number, as an integer reply or a decimal string; never negative.
std::optional<uint64_t> Number(const redisReply* r);
// A new room's id: a positive number.
std::optional<uint64_t> RoomId(const redisReply* r);
// A held seat: {room id, "host:port" of its server}.
std::optional<RoomDirectory::Seat> Seat(const redisReply* r);
// Whether a held seat became a member (the integer 1).
bool Taken(const redisReply* r);
// The listed rooms' ids; entries that are not ids are left out.
std::vector<uint64_t> RoomIds(const redisReply* r);
// One room's entry (server, members, max), with members 0..max and max 1..the room size.
std::optional<RoomDirectory::Listing> Listing(uint64_t roomId, const redisReply* r);

}  // namespace RedisReplies
