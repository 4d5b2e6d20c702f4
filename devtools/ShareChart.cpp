/*
 * Records share-over-time lines for the participants and saves them as a PNG. Match events and a
 * periodic sample in LateUpdate find a line through Of and extend it through Add; Close ends it
 * when its participant leaves or is spawned anew. _series and _owners run in parallel, so an
 * insert or erase in one must be made in the other. Write then takes the lines through Draw and
 * Render to the file.
 */
#include "devtools/ShareChart.h"

#include <algorithm>

#include "core/MatchEvent.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "territory/Zone.h"

ShareChart* ShareChart::Create() {
    return Engine::CreateObject("ShareChart")->AddComponent<ShareChart>();
}

void ShareChart::Awake() {
    using namespace MatchEvent;
    auto now = [] { return static_cast<float>(Time::time()); };
    auto& s = _subscriptions;
    // A participant spawned again (a new match, an object used again) starts a new line.
    s.push_back(MatchEvents::Subscribe<Spawned>([this, now](const Spawned& e) {
        // Must come before Of, which would otherwise find the old line and continue it.
        Close(e.who);
        if (Series* c = Of(e.who, true)) Add(*c, {now(), e.who->ZonePercent});
    }));
    // A revival continues the line that the death left open, so nothing is closed here.
    s.push_back(MatchEvents::Subscribe<Respawned>([this, now](const Respawned& e) {
        if (Series* c = Of(e.who, true)) Add(*c, {now(), e.who->ZonePercent});
    }));
    s.push_back(MatchEvents::Subscribe<PercentChanged>([this, now](const PercentChanged& e) {
        Series* c = Of(e.who, true);
        if (!c) return;
        // A capture is a step: the old share up to now, the new one from now.
        if (!c->points.empty()) Add(*c, {now(), c->points.back().y});
        // Going from 5% to 8% at 12 s adds (12, 5) and (12, 8), a vertical step instead of a slope
        // from the last sample.
        Add(*c, {now(), e.percent});
    }));
    s.push_back(MatchEvents::Subscribe<Death>([this, now](const Death& e) {
        if (Series* c = Of(e.who, true)) {
            Vector2 at{now(), e.who->ZonePercent};
            Add(*c, at);
            c->deaths.push_back(at);
        }
    }));
    s.push_back(MatchEvents::Subscribe<Victory>([this, now](const Victory& e) {
        if (Series* c = Of(e.who, true)) {
            Vector2 at{now(), e.percent};
            Add(*c, at);
            c->wins.push_back(at);
        }
    }));
    s.push_back(
        MatchEvents::Subscribe<ParticipantRemoved>([this](const ParticipantRemoved& e) { Close(e.who); }));
}

void ShareChart::OnDestroy() {
    _subscriptions.clear();
}

void ShareChart::LateUpdate() {
    double t = Time::time();
    if (t < _nextSample) return;
    // Counted from the present time, so a long frame is followed by one sample, not a burst of
    // missed ones.
    _nextSample = t + sampleSeconds;
    if (ZoneManager* zm = ZoneManager::Instance())
        for (Player* p : zm->GetPlayers())
            if (!p->IsDead())
                if (Series* c = Of(p, true)) Add(*c, {static_cast<float>(t), p->ZonePercent});
}

// The returned pointer goes into _series, so a later Of that creates a line, or a Close that
// erases one, can invalidate it. The null check also keeps p from matching the empty owners of
// closed lines.
ShareChart::Series* ShareChart::Of(Player* p, bool create) {
    if (!p) return nullptr;
    Series* found = nullptr;
    for (size_t i = 0; i < _owners.size() && !found; ++i)
        if (_owners[i].get() == p) found = &_series[i];
    if (!found && !create) return nullptr;
    if (!found) {
        Series s;
        s.name = p->PlayerName.empty() ? "#" + std::to_string(p->OwnerID) : p->PlayerName;
        s.human = p->OwnerID == 1;
        _series.push_back(std::move(s));
        _owners.emplace_back(p);
        found = &_series.back();
    }
    // The zone gets its colour a little after its participant appears.
    ::Zone* z = p->PlayerZone();
    // While alpha is zero the line keeps its gray default or the last colour it had.
    if (z && z->Color.a > 0.f) found->color = Color{z->Color.r, z->Color.g, z->Color.b, 1.f};
    return found;
}

// Flat stretches keep their two ends only, so an hour of standing still costs two points.
void ShareChart::Add(Series& s, Vector2 point) {
    auto& pts = s.points;
    // Keeps points in time order: an earlier one is moved up to the last one's time.
    if (!pts.empty() && point.x < pts.back().x) point.x = pts.back().x;
    // With (1, 5) and (2, 5) stored, adding (3, 5) leaves (1, 5) and (3, 5).
    if (pts.size() >= 2 && pts.back().y == point.y && pts[pts.size() - 2].y == point.y)
        pts.back().x = point.x;
    else
        pts.push_back(point);
    s.best = std::max(s.best, point.y);
    // At 4097 points the even positions stay, leaving 2049. best is kept apart, so a peak whose
    // point is dropped still counts in the legend.
    if (pts.size() > kMaxPoints) {
        std::vector<Vector2> kept;
        kept.reserve(pts.size() / 2 + 1);
        for (size_t i = 0; i < pts.size(); i += 2) kept.push_back(pts[i]);
        if (kept.back().x != pts.back().x) kept.push_back(pts.back());
        pts = std::move(kept);
    }
}

void ShareChart::Close(Player* p) {
    for (size_t i = 0; i < _owners.size(); ++i) {
        if (_owners[i].get() != p) continue;
        Series& s = _series[i];
        if (!s.points.empty()) Add(s, {static_cast<float>(Time::time()), s.points.back().y});
        // Clearing the owner keeps the line for the picture but lets Of start a fresh one for the
        // same player.
        _owners[i] = Ref<Player>();
        // One that left as it came (the human set up and replaced as a match starts) is no line.
        bool nothing = s.best <= 0.f && s.deaths.empty() && s.wins.empty() &&
                       (s.points.empty() || s.points.back().x - s.points.front().x < 0.25f);
        if (nothing) {
            _series.erase(_series.begin() + static_cast<std::ptrdiff_t>(i));
            _owners.erase(_owners.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

bool ShareChart::Render(const DrawList& list, Texture2D& out) {
    RenderBackend* backend = RenderBackend::Active();
    if (!backend) return false;
    RenderTexture target(list.width(), list.height(), 0);
    backend->RenderToTexture(list, target);
    out.SetFromTopDown(list.width(), list.height(), target.pixels().data());
    return true;
}

bool ShareChart::Write(const std::string& path, const std::string& title) const {
    DrawList list;
    Draw(list, _series, title, kWidth, kHeight);
    Texture2D picture;
    if (!Render(list, picture)) {
        Log::Error("Could not draw the chart " + path + ": no renderer");
        return false;
    }
    if (!picture.SavePNG(path)) {
        Log::Error("Could not write the chart " + path);
        return false;
    }
    return true;
}
