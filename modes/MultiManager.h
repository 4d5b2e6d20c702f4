#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/net/RoomClient.h"
#include "platform/net/RoomProtocol.h"
#include "platform/scene/Scene.h"

class UIMulti;
class ZoneManagerMulti;

// Multiplayer mode: connects to the room server, joins a random room or opens one, keeps the
// member list for the waiting screen and lets the room's master start the shared board.
// Without a configured server it runs one inside the game on the loopback port, so two games
// on one machine meet with no set-up.
class MultiManager : public Component, public RoomClientListener {
public:
    static inline Ref<MultiManager> Instance;
    // "HOST:PORT" of the room server; empty for the one on this machine (started if need be).
    static inline std::string ServerAddress;
    // Hosts, besides the room server's own, that a room server may send the game to when the
    // room is elsewhere (a move to any other host is refused).
    static inline std::vector<std::string> RedirectHosts;
    // The loopback port of this machine's room server.
    static inline uint16_t DefaultPort = RoomProtocol::kDefaultPort;

    Ref<::UIMulti> UIMulti;
    Ref<::ZoneManagerMulti> ZoneManagerMulti;

    MultiManager();
    ~MultiManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void StartMulti();
    void StopMulti();
    void Connect();
    void LaunchGame();
    void OnGameLaunched();

    // Room client callbacks.
    void OnConnected() override;
    void OnConnectFailed(const std::string& cause) override;
    void OnRandomJoinFailed(const std::string& cause) override;
    void OnJoinedRoom() override;
    void OnMemberJoined(const RoomMember& member) override;
    void OnMemberLeft(const RoomMember& member) override;
    void OnCallRefused(const std::string& method, const std::string& cause) override;
    void OnDisconnected(const std::string& cause, bool requested) override;

    bool IsActive() const { return _active; }
    bool IsInGame() const { return _isInGame; }
    const std::string& GameVersion() const { return _gameVersion; }
    const std::vector<RoomMember>& RoomPlayerList() const { return _roomPlayerList; }
    RoomClient& Client() { return *_client; }

    // Stops the room server this process started, if any (at exit, and in tests).
    static void StopEmbeddedServer();
    static bool EmbeddedServerRunning();

private:
    // Back to single play, with a line on screen saying why.
    void ReturnToSinglePlay(const std::string& messageKey);
    void EmptyBoard();

    std::string _gameVersion = "1.3.1";
    bool _isInGame = false;
    bool _active = false;
    bool _roomRequested = false;  // a room was asked for since the last join
    std::vector<RoomMember> _roomPlayerList;
    std::unique_ptr<RoomClient> _client;
};
