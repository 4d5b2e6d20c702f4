/*
 * Keeps the room directory in Redis, over one blocking hiredis connection. Seat changes are Lua
 * scripts run through Eval, which, like the plain commands, goes through Command; RedisReplies
 * then decides what the answer means. Command and Heartbeat first call Ready, which reconnects if
 * an earlier failure made Lost drop the connection. A failed command is not retried: it gives a
 * null reply, which reads as no seat, no room or an empty list. Room hashes expire, so a server
 * must call Heartbeat more often than ttlMs to keep its rooms.
 */
#include <hiredis/hiredis.h>

#include "platform/log/Log.h"
#include "platform/net/RedisReplies.h"
#include "platform/net/RoomDirectory.h"

// The shared room directory. Every change that decides a seat runs as one server-side script,
// so directory updates from any number of room servers never interleave.
//   turf:rooms          set of listed room ids
//   turf:room:<id>      hash: server, max, members; expires unless its server keeps beating
//   turf:seats:<id>     sorted set: ticket -> time (ms) its hold lapses
namespace {

constexpr int kSeatHoldMs = 10000;

// Put in front of a script, this sets now in milliseconds. The time is the Redis server's, so
// holds are judged by one clock whichever room server asks. TIME gives seconds and microseconds: 5
// and 250999 make 5250.
const char* kNow =
    R"(local t = redis.call('TIME') local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000) )";

// INCR hands out a fresh id, from 1 up. The hash gets an expiry but the id in turf:rooms does not,
// so kClaim clears out the ids of expired rooms.
const std::string kCreate = std::string(kNow) + R"(
local id = redis.call('INCR', 'turf:nextroom')
local room = 'turf:room:' .. id
redis.call('HSET', room, 'server', ARGV[1], 'max', ARGV[2], 'members', 1)
redis.call('PEXPIRE', room, ARGV[3])
redis.call('SADD', 'turf:rooms', id)
return id)";

// SMEMBERS has no order, so the ids are sorted as numbers to fill the oldest room first; as text,
// 10 would come before 9. Lapsed holds go before the count. With max 4 and 3 members, the first
// claim sees 3 used and gets a hold; the next sees 4 and moves on. The key of the holds is kept at
// least as long as the new hold. A false result arrives as nil, which reads as no seat.
const std::string kClaim = std::string(kNow) + R"(
local ids = redis.call('SMEMBERS', 'turf:rooms')
table.sort(ids, function(a, b) return tonumber(a) < tonumber(b) end)
for _, id in ipairs(ids) do
  local room = 'turf:room:' .. id
  local seats = 'turf:seats:' .. id
  if redis.call('EXISTS', room) == 0 then
    redis.call('SREM', 'turf:rooms', id)
    redis.call('DEL', seats)
  else
    redis.call('ZREMRANGEBYSCORE', seats, '-inf', now)
    local used = tonumber(redis.call('HGET', room, 'members')) + redis.call('ZCARD', seats)
    if used < tonumber(redis.call('HGET', room, 'max')) then
      redis.call('ZADD', seats, now + tonumber(ARGV[2]), ARGV[1])
      redis.call('PEXPIRE', seats, math.max(tonumber(ARGV[2]), redis.call('PTTL', room)))
      return {id, redis.call('HGET', room, 'server')}
    end
  end
end
return false)";

// A ticket works once: it is removed before its time is checked, so a lapsed one is used up too.
// The check is needed because kClaim sweeps lapsed holds only in the rooms it gets to.
const std::string kTake = std::string(kNow) + R"(
local room = 'turf:room:' .. ARGV[1]
local seats = 'turf:seats:' .. ARGV[1]
if redis.call('EXISTS', room) == 0 then return 0 end
local lapse = redis.call('ZSCORE', seats, ARGV[2])
if not lapse then return 0 end
redis.call('ZREM', seats, ARGV[2])
if tonumber(lapse) <= now then return 0 end
redis.call('HINCRBY', room, 'members', 1)
return 1)";

// HINCRBY on a missing key creates it, which would leave an expired room with a bare member count
// and no expiry; hence the EXISTS test. The test against 0 keeps repeated releases from going
// negative.
const char* kRelease = R"(
local room = 'turf:room:' .. ARGV[1]
if redis.call('EXISTS', room) == 1 and tonumber(redis.call('HGET', room, 'members')) > 0 then
  redis.call('HINCRBY', room, 'members', -1)
end
return 1)";

class RedisRoomDirectory final : public RoomDirectory {
public:
    RedisRoomDirectory(std::string host, int port, int ttlMs)
        : _host(std::move(host)), _port(port), _ttl(ttlMs) {}
    ~RedisRoomDirectory() override {
        if (_c) redisFree(_c);
    }

    bool Open() {
        if (_c) redisFree(_c);
        timeval t{1, 0};
        _c = redisConnectWithTimeout(_host.c_str(), _port, t);
        // hiredis reports failure as null or as a context with err set; the latter still has to be
        // freed.
        if (!_c || _c->err) {
            Log::Error("rooms: Redis at " + _host + ":" + std::to_string(_port) + " unreachable" +
                       (_c ? std::string(": ") + _c->errstr : std::string()));
            if (_c) redisFree(_c);
            _c = nullptr;
            return false;
        }
        redisSetTimeout(_c, t);
        // Each new connection has a new reader, so the cap is set here, before any reply is
        // parsed.
        RedisReplies::BoundReader(_c->reader);
        return true;
    }

    std::optional<uint64_t> CreateRoom(const std::string& server, int maxMembers) override {
        Reply r = Eval(kCreate, {server, std::to_string(maxMembers), std::to_string(_ttl)});
        return r && r->type == REDIS_REPLY_INTEGER ? RedisReplies::RoomId(r.get()) : std::nullopt;
    }

    std::optional<Seat> ClaimSeat(uint64_t ticket) override {
        Reply r = Eval(kClaim, {std::to_string(ticket), std::to_string(kSeatHoldMs)});
        return RedisReplies::Seat(r.get());
    }

    bool TakeSeat(uint64_t roomId, uint64_t ticket) override {
        Reply r = Eval(kTake, {std::to_string(roomId), std::to_string(ticket)});
        return RedisReplies::Taken(r.get());
    }

    void ReleaseSeat(uint64_t roomId) override { Eval(kRelease, {std::to_string(roomId)}); }

    void RemoveRoom(uint64_t roomId) override {
        std::string id = std::to_string(roomId);
        // These two commands are not one step. If the second fails, the id stays listed without
        // its hash: List leaves it out and kClaim removes it.
        Command({"DEL", "turf:room:" + id, "turf:seats:" + id});
        Command({"SREM", "turf:rooms", id});
    }

    void Heartbeat(const std::vector<uint64_t>& rooms) override {
        if (!Ready()) return;
        for (uint64_t id : rooms) {
            std::string room = "turf:room:" + std::to_string(id), ttl = std::to_string(_ttl);
            AppendArgv({"PEXPIRE", room, ttl});
        }
        // The commands were queued together to save a round trip per room. One reply must be read
        // for each, or the next command would get a leftover one; on failure Lost drops the unread
        // replies with the connection.
        for (size_t i = 0; i < rooms.size(); ++i) {
            void* reply = nullptr;
            if (redisGetReply(_c, &reply) != REDIS_OK) return Lost();
            freeReplyObject(reply);
        }
    }

    std::vector<Listing> List() override {
        std::vector<Listing> out;
        Reply ids = Command({"SMEMBERS", "turf:rooms"});
        for (uint64_t id : RedisReplies::RoomIds(ids.get())) {
            // The room may expire after its id was read. HMGET then answers with nils, and Listing
            // refuses an entry without a server.
            Reply h = Command({"HMGET", "turf:room:" + std::to_string(id), "server", "members", "max"});
            if (std::optional<Listing> l = RedisReplies::Listing(id, h.get())) out.push_back(std::move(*l));
        }
        return out;
    }

    // Tells whether a connection is held, without asking Redis. After a loss it stays false until
    // a later call reconnects.
    bool Healthy() const override { return _c != nullptr; }

private:
    struct Free {
        void operator()(redisReply* r) const { freeReplyObject(r); }
    };
    using Reply = std::unique_ptr<redisReply, Free>;

    bool Ready() { return _c || Open(); }

    void Lost() {
        Log::Error("rooms: lost the Redis connection" +
                   (_c ? std::string(": ") + _c->errstr : std::string()));
        if (_c) redisFree(_c);
        _c = nullptr;
    }

    void AppendArgv(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
            lens.push_back(a.size());
        }
        redisAppendCommandArgv(_c, static_cast<int>(args.size()), argv.data(), lens.data());
    }

    Reply Command(const std::vector<std::string>& args) {
        if (!Ready()) return nullptr;
        std::vector<const char*> argv;
        std::vector<size_t> lens;
        for (const std::string& a : args) {
            argv.push_back(a.c_str());
            lens.push_back(a.size());
        }
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(_c, static_cast<int>(args.size()), argv.data(), lens.data()));
        // A null reply means the context itself has failed and cannot be used again; an error
        // reply, below, leaves the connection usable.
        if (!r) {
            Lost();
            return nullptr;
        }
        if (r->type == REDIS_REPLY_ERROR) {
            Log::Error("rooms: Redis refused " + args[0] + ": " + std::string(r->str, r->len));
            freeReplyObject(r);
            return nullptr;
        }
        return Reply(r);
    }

    Reply Eval(const std::string& script, const std::vector<std::string>& argv) {
        // The 0 says that no key names follow, so the scripts find all their values in ARGV.
        std::vector<std::string> args = {"EVAL", script, "0"};
        args.insert(args.end(), argv.begin(), argv.end());
        return Command(args);
    }

    std::string _host;
    int _port;
    int _ttl;
    redisContext* _c = nullptr;
};

}  // namespace

std::unique_ptr<RoomDirectory> MakeRedisDirectory(const std::string& host, int port, int ttlMs) {
    auto d = std::make_unique<RedisRoomDirectory>(host, port, ttlMs);
    // Only this first connection has to succeed; Ready repairs later losses.
    if (!d->Open()) return nullptr;
    return d;
}
