#include "devtools/MatchReport.h"

#include <cmath>
#include <cstdio>

#include "territory/ZoneManager.h"

namespace {

std::string Percent(float p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(p));
    return buf;
}

}  // namespace

MatchReport* MatchReport::Create(int topCount, std::function<void(const std::string&)> output) {
    SceneObject* o = Engine::CreateObject("MatchReport");
    auto* report = o->AddComponent<MatchReport>();
    report->topCount = topCount;
    report->Output = std::move(output);
    return report;
}

void MatchReport::Awake() {
    _previous = Player::EventListener;
    Ref<MatchReport> self(this);
    Player::EventListener = [self, chained = _previous](Player::Event e, Player* who, Player* other) {
        if (MatchReport* r = self.get()) r->Record(e, who, other);
        if (chained) chained(e, who, other);
    };
    _second = static_cast<int>(std::floor(Time::time()));
}

void MatchReport::OnDestroy() {
    Player::EventListener = _previous;
}

std::string MatchReport::Label(const Player* p) {
    if (!p) return "?";
    std::string name = p->PlayerName.empty() ? "#" + std::to_string(p->OwnerID) : p->PlayerName;
    return p->OwnerID == 1 ? name + " (you)" : name;
}

void MatchReport::Record(Player::Event e, Player* who, Player* other) {
    if (e == Player::Event::Share) return;  // the ranking line shows the shares
    switch (e) {
        case Player::Event::Spawn:
            ++_spawns;
            break;
        case Player::Event::Capture:
            ++_captures;
            break;
        case Player::Event::TrailCut:
            ++_trailCuts;
            break;
        case Player::Event::Death:
            ++_deaths;
            if (other) ++_kills;
            break;
        case Player::Event::Respawn:
            ++_respawns;
            break;
        case Player::Event::Victory:
        case Player::Event::Share:
            break;
    }
    _pending.push_back({e, Label(who), other ? Label(other) : std::string(), who});
}

void MatchReport::LateUpdate() {
    int now = static_cast<int>(std::floor(Time::time()));
    if (now > _second) {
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
        std::string line = "       ";
        switch (e.event) {
            case Player::Event::Spawn:
                line += "spawn    " + e.who;
                break;
            case Player::Event::Capture:
                line += "capture  " + e.who;
                if (Player* p = e.player.get()) line += " (now " + Percent(p->ZonePercent) + ")";
                break;
            case Player::Event::TrailCut:
                line += "cut      " + e.other + " cut the trail of " + e.who;
                break;
            case Player::Event::Death:
                line += "death    " + e.who + (e.other.empty() ? "" : ", killed by " + e.other);
                break;
            case Player::Event::Respawn:
                line += "respawn  " + e.who;
                break;
            case Player::Event::Victory:
                line += "victory  " + e.who;
                break;
            case Player::Event::Share:
                break;
        }
        Write(std::move(line));
    }
    _pending.clear();
}

void MatchReport::Write(std::string line) {
    if (Output) Output(line);
    _lines.push_back(std::move(line));
    if (Output && _lines.size() >= 2 * kKeptLines)
        _lines.erase(_lines.begin(), _lines.end() - static_cast<std::ptrdiff_t>(kKeptLines));
}
