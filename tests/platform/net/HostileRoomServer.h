#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A room server that lies: it welcomes every client and then, whatever room it asks for, sends
// it on to `to` ("self" sends it back here). It serves on its own thread, on a free loopback port.
class HostileRoomServer {
public:
    HostileRoomServer(std::string toHost, uint16_t toPort);
    ~HostileRoomServer();
    HostileRoomServer(const HostileRoomServer&) = delete;
    HostileRoomServer& operator=(const HostileRoomServer&) = delete;

    bool Running() const { return _port != 0; }
    uint16_t Port() const { return _port; }
    // Clients that said hello so far.
    int Hellos() const { return _hellos; }

private:
    void Serve(void* host);
    std::string _toHost;
    uint16_t _toPort = 0, _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _hellos{0};
    std::thread _thread;
};
