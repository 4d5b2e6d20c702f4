/*
 * Runs the room server on one ENet host. A worker thread turns network events into calls on the
 * socket-free RoomServerCore and sends out whatever the core has queued after each event. Start
 * binds the port and builds the directory before launching that thread, which then works alone on
 * the host, the core and the peer map until Stop joins it. Client and room counts reach other
 * threads through atomics. Two helpers at the end probe UDP ports on loopback.
 */
#include "platform/net/RoomServer.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>

#include "platform/log/Log.h"
#include "platform/net/EnetSupport.h"

struct RoomServer::Impl {
    ENetHost* host = nullptr;
    std::unique_ptr<RoomServerCore> core;
    std::map<uint32_t, ENetPeer*> peers;
    // Starts at 1, so a peer whose data pointer is null reads back as id 0, which is not handed
    // out before the counter wraps.
    uint32_t nextPeer = 1;

    void Flush() {
        RoomServerCore::Output out = core->TakeOutput();
        for (auto& s : out.sends) {
            auto it = peers.find(s.peer);
            if (it == peers.end()) continue;
            ENetPacket* p = enet_packet_create(s.bytes.data(), s.bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            // ENet owns the packet once the send succeeds; on failure it is still ours to free.
            if (enet_peer_send(it->second, 0, p) < 0) enet_packet_destroy(p);
        }
        // The disconnect waits for packets already queued to the peer, so a refusal arrives before
        // the close. The map entry stays until ENet reports the disconnect.
        for (uint32_t id : out.closes)
            if (auto it = peers.find(id); it != peers.end()) enet_peer_disconnect_later(it->second, 0);
    }
};

RoomServer::RoomServer() = default;

RoomServer::~RoomServer() {
    Stop();
}

bool RoomServer::Start(const Options& options) {
    if (_running) return true;
    if (!EnsureEnet()) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, options.host.c_str()) != 0) {
        Log::Error("rooms: cannot resolve " + options.host);
        return false;
    }
    address.port = options.port;
    ENetHost* host = enet_host_create(&address, options.maxClients, 1, 0, 0);
    if (!host) {
        Log::Warning("rooms: cannot listen on " + options.host + ":" + std::to_string(options.port) +
                     " (address in use?)");
        return false;
    }
    host->maximumPacketSize = RoomProtocol::kMaxPacket * 4;  // larger ones are dropped by ENet itself

    std::unique_ptr<RoomDirectory> directory;
    if (!options.redis.empty()) {
        std::optional<RoomProtocol::Address> r = RoomProtocol::ParseAddress(options.redis);
        if (r) directory = MakeRedisDirectory(r->host, r->port, options.redisTtlMs);
        if (!directory) {
            Log::Error("rooms: no room directory at " + options.redis);
            // Nothing owns the host yet at this point, so each failure after binding must destroy
            // it by hand.
            enet_host_destroy(host);
            return false;
        }
    } else {
        directory = MakeMemoryDirectory();
    }

    RoomServerCore::Options core = options.core;
    core.advertise =
        options.advertise.empty() ? options.host + ":" + std::to_string(options.port) : options.advertise;
    _impl = std::make_unique<Impl>();
    _impl->host = host;
    _impl->core = std::make_unique<RoomServerCore>(core, std::move(directory));
    _port = options.port;
    // Stop leaves this flag set, so a restart must clear it before the thread begins or Loop would
    // end at once.
    _stop = false;
    _running = true;
    Log::Info("rooms: listening on " + options.host + ":" + std::to_string(options.port) + ", version " +
              core.gameVersion + (options.redis.empty() ? "" : ", directory in Redis at " + options.redis));
    _thread = std::thread([this] { Loop(); });
    return true;
}

void RoomServer::Loop() {
    Impl& s = *_impl;
    char ip[64];
    while (!_stop) {
        ENetEvent ev;
        // Only the first wait of a round sleeps, for up to 5 ms; the rest drain pending events
        // without waiting, then Tick gets its turn.
        int timeout = 5;
        while (enet_host_service(s.host, &ev, static_cast<enet_uint32>(timeout)) > 0) {
            timeout = 0;
            double now = NetNow();
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    uint32_t id = s.nextPeer++;
                    ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                    s.peers[id] = ev.peer;
                    if (enet_address_get_host_ip(&ev.peer->address, ip, sizeof ip) != 0) ip[0] = 0;
                    s.core->Connected(id, std::string(ip) + ":" + std::to_string(ev.peer->address.port), now);
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ev.peer->data));
                    s.core->Received(id, {ev.packet->data, ev.packet->dataLength}, now);
                    // The core reads straight from the packet's memory, so the packet is freed
                    // only after Received returns.
                    enet_packet_destroy(ev.packet);
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT: {
                    auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ev.peer->data));
                    // ENet reuses peer slots, so the old id must not linger in this one.
                    ev.peer->data = nullptr;
                    s.core->Disconnected(id);
                    s.peers.erase(id);
                    break;
                }
                default:
                    break;
            }
            s.Flush();
            // Steady traffic can keep the inner loop busy, so a stop request is checked here as
            // well.
            if (_stop) break;
        }
        s.core->Tick(NetNow());
        s.Flush();
        _clients = s.core->ClientCount();
        _roomCount = s.core->RoomCount();
    }
    // Goodbyes go out before the socket closes.
    s.core->Shutdown();
    s.Flush();
    enet_host_flush(s.host);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    ENetEvent ev;
    // The disconnects need the host serviced to complete; 300 ms bounds how long silent clients
    // can delay Stop.
    while (!s.peers.empty() && std::chrono::steady_clock::now() < until) {
        if (enet_host_service(s.host, &ev, 10) > 0) {
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT)
                s.peers.erase(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ev.peer->data)));
        }
    }
    // Whoever did not answer in time still hears that the server is gone.
    for (auto& [id, peer] : s.peers) enet_peer_disconnect_now(peer, 0);
}

void RoomServer::Stop() {
    if (!_running) return;
    _stop = true;
    // The thread uses the host and the core up to its last line, so both are destroyed only after
    // the join.
    if (_thread.joinable()) _thread.join();
    enet_host_destroy(_impl->host);
    _impl.reset();
    _running = false;
    _clients = 0;
    _roomCount = 0;
    Log::Info("rooms: stopped");
}

// False also when no socket can be made. Port 0 lets the system choose, so it says nothing about a
// given port.
bool IsUdpPortFree(uint16_t port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

uint16_t PickFreeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    uint16_t port = 0;
    socklen_t len = sizeof a;
    // The port in the zeroed address is 0, which makes the system choose a free one; getsockname
    // then tells which. A failure returns 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}
