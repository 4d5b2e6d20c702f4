/*
 * Moves the game in and out of multiplayer and reacts to what the room client reports. StartMulti
 * swaps the screens and connects; OnConnected then tries a random room, a failed join asks for a
 * new room, and OnJoinedRoom takes over the member list. While the mode is on, a failed
 * connection, a second failed join or an unrequested disconnect goes through ReturnToSinglePlay.
 * _active marks the mode, _isInGame a launched board, and _roomRequested limits room creation to
 * one try between joins.
 */
#include "modes/MultiManager.h"

#include <algorithm>

#include "match/GameManager.h"
#include "modes/UIMulti.h"
#include "modes/ZoneManagerMulti.h"
#include "modes/ZoneMulti.h"
#include "participants/NameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/net/NetService.h"
#include "platform/net/RoomProtocol.h"
#include "platform/net/RoomServer.h"
#include "platform/render/Camera.h"
#include "screens/UIManager.h"

namespace {

constexpr int kRoomSize = 12;
// Where the camera sits relative to what it looks at (the same offset the match camera uses).
const Vector3 kCameraOffset{0.f, -21.13f, -45.32f};

// The home screen steps aside while multiplayer mode is on.
void ShowHome(bool show) {
    UIManager* ui = UIManager::Instance.get();
    SceneObject* home = ui ? ui->references.Home.get() : nullptr;
    // Hiding is unconditional, but showing requires Home to be the current screen, so that leaving
    // multiplayer does not lay it over another one.
    if (home && (!show || ui->CurrentScreen() == UIManager::Screen::Home)) home->SetActive(show);
}

// One server holder for the whole process, independent of the component: OnDestroy leaves the
// server running and StopEmbeddedServer ends it.
std::unique_ptr<RoomServer>& Embedded() {
    static std::unique_ptr<RoomServer> server;
    return server;
}

// The server to use: the configured one, or this machine's on the loopback port, started here
// unless another game already runs it.
RoomProtocol::Address ResolveServer() {
    if (!MultiManager::ServerAddress.empty()) {
        if (auto a = RoomProtocol::ParseAddress(MultiManager::ServerAddress)) return *a;
        Log::Warning("MultiManager => unusable room server address, using this machine's : " +
                     MultiManager::ServerAddress);
    }
    RoomProtocol::Address local{"127.0.0.1", MultiManager::DefaultPort};
    // Must come before the port test, because our own running server occupies the port and would
    // be mistaken for another game's.
    if (Embedded() && Embedded()->Running()) return local;
    if (!IsUdpPortFree(local.port)) {
        Log::Info("MultiManager => a room server already runs on this machine");
        return local;
    }
    Embedded() = std::make_unique<RoomServer>();
    RoomServer::Options o;
    o.host = local.host;
    o.port = local.port;
    // A failed start still returns the local address, since another game may have taken the port
    // after the test; the connection attempt then decides.
    if (!Embedded()->Start(o))
        Log::Warning("MultiManager => could not start the room server; trying to connect");
    return local;
}

}  // namespace

MultiManager::MultiManager() : _client(std::make_unique<RoomClient>()) {
    _client->SetListener(this);
}

MultiManager::~MultiManager() = default;

void MultiManager::Awake() {
    Instance = this;
    Engine::Service<NetService>().Add(_client.get());
    // A reference that is already set wins; otherwise the component on the same object is used.
    // The member shares its class's name, so the type needs the leading colons.
    if (!ZoneManagerMulti) ZoneManagerMulti = GetComponent<::ZoneManagerMulti>();
    if (::ZoneManagerMulti* z = ZoneManagerMulti.get()) z->Attach(_client.get());
}

void MultiManager::OnDestroy() {
    if (NetService* net = Engine::FindService<NetService>()) net->Remove(_client.get());
    // Detached before Disconnect, so that the disconnect cannot call back into a component that is
    // being destroyed.
    _client->SetListener(nullptr);
    _client->Disconnect();
    if (Instance.get() == this) Instance.reset();
}

void MultiManager::StartMulti() {
    if (_active) return;
    _active = true;
    if (NameManager* names = NameManager::Instance.get()) _client->SetPlayerName(names->GetPlayerName());
    if (::UIMulti* ui = UIMulti.get()) ui->Show();
    ShowHome(false);
    Connect();
    EmptyBoard();
    if (GameManager* gm = GameManager::instance.get()) gm->SetIsMultiGame(true);
}

void MultiManager::EmptyBoard() {
    ZoneManager* zm = ZoneManager::Instance();
    if (!zm) return;
    for (Player* p : zm->GetPlayers()) p->Die(true);
}

void MultiManager::Connect() {
    // An open connection is reused: no server is looked up or started, and only the room is joined
    // again.
    if (_client->IsConnected()) {
        _client->JoinRandomRoom();
        return;
    }
    RoomProtocol::Address server = ResolveServer();
    // Set before connecting, so the list is in place by the time a server can ask for a move.
    _client->redirectHosts = RedirectHosts;
    if (!_client->Connect(server.host, server.port, _gameVersion))
        OnConnectFailed("cannot connect to " + server.ToString());
}

void MultiManager::StopMulti() {
    if (!_active) return;
    // Cleared before Disconnect, so a callback raised by it finds the mode already off and does
    // not start a second return.
    _active = false;
    if (::UIMulti* ui = UIMulti.get()) ui->Hide();
    ShowHome(true);
    _client->Disconnect();
    if (::ZoneManagerMulti* z = ZoneManagerMulti.get()) z->RemoveSharedZone();
    _roomPlayerList.clear();
    _roomRequested = false;
    if (GameManager* gm = GameManager::instance.get()) gm->SetIsMultiGame(false);
}

void MultiManager::ReturnToSinglePlay(const std::string& messageKey) {
    StopMulti();
    // Comes after StopMulti because that hides the multiplayer screen.
    if (::UIMulti* ui = UIMulti.get()) ui->ShowNotice(messageKey);
}

void MultiManager::Update() {
    // The play button is the master's alone, and mastership can change hands at any time.
    if (::UIMulti* ui = UIMulti.get())
        if (SceneObject* play = ui->references.BtnPlay.get()) {
            bool show = _client->IsMasterClient() && !_isInGame;
            // This runs every frame, so the object is touched only when its state has to change.
            if (play->activeSelf() != show) play->SetActive(show);
        }
}

// Only asks for the board to be created; _isInGame changes in OnGameLaunched.
void MultiManager::LaunchGame() {
    if (!_client->IsMasterClient()) {
        Log::Warning("MultiManager => only the room's master starts the board");
        return;
    }
    if (::ZoneManagerMulti* z = ZoneManagerMulti.get()) z->CreateGame();
}

void MultiManager::OnGameLaunched() {
    _isInGame = true;
    if (::UIMulti* ui = UIMulti.get()) ui->ShowBoard();
    // Nobody is followed on this board: look at the shared territory.
    ::ZoneManagerMulti* z = ZoneManagerMulti.get();
    GameManager* gm = GameManager::instance.get();
    Camera* cam = gm ? gm->GameCamera() : nullptr;
    if (z && z->SharedZone() && cam) {
        // Territory at (10, 5) puts the camera at (10, -16.13, -45.32). Without a shared zone or a
        // camera, the view stays where it was.
        Vector2 at = z->SharedZone()->Offset;
        cam->transform()->SetPosition(Vector3(at.x, at.y, 0.f) + kCameraOffset);
    }
}

void MultiManager::OnConnected() {
    Log::Info("OnConnected");
    _client->JoinRandomRoom();
}

void MultiManager::OnConnectFailed(const std::string& cause) {
    Log::Warning("OnConnectFailed : " + cause);
    // A failure that arrives after the player has left the mode is only logged.
    if (_active) ReturnToSinglePlay("MULTI_FAILED");
}

void MultiManager::OnRandomJoinFailed(const std::string& cause) {
    Log::Info("OnRandomJoinFailed : " + cause);
    // Once is enough: a server that cannot make rooms would otherwise be asked forever.
    if (_roomRequested) {
        if (_active) ReturnToSinglePlay("MULTI_FAILED");
        return;
    }
    // Stays set until OnJoinedRoom or StopMulti clears it, so a new session gets its own single
    // try.
    _roomRequested = true;
    _client->CreateRoom(kRoomSize, true);
}

void MultiManager::OnJoinedRoom() {
    Log::Info("OnJoinedRoom : " + std::to_string(_client->MemberCount()));
    _roomRequested = false;
    // Replaces the whole list, dropping anyone left from an earlier room; the join and leave
    // callbacks then keep it current.
    _roomPlayerList = _client->Members();
}

void MultiManager::OnMemberJoined(const RoomMember& member) {
    Log::Info("OnMemberJoined : " + std::to_string(_client->MemberCount()));
    _roomPlayerList.push_back(member);
}

void MultiManager::OnMemberLeft(const RoomMember& member) {
    Log::Info("OnMemberLeft : " + std::to_string(_client->MemberCount()));
    // Matched by id, so members with the same name are not confused, and an unknown id removes
    // nothing.
    std::erase_if(_roomPlayerList, [&](const RoomMember& m) { return m.id == member.id; });
}

void MultiManager::OnCallRefused(const std::string& method, const std::string& cause) {
    Log::Warning("OnCallRefused : " + method + " : " + cause);
}

void MultiManager::OnDisconnected(const std::string& cause, bool requested) {
    Log::Warning("OnDisconnected : " + cause);
    // Reset for requested disconnects too, so the master's play button can appear again in the
    // next room.
    _isInGame = false;
    // Left on its own: the board would stay empty of bots for good without this.
    if (!requested && _active) ReturnToSinglePlay("MULTI_LOST");
}

// Does nothing when no server was started. After it, the next ResolveServer may start a fresh one.
void MultiManager::StopEmbeddedServer() {
    if (Embedded()) Embedded()->Stop();
    Embedded().reset();
}

bool MultiManager::EmbeddedServerRunning() {
    // Also false when a server object exists but failed to start or has stopped.
    return Embedded() && Embedded()->Running();
}
