/*
 * Rewards captures with a floating percentage, sparks and a flash, driven by three match events.
 * Capture stores the human player's percentage and trail, the next PercentChanged turns the
 * difference into text, and CaptureShown starts the flash and the sparks along the stored trail.
 * The text and sparks are for the human player, while flashes appear for any owner. LateUpdate
 * ages the flashes and removes them when they end or their zone goes.
 */
#include "screens/CaptureReward.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/MatchEvent.h"
#include "participants/Player.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"
#include "screens/EffectKit.h"
#include "territory/Zone.h"

namespace {

constexpr float kFlashZ = -0.06f;  // just in front of the territories
constexpr float kPopHeight = 1.2f;
const Color kPopColor{1.f, 0.84f, 0.2f, 1.f};

Color Lighter(Color c, float towardsWhite) {
    return Color{c.r + (1.f - c.r) * towardsWhite, c.g + (1.f - c.g) * towardsWhite,
                 c.b + (1.f - c.b) * towardsWhite, 1.f};
}

bool IsHuman(const Player* p) {
    return p && p->OwnerID == 1;
}

}  // namespace

std::string CaptureReward::PopText(float gain) {
    // Written as a negated comparison so that a NaN gain also gives no text.
    if (!(gain >= kSmallestPop)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "+%.1f%%", static_cast<double>(gain));
    return buf;
}

void CaptureReward::Awake() {
    _sparks = EffectKit::MakeSparks(transform(), "CaptureSparks", 400);
    using namespace MatchEvent;
    _subscriptions.push_back(MatchEvents::Subscribe<Capture>([this](const Capture& e) {
        if (!IsHuman(e.who)) return;
        _pending = true;
        _sparkled = false;
        // The baseline for the gain: a percentage of 12.0 here and 14.5 in the next PercentChanged
        // pops up as "+2.5%".
        _before = e.who->ZonePercent;
        _trail = e.who->Points();
    }));
    _subscriptions.push_back(MatchEvents::Subscribe<PercentChanged>([this](const PercentChanged& e) {
        if (!_pending || !IsHuman(e.who)) return;
        // Cleared before the early returns, so one capture uses up one change even when the gain
        // is too small to show.
        _pending = false;
        std::string text = PopText(e.percent - _before);
        if (text.empty() || _trail.empty()) return;
        Vector2 lo = _trail.front(), hi = _trail.front();
        for (Vector2 p : _trail) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // The middle of the trail's bounding box, not the average of its points, so densely
        // sampled stretches do not pull the text aside.
        Vector2 c = (lo + hi) * 0.5f;
        FloatingText::Spawn(text, {c.x, c.y + kPopHeight, -2.f}, kPopColor, 84);
    }));
    _subscriptions.push_back(MatchEvents::Subscribe<CaptureShown>([this](const CaptureShown& e) {
        StartFlash(e.zone);
        // The flag limits the sparks to one shower per capture, even if CaptureShown arrives again
        // before the next one.
        if (e.zone && IsHuman(e.zone->Owner.get()) && !_sparkled) Sparkle(e.zone);
    }));
}

int CaptureReward::FlashCount(const Zone* zone) const {
    // A null zone counts all running flashes.
    return static_cast<int>(std::count_if(_flashes.begin(), _flashes.end(),
                                          [zone](const Flash& f) { return !zone || f.zone.get() == zone; }));
}

void CaptureReward::OnDestroy() {
    // The handlers capture this, so the subscriptions are dropped before anything else is taken
    // down.
    _subscriptions.clear();
    for (Flash& f : _flashes)
        if (SceneObject* o = f.object.get()) Engine::Destroy(o);
    _flashes.clear();
}

void CaptureReward::StartFlash(Zone* zone) {
    MeshFilter* created = zone ? zone->CreatedMesh.get() : nullptr;
    if (!created || !created->sharedMesh() || created->sharedMesh()->triangles().empty()) return;
    SceneObject* o = Engine::CreateObject("CaptureFlash", transform());
    // The flash gets its own copy of the mesh, so it keeps its shape when the zone's CreatedMesh
    // changes.
    auto mesh = std::make_shared<Mesh>(*created->sharedMesh());
    o->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>(Shader::UnlitColor);
    m->name = "CaptureFlash";
    m->SetRenderQueue(EffectKit::kQueue);
    r->SetMaterial(m);
    r->sortingOrder = EffectKit::kOrderFlash;
    Bounds b = mesh->bounds();
    Flash f{o, zone, {b.center.x, b.center.y}, 0.f};
    // Run once at age 0, so the flash has its colour, size and place before the first LateUpdate.
    Animate(f);
    _flashes.push_back(std::move(f));
}

void CaptureReward::Sparkle(Zone* zone) {
    _sparkled = true;
    Color own = Lighter(zone->Color, 0.35f);
    // The new edge is the trail that closed the loop: sparks of the land's colour and of gold.
    for (size_t i = 0; i < _trail.size(); i += 2) {
        Vector3 at{_trail[i].x, _trail[i].y, -0.3f};
        EffectKit::Burst(_sparks.get(), at, own, 1);
        EffectKit::Burst(_sparks.get(), at, kPopColor, 1);
    }
}

// Light at first, settling into the zone's colour while it fades; a slight swell at the start.
void CaptureReward::Animate(Flash& f) {
    SceneObject* o = f.object.get();
    if (!o) return;
    float t = std::clamp(f.age / kFlashSeconds, 0.f, 1.f);
    Zone* zone = f.zone.get();
    Color base = zone ? zone->Color : Color::white();
    Color c = Lighter(base, 0.75f * (1.f - t));
    // Set after Lighter, which returns full opacity. Alpha holds at 0.95 up to t = 0.35, is 0.475
    // at t = 0.675 and reaches 0 at t = 1.
    c.a = t < 0.35f ? 0.95f : 0.95f * (1.f - (t - 0.35f) / 0.65f);
    if (auto* r = o->GetComponent<MeshRenderer>()) {
        MaterialPropertyBlock block;
        block.SetColor("_Color", c);
        r->SetPropertyBlock(block);
    }
    // Starts at 1.05 and is back to 1 a third of the way through.
    float swell = 1.f + 0.05f * std::max(0.f, 1.f - t * 3.f);
    Transform* tr = o->transform();
    tr->SetLocalScale({swell, swell, 1.f});
    // Scaling works from the origin, so this offset keeps the centre still: at 10 with a swell of
    // 1.05, 10.5 - 0.5 = 10.
    tr->SetPosition({f.centre.x * (1.f - swell), f.centre.y * (1.f - swell), kFlashZ});
}

void CaptureReward::LateUpdate() {
    float dt = Time::deltaTime();
    for (Flash& f : _flashes) {
        f.age += dt;
        Animate(f);
    }
    // The scene object is destroyed along with its entry, since the list is what tracks it.
    std::erase_if(_flashes, [](Flash& f) {
        bool done = f.age >= kFlashSeconds || !f.zone || f.zone->IsDestroyed;
        if (done)
            if (SceneObject* o = f.object.get()) Engine::Destroy(o);
        return done;
    });
}
