/*
 * Recolours the lines of cut trails and sends flames along them, and pulses the human's trail when
 * a rival is near. TrailCut events fill _burning; LateUpdate then draws the burns, drops those
 * that ended, runs the warning and last forgets the saved looks that are no longer needed. Both
 * effects share _looks, which holds each line as it was before the first tint. A look has to be
 * saved before a line is touched and kept until it is restored, or the tint itself would be stored
 * as the normal look.
 */
#include "screens/TrailEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MatchEvent.h"
#include "core/types/Maths.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"
#include "screens/EffectKit.h"

namespace {

const Color kFlameHot{1.f, 0.86f, 0.25f, 1.f};
const Color kFlame{1.f, 0.42f, 0.05f, 1.f};
const Color kEmber{0.78f, 0.12f, 0.04f, 0.95f};
const Color kWarn{0.95f, 0.1f, 0.12f, 0.95f};

Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Projects p onto the segment and clamps t to 0..1, so a point beyond an end is measured to that
// end. With a at (0,0), b at (10,0) and p at (12,0), t is 1.2, becomes 1, and the distance is 2. A
// segment of no length is treated as the point a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len = ab.sqrMagnitude();
    float t = len > 0.f ? std::clamp(Vector2::Dot(p - a, ab) / len, 0.f, 1.f) : 0.f;
    return Vector2::Distance(p, a + ab * t);
}

}  // namespace

float TrailEffects::DistanceToTrail(std::span<const Vector3> line, Vector2 point) {
    if (line.empty()) return std::numeric_limits<float>::infinity();
    if (line.size() == 1) return Vector2::Distance(point, line[0].xy());
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, SegmentDistance(point, line[i].xy(), line[i + 1].xy()));
    return best;
}

// DistanceToTrail(line, r) < kWarnDistance, answered without a root per segment and stopping at
// the first segment near enough: the least distance is under the limit exactly when one of them
// is, and a root is taken only for a square within rounding of the limit's.
bool TrailEffects::RivalNear(std::span<const Vector3> line, std::span<const Vector2> rivals) {
    if (line.empty() || rivals.empty()) return false;
    // The squared limit is 9, so these are 8.991 and 9.009: a square under the first is near, one
    // over the second is not, and only between them does the root decide.
    constexpr float kSure = kWarnDistance * kWarnDistance * 0.999f,
                    kOut = kWarnDistance * kWarnDistance * 1.001f;
    auto near = [](float d2) { return d2 < kSure || (d2 <= kOut && std::sqrt(d2) < kWarnDistance); };
    if (line.size() == 1)
        return std::any_of(rivals.begin(), rivals.end(),
                           [&](Vector2 r) { return near((r - line[0].xy()).sqrMagnitude()); });
    // Rivals well clear of the trail's box are clear of every segment.
    Vector2 lo = line[0].xy(), hi = lo;
    for (const Vector3& p : line) {
        lo = Vector2::Min(lo, p.xy());
        hi = Vector2::Max(hi, p.xy());
    }
    // The extra half unit keeps rounding in the box test from rejecting a rival that the exact
    // segment test would accept.
    const float reach = kWarnDistance + 0.5f;
    for (Vector2 r : rivals) {
        if (r.x < lo.x - reach || r.x > hi.x + reach || r.y < lo.y - reach || r.y > hi.y + reach) continue;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            Vector2 a = line[i].xy(), ab = line[i + 1].xy() - a;
            // The same projection as in SegmentDistance, but left as a square for near().
            float len = ab.sqrMagnitude();
            float t = len > 0.f ? std::clamp(Vector2::Dot(r - a, ab) / len, 0.f, 1.f) : 0.f;
            if (near((r - (a + ab * t)).sqrMagnitude())) return true;
        }
    }
    return false;
}

void TrailEffects::Awake() {
    ParticleSystem* fx = EffectKit::MakeSparks(transform(), "TrailFlames", 600);
    fx->main.startLifetime = MinMaxCurve(0.25f, 0.55f);
    fx->main.startSpeed = MinMaxCurve(0.4f, 1.8f);
    fx->main.startSize = MinMaxCurve(0.35f, 0.8f);
    fx->colorOverLifetime.enabled = true;
    fx->colorOverLifetime.color.SetKeys({{Color::white(), 0.f}, {Color{1.f, 0.55f, 0.4f, 1.f}, 1.f}},
                                        {{1.f, 0.f}, {0.9f, 0.5f}, {0.f, 1.f}});
    _flames = fx;
    _subscriptions.push_back(
        MatchEvents::Subscribe<MatchEvent::TrailCut>([this](const MatchEvent::TrailCut& e) {
            if (!e.who) return;
            // Saved comes before Burn first tints the lines. If the warning was already pulsing
            // this trail, the entry exists and still holds the untinted look.
            Saved(e.who);
            // A second cut during a burn adds no second entry, so flames are not emitted twice a
            // frame.
            if (std::none_of(_burning.begin(), _burning.end(),
                             [&](const Ref<Player>& p) { return p.get() == e.who; }))
                _burning.emplace_back(e.who);
        }));
}

void TrailEffects::OnDestroy() {
    _subscriptions.clear();
    // Lines still tinted get their own look back before the saved copies are lost.
    for (Look& look : _looks) Restore(look);
    _looks.clear();
}

bool TrailEffects::ShowsFireOn(const Player* p) const {
    return p &&
           std::any_of(_burning.begin(), _burning.end(), [p](const Ref<Player>& b) { return b.get() == p; });
}

// A missing line yields the default look, white at width 1, and ApplyTo skips a missing line, so
// callers need no check of their own.
TrailEffects::LineLook TrailEffects::LineLook::Of(const LineRenderer* line) {
    if (!line) return {};
    return {line->startColor, line->endColor, line->widthMultiplier};
}

void TrailEffects::LineLook::ApplyTo(LineRenderer* line) const {
    if (!line) return;
    line->startColor = start;
    line->endColor = end;
    line->widthMultiplier = width;
}

// Returns the stored look, or records the current one on first use. The pointer leads into _looks
// and is good only until that vector changes, so use it at once and don't keep it.
TrailEffects::Look* TrailEffects::Saved(Player* p) {
    for (Look& look : _looks)
        if (look.player.get() == p) return &look;
    _looks.push_back({p, LineLook::Of(p->LineRenderer()), LineLook::Of(p->LineRendererForBurning.get())});
    return &_looks.back();
}

void TrailEffects::Restore(Look& look) {
    Player* p = look.player.get();
    if (!p) return;
    look.trail.ApplyTo(p->LineRenderer());
    look.burn.ApplyTo(p->LineRendererForBurning.get());
}

// The cut part burns back from the cut towards the trail's start, the rest forward towards its
// owner: flames sit on both fronts, the lines glow between ember and flame.
void TrailEffects::Burn(Player* p, float time) {
    // The sine is brought into 0..1 to serve as a mixing share. OwnerID shifts its phase, so
    // trails burning together don't flicker in step.
    float flicker = 0.5f + 0.5f * std::sin(time * 19.f + static_cast<float>(p->OwnerID) * 1.7f);
    Color front = Mix(kFlame, kFlameHot, flicker);
    ParticleSystem* fx = _flames.get();
    auto flames = [fx, front](const std::vector<Vector3>& pts, bool frontAtEnd) {
        if (pts.empty()) return;
        Vector3 f = frontAtEnd ? pts.back() : pts.front();
        EffectKit::Burst(fx, {f.x, f.y, f.z - 0.4f}, front, 4);
        // Embers along what is still to burn, a few each frame.
        // The spread comes from the front's position; left of the origin it is negative, so it
        // is taken whole and unsigned before the modulo (NaN or far off gives none).
        const size_t n = pts.size();
        const float spread = std::fabs(f.x) * 13.f;
        const size_t salt = spread < 65536.f ? static_cast<size_t>(spread) : 0u;
        // One ember for every four points, at most three: 8 points give 2, fewer than 4 give none.
        for (size_t k = 0; k < std::min<size_t>(3, n / 4); ++k) {
            // Scatters the picks without a random generator; the modulo keeps them in range, and n
            // is not 0 here. With 8 points and a salt of 26, k = 0 picks point 2 and k = 1 picks
            // point 1.
            const Vector3& e = pts[(k * 7919 + n * 31 + salt) % n];
            EffectKit::Burst(fx, {e.x, e.y, e.z - 0.3f}, kEmber, 1);
        }
    };
    if (::LineRenderer* burn = p->LineRendererForBurning.get()) {
        burn->startColor = kEmber;
        burn->endColor = front;
        burn->widthMultiplier = 1.15f;
        flames(burn->GetPositions(), true);
    }
    // The mirror of the burning part: here the front is the first point, so the two colours change
    // ends.
    if (::LineRenderer* trail = p->LineRenderer()) {
        trail->startColor = front;
        trail->endColor = kEmber;
        trail->widthMultiplier = 1.15f;
        flames(trail->GetPositions(), false);
    }
}

void TrailEffects::Warn(float dt) {
    ZoneManager* zm = ZoneManager::instance.get();
    Player* human = zm ? zm->GetPlayerByID(1) : nullptr;
    bool near = false;
    ::LineRenderer* line = human ? human->LineRenderer() : nullptr;
    // A burning human is left out, or the pulse would paint over the fire colours Burn has just
    // set. At least two points are needed for a trail with any length.
    if (human && line && !human->IsDead() && !human->IsBurning() && !human->InZone() &&
        line->positionCount() >= 2) {
        std::vector<Vector2> rivals;
        for (Player* p : zm->GetPlayers())
            if (p != human && !p->IsDead() && p->gameObject()->activeInHierarchy())
                rivals.push_back(p->transform()->position().xy());
        near = RivalNear(line->GetPositions(), rivals);
    }
    if (!near) {
        // The look is restored once, in the frame the warning ends. If the trail has caught fire
        // meanwhile, its colours stay, and the end of the burn restores them.
        if (_warning && !ShowsFireOn(human))
            for (Look& look : _looks)
                if (look.player.get() == human) Restore(look);
        _warning = false;
        // The next warning then starts from the normal look, as k is 0 at pulse 0.
        _pulse = 0.f;
        return;
    }
    Look* look = Saved(human);
    _warning = true;
    _pulse += dt;
    // Swings smoothly from 0 to 1 and back four times a second. After 0.125 s the cosine is -1 and
    // k is 1: full warning colour and 1.35 times the width.
    float k = 0.5f - 0.5f * std::cos(_pulse * kPulseHz * 2.f * Maths::PI);
    // Mixed from the saved look, since the line itself still carries the last frame's tint and the
    // colour would drift towards red.
    line->startColor = Mix(look->trail.start, kWarn, k);
    line->endColor = Mix(look->trail.end, kWarn, k);
    line->widthMultiplier = look->trail.width * (1.f + 0.35f * k);
}

void TrailEffects::LateUpdate() {
    float dt = Time::deltaTime();
    _time += dt;
    for (const Ref<Player>& ref : _burning)
        if (Player* p = ref.get(); p && p->IsBurning()) Burn(p, _time);
    // A burn that ended (home in time, or dead) gives the trail its colours back.
    std::erase_if(_burning, [this](const Ref<Player>& ref) {
        Player* p = ref.get();
        if (p && p->IsBurning()) return false;
        for (Look& look : _looks)
            if (look.player.get() == p && p) Restore(look);
        return true;
    });
    // Runs after ended burns have left _burning, because Warn asks ShowsFireOn whether the fire
    // still owns the human's lines.
    Warn(dt);
    // A look is dropped when its player is gone or no effect holds his lines. The next effect then
    // saves them afresh, with whatever colours they have by that time.
    std::erase_if(_looks, [this](const Look& look) {
        Player* p = look.player.get();
        return !p || (!ShowsFireOn(p) && !(_warning && p->OwnerID == 1));
    });
}
