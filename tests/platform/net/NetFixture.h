/*
 * Gives network tests a room server inside the test process and clients that record their
 * callbacks. A client moves forward only while the test polls it: connecting leads to a request
 * for a room, and a failed random join can lead to creating one. The pump helpers do that polling
 * on the test's thread, so the recorded counters and lists are read on the thread that calls them.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/RoomClient.h"
#include "platform/net/RoomServer.h"

// A room client that remembers what it was told.
struct Recorder : RoomClientListener {
    RoomClient client;
    int connected = 0, joined = 0, randomFailed = 0, connectFailed = 0, disconnected = 0;
    std::string lastCause;
    std::vector<Vector2> calls;
    std::vector<std::string> refusedCalls;
    std::vector<RoomMember> joinedMembers, leftMembers;
    bool createOnFail = true;  // the game's reaction: no open room, so make one
    bool createFirst = false;  // make a room instead of looking for one

    explicit Recorder(const std::string& name) {
        client.SetListener(this);
        client.SetPlayerName(name);
        // The handler holds this, so a Recorder must stay at one address after construction; Join
        // returns it by unique_ptr for that reason.
        client.RegisterCall("CreateZone", [this](Vector2 v, int) { calls.push_back(v); });
    }
    void OnConnected() override {
        ++connected;
        if (createFirst)
            client.CreateRoom(12, true);
        else
            client.JoinRandomRoom();
    }
    void OnConnectFailed(const std::string& cause) override {
        ++connectFailed;
        lastCause = cause;
    }
    void OnRandomJoinFailed(const std::string& cause) override {
        ++randomFailed;
        lastCause = cause;
        if (createOnFail) client.CreateRoom(12, true);
    }
    void OnJoinedRoom() override { ++joined; }
    void OnMemberJoined(const RoomMember& m) override { joinedMembers.push_back(m); }
    void OnMemberLeft(const RoomMember& m) override { leftMembers.push_back(m); }
    void OnCallRefused(const std::string& method, const std::string& cause) override {
        refusedCalls.push_back(method + ": " + cause);
    }
    void OnDisconnected(const std::string& cause, bool) override {
        ++disconnected;
        lastCause = cause;
    }
};

// Polls the clients until `done` holds or the time runs out.
inline bool PumpUntil(const std::vector<Recorder*>& clients, const std::function<bool()>& done,
                      double seconds = 5.0) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        // Every client is polled before done is asked, so a condition over several clients sees a
        // whole round. With a time of 0 the loop may end without a single poll.
        for (Recorder* r : clients) r->client.Poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

inline void PumpFor(const std::vector<Recorder*>& clients, double seconds) {
    // The condition never holds, so the full time is spent polling. This suits checks that
    // something does not happen.
    PumpUntil(
        clients, [] { return false; }, seconds);
}

// A room server on a free loopback port inside the test process.
class RoomServerFixture : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(StartServer(server, port)); }
    void TearDown() override { server.Stop(); }

    static bool StartServer(RoomServer& s, uint16_t& p, const std::string& redis = "") {
        for (int attempt = 0; attempt < 5; ++attempt) {
            // A picked port may be taken before the server binds it, so each attempt picks a new
            // one. The caller's p holds the port of the last attempt.
            p = PickFreeUdpPort();
            RoomServer::Options o;
            o.port = p;
            o.redis = redis;
            o.redisTtlMs = 1500;
            if (s.Start(o)) return true;
        }
        return false;
    }
    std::unique_ptr<Recorder> Join(const std::string& name, const std::string& version = "1.3.1") {
        // Nothing is polled here, so the caller has to pump the client before it can reach a room.
        auto r = std::make_unique<Recorder>(name);
        EXPECT_TRUE(r->client.Connect("127.0.0.1", port, version));
        return r;
    }
    // Connects and waits until the client is in a room.
    std::unique_ptr<Recorder> JoinAndWait(const std::string& name, std::vector<Recorder*> others = {}) {
        auto r = Join(name);
        // The list is a copy, so the caller's stays as it was. Clients passed in others are polled
        // during the wait too, and can handle the news of the newcomer. On a timeout the test is
        // marked failed but the client is still returned, outside any room.
        others.push_back(r.get());
        EXPECT_TRUE(PumpUntil(others, [&] { return r->client.InRoom(); }))
            << name << " never got into a room";
        return r;
    }

    RoomServer server;
    uint16_t port = 0;
};
