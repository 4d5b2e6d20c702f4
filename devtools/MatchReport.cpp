/*
 * Turns match events into a text log and running totals. Awake subscribes handlers that mostly end
 * in Record, which counts the event, updates the human's totals and queues an entry. LateUpdate
 * watches for a new whole game second and then has Flush write the ranking line, followed by the
 * queued entries. Lines pass through Write, to Output when set and into the stored list. The
 * participant with OwnerID 1 is treated as the human throughout.
 */
#include "devtools/MatchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/MatchEvent.h"
#include "participants/ZoneManager.h"

namespace {

std::string Percent(float p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(p));
    return buf;
}

}  // namespace

// topCount and Output are filled in after AddComponent returns, so Awake must not depend on them.
MatchReport* MatchReport::Create(int topCount, std::function<void(const std::string&)> output) {
    SceneObject* o = Engine::CreateObject("MatchReport");
    auto* report = o->AddComponent<MatchReport>();
    report->topCount = topCount;
    report->Output = std::move(output);
    return report;
}

// The handlers capture this, so their subscriptions must not outlive the report; OnDestroy drops
// them.
void MatchReport::Awake() {
    using namespace MatchEvent;
    auto& s = _subscriptions;
    s.push_back(
        MatchEvents::Subscribe<Spawned>([this](const Spawned& e) { Record(Kind::Spawn, e.who, nullptr); }));
    s.push_back(
        MatchEvents::Subscribe<Capture>([this](const Capture& e) { Record(Kind::Capture, e.who, nullptr); }));
    s.push_back(
        MatchEvents::Subscribe<TrailCut>([this](const TrailCut& e) { Record(Kind::TrailCut, e.who, e.by); }));
    s.push_back(
        MatchEvents::Subscribe<Death>([this](const Death& e) { Record(Kind::Death, e.who, e.killer); }));
    s.push_back(MatchEvents::Subscribe<Respawned>(
        [this](const Respawned& e) { Record(Kind::Respawn, e.who, nullptr); }));
    s.push_back(
        MatchEvents::Subscribe<Victory>([this](const Victory& e) { Record(Kind::Victory, e.who, nullptr); }));
    // The ranking line shows the shares; only the human's best is kept for the summary.
    s.push_back(MatchEvents::Subscribe<PercentChanged>([this](const PercentChanged& e) {
        if (e.who && e.who->OwnerID == 1) _human.bestShare = std::max(_human.bestShare, e.percent);
    }));
    // Starting from the current second delays the first block to the next one: created at 12.7 s,
    // the report first flushes at 13 s.
    _second = static_cast<int>(std::floor(Time::time()));
}

void MatchReport::OnDestroy() {
    _subscriptions.clear();
}

std::string MatchReport::Label(const Player* p) {
    if (!p) return "?";
    std::string name = p->PlayerName.empty() ? "#" + std::to_string(p->OwnerID) : p->PlayerName;
    return p->OwnerID == 1 ? name + " (you)" : name;
}

void MatchReport::Record(Kind e, Player* who, Player* other) {
    switch (e) {
        case Kind::Spawn:
            ++_spawns;
            break;
        case Kind::Capture:
            ++_captures;
            break;
        case Kind::TrailCut:
            ++_trailCuts;
            break;
        case Kind::Death:
            ++_deaths;
            if (other) ++_kills;
            break;
        case Kind::Respawn:
            ++_respawns;
            break;
        case Kind::Victory:
            break;
    }
    RecordHuman(e, who, other);
    // Names are stored as text now, so the entry stays readable if the player is gone by the
    // flush; the player itself is kept for its later share.
    _pending.push_back({e, Label(who), other ? Label(other) : std::string(), who});
}

void MatchReport::RecordHuman(Kind e, Player* who, Player* other) {
    bool human = who && who->OwnerID == 1;
    // Checked before the early return, because here the human is the killer and who is the victim.
    // A death by one's own hand is no kill.
    if (e == Kind::Death && other && other->OwnerID == 1 && who != other) ++_human.kills;
    if (!human) return;
    _human.bestShare = std::max(_human.bestShare, who->ZonePercent);
    // Place in the ranking counted from 1; 0 means no ZoneManager or not listed, and the death
    // line then leaves the rank out.
    auto rank = [who] {
        ZoneManager* zm = ZoneManager::instance.get();
        if (!zm) return 0;
        std::vector<Player*> ranking = zm->GetSortedPlayerList();
        auto it = std::find(ranking.begin(), ranking.end(), who);
        return it == ranking.end() ? 0 : static_cast<int>(it - ranking.begin()) + 1;
    };
    switch (e) {
        case Kind::Spawn:
        case Kind::Respawn:
            ++_human.lives;
            break;
        case Kind::Capture:
            ++_human.captures;
            break;
        case Kind::Death: {
            ++_human.deaths;
            std::string line = "died at " + Percent(who->ZonePercent);
            if (int r = rank()) line += ", rank " + std::to_string(r);
            _human.results.push_back(line +
                                     (other && other != who ? ", cut by " + Label(other) : std::string()));
            break;
        }
        case Kind::Victory:
            ++_human.wins;
            _human.results.push_back("won at " + Percent(who->ZonePercent));
            break;
        case Kind::TrailCut:
            break;
    }
}

std::vector<std::string> MatchReport::Summary() const {
    std::vector<std::string> out;
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    out.push_back(
        "you: " + count(_human.lives, "life", "lives") + ", " + count(_human.deaths, "death", "deaths") +
        ", " + count(_human.captures, "capture", "captures") + ", " + count(_human.kills, "kill", "kills") +
        ", " + count(_human.wins, "win", "wins") + ", best share " + Percent(_human.bestShare));
    // Numbers the endings, not the spawns: a death followed by a win gives life 1 and life 2, and
    // a life still going on has no line.
    for (size_t i = 0; i < _human.results.size(); ++i)
        out.push_back("  life " + std::to_string(i + 1) + ": " + _human.results[i]);
    out.push_back("board: " + RankingLine());
    return out;
}

void MatchReport::LateUpdate() {
    int now = static_cast<int>(std::floor(Time::time()));
    if (now > _second) {
        // A long frame that jumps from 10 to 13 gives one block headed 13, holding what happened
        // since the last flush.
        Flush(now);
        _second = now;
    }
}

std::string MatchReport::RankingLine() const {
    ZoneManager* zm = ZoneManager::instance.get();
    if (!zm) return "no board";
    std::vector<Player*> ranking = zm->GetSortedPlayerList();
    std::string line;
    int shown = 0;
    for (Player* p : ranking) {
        if (shown >= topCount) break;
        if (!line.empty()) line += "  ";
        line += std::to_string(++shown) + ". " + Label(p) + " " + Percent(p->ZonePercent);
    }
    return line + "  [" + std::to_string(zm->GetNbPlayers()) + " on board]";
}

void MatchReport::Flush(int second) {
    char head[32];
    std::snprintf(head, sizeof head, "%4ds  ", second);
    Write(head + RankingLine());
    for (const Entry& e : _pending) {
        // Seven spaces match the width of the "%4ds  " head, so entries line up under the ranking.
        std::string line = "       ";
        switch (e.event) {
            case Kind::Spawn:
                line += "spawn    " + e.who;
                break;
            case Kind::Capture:
                line += "capture  " + e.who;
                // The share is read at flush time, not at the capture, so two captures by one
                // player in the same second show the same figure.
                if (Player* p = e.player.get()) line += " (now " + Percent(p->ZonePercent) + ")";
                break;
            case Kind::TrailCut:
                line += "cut      " + e.other + " cut the trail of " + e.who;
                break;
            case Kind::Death:
                line += "death    " + e.who + (e.other.empty() ? "" : ", killed by " + e.other);
                break;
            case Kind::Respawn:
                line += "respawn  " + e.who;
                break;
            case Kind::Victory:
                line += "victory  " + e.who;
                break;
        }
        Write(std::move(line));
    }
    _pending.clear();
}

void MatchReport::Write(std::string line) {
    if (Output) Output(line);
    _lines.push_back(std::move(line));
    // With an output, trimming waits for 2048 lines and then cuts to the newest 1024, so the front
    // erase runs once per 1024 lines rather than on each write. Without an output nothing is
    // dropped.
    if (Output && _lines.size() >= 2 * kKeptLines)
        _lines.erase(_lines.begin(), _lines.end() - static_cast<std::ptrdiff_t>(kKeptLines));
}
