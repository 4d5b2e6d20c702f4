// The room server: players meet in rooms of up to twelve and the room's master starts the
// shared board. One process on its own keeps its rooms in memory; with --redis, any number of
// processes share one room directory and send joiners to whichever server has an open room.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/log/Log.h"
#include "platform/net/RoomServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:" + std::to_string(RoomProtocol::kDefaultPort);
    std::string advertise, redis;
    RoomServer::Options o;
    CLI::App app{"Turfline room server"};
    app.add_option("--listen", listen, "Address to listen on, HOST:PORT (default: loopback only)")
        ->capture_default_str();
    app.add_option("--advertise", advertise,
                   "Address other servers send players to, HOST:PORT (default: the listen address)");
    app.add_option("--redis", redis,
                   "Keep the room directory in Redis at HOST:PORT, shared by several servers");
    app.add_option("--redis-ttl-ms", o.redisTtlMs,
                   "How long a room stays listed after its server stops beating")
        ->check(CLI::Range(500, 600000))
        ->capture_default_str();
    app.add_option("--game-version", o.core.gameVersion, "Game version clients must have")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    auto parsed = RoomProtocol::ParseAddress(listen);
    if (!parsed) {
        Log::Error("--listen wants HOST:PORT, for example 127.0.0.1:27315");
        return 2;
    }
    if (!advertise.empty() && !RoomProtocol::ParseAddress(advertise)) {
        Log::Error("--advertise wants HOST:PORT");
        return 2;
    }
    if (!redis.empty() && !RoomProtocol::ParseAddress(redis)) {
        Log::Error("--redis wants HOST:PORT, for example 127.0.0.1:6379");
        return 2;
    }
    if (!RoomProtocol::IsValidName(o.core.gameVersion)) {
        Log::Error("--game-version wants 1 to 32 bytes of text");
        return 2;
    }
    o.host = parsed->host;
    o.port = parsed->port;
    o.advertise = advertise;
    o.redis = redis;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    RoomServer server;
    if (!server.Start(o)) return 1;
    while (!g_stop && server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Log::Info("rooms: shutting down");
    server.Stop();
    return 0;
}
