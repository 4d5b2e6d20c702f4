#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "participants/Player.h"
#include "platform/scene/Scene.h"

// A text log of a match for headless runs: once per game second the top of the ranking (names
// and shares of the board) followed by what happened in that second — spawns, captures, cut
// trails, deaths with their killer, revivals and victories.
class MatchReport : public Component {
public:
    // Makes a report object; lines also go to `output` as they are written, when given.
    static MatchReport* Create(int topCount = 5, std::function<void(const std::string&)> output = {});

    int topCount = 5;
    std::function<void(const std::string&)> Output;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Every line written, or with an output only the latest kKeptLines: a long headless run
    // prints its report instead of holding it.
    const std::vector<std::string>& Lines() const { return _lines; }
    static constexpr size_t kKeptLines = 1024;
    // Totals since the report started.
    int Spawns() const { return _spawns; }
    int Captures() const { return _captures; }
    int TrailCuts() const { return _trailCuts; }
    int Deaths() const { return _deaths; }
    int Kills() const { return _kills; }
    int Respawns() const { return _respawns; }

    // The ranking line for the board as it is now, as printed each second.
    std::string RankingLine() const;

    // What the human did since the report started, and how each of his matches ended.
    struct HumanTotals {
        int lives = 0;  // times on the board: the first spawn and each revival or new match
        int deaths = 0, captures = 0, kills = 0, wins = 0;
        float bestShare = 0.f;
        std::vector<std::string> results;  // one line per match that ended
    };
    const HumanTotals& Human() const { return _human; }
    // The end-of-run lines: the human's totals, then the match results.
    std::vector<std::string> Summary() const;

private:
    enum class Kind { Spawn, Capture, TrailCut, Death, Respawn, Victory };
    struct Entry {
        Kind event;
        std::string who;
        std::string other;
        Ref<Player> player;
    };
    void Record(Kind e, Player* who, Player* other);
    void Flush(int second);
    void Write(std::string line);
    static std::string Label(const Player* p);

    std::vector<Entry> _pending;
    std::vector<std::string> _lines;
    std::vector<MatchEvents::Subscription> _subscriptions;
    void RecordHuman(Kind e, Player* who, Player* other);
    HumanTotals _human;
    int _second = 0;
    int _spawns = 0, _captures = 0, _trailCuts = 0, _deaths = 0, _kills = 0, _respawns = 0;
};
