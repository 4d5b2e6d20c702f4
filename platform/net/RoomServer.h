#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/RoomServerCore.h"

// The room server on the network: one listening socket, served on its own thread. The
// executable runs it until a signal; the game embeds one on loopback; tests run several.
class RoomServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        uint16_t port = RoomProtocol::kDefaultPort;
        std::string advertise;  // empty: host:port
        std::string redis;      // empty: the directory stays in memory
        int redisTtlMs = 3000;
        RoomServerCore::Options core;
        size_t maxClients = 4000;
    };
    RoomServer();
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds and starts serving; false (with a log line) when the address is taken or the
    // directory cannot be reached.
    bool Start(const Options& options);
    // Says goodbye to the clients, drops this server's rooms from the directory and joins the thread.
    void Stop();
    bool Running() const { return _running; }
    uint16_t Port() const { return _port; }
    // Members and rooms on this server (a snapshot, for logs and tests).
    int ClientCount() const { return _clients; }
    int RoomCount() const { return _roomCount; }

private:
    struct Impl;
    void Loop();
    std::unique_ptr<Impl> _impl;
    std::thread _thread;
    std::atomic<bool> _running{false}, _stop{false};
    std::atomic<int> _clients{0}, _roomCount{0};
    uint16_t _port = 0;
};

// Binds a UDP port on loopback for a moment to see whether it is free.
bool IsUdpPortFree(uint16_t port);
// A port that was free a moment ago (for tests and tools).
uint16_t PickFreeUdpPort();
