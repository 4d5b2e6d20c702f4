/*
 * Runs a small ENet server on a background thread, answering a hello with a welcome and a request
 * for a room with a redirect to a fixed target. The constructor makes the host and hands it to the
 * thread, which alone uses it and destroys it at the end. The destructor sets the stop flag and
 * joins.
 */
#include "tests/platform/net/HostileRoomServer.h"

#include <enet/enet.h>

#include <variant>

#include "platform/net/EnetSupport.h"
#include "platform/net/RoomProtocol.h"
#include "platform/net/RoomServer.h"

using namespace RoomProtocol;

HostileRoomServer::HostileRoomServer(std::string toHost, uint16_t toPort)
    : _toHost(std::move(toHost)), _toPort(toPort) {
    if (!EnsureEnet()) return;
    // Another process can take the port between the pick and the bind, so a failed bind picks
    // again. After five failures _port stays 0 and no thread is started.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = PickFreeUdpPort();
        if (ENetHost* host = enet_host_create(&address, 8, 1, 0, 0)) {
            _port = address.port;
            // Resolved before the thread starts, so Serve can read the target without a lock.
            if (_toHost == "self") {
                _toHost = "127.0.0.1";
                _toPort = _port;
            }
            _thread = std::thread([this, host] { Serve(host); });
            return;
        }
    }
}

HostileRoomServer::~HostileRoomServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

void HostileRoomServer::Serve(void* h) {
    auto* host = static_cast<ENetHost*>(h);
    uint64_t room = 40;
    while (!_stop) {
        ENetEvent ev;
        // The 2 ms wait keeps the loop returning to _stop, so the destructor's join is short even
        // when no packets arrive.
        if (enet_host_service(host, &ev, 2) <= 0) continue;
        if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
        std::optional<Message> m = Decode(std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength));
        enet_packet_destroy(ev.packet);
        std::vector<uint8_t> reply;
        if (m && std::holds_alternative<Hello>(*m)) {
            reply = Encode(Welcome{uint32_t(++_hellos)});
        } else if (m && (std::holds_alternative<JoinRandom>(*m) || std::holds_alternative<JoinRoom>(*m) ||
                         std::holds_alternative<RoomProtocol::CreateRoom>(*m))) {
            reply = Encode(Redirect{_toHost, _toPort, ++room, 77});
        }
        if (reply.empty()) continue;
        enet_peer_send(ev.peer, 0, enet_packet_create(reply.data(), reply.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}
