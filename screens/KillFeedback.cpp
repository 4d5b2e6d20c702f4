#include "screens/KillFeedback.h"

#include <algorithm>
#include <cmath>

#include "core/MatchEvent.h"
#include "participants/Player.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "screens/EffectKit.h"
#include "screens/UIManager.h"
#include "screens/UIRealTimeRankingElement.h"
#include "services/LocalizationManager.h"

namespace {
constexpr float kTextAbove = 2.6f;  // over the name label
// A burst spreads this far (screen pixels) around its centre.
constexpr float kBurstMargin = 24.f;
}  // namespace

std::string KillFeedback::KillText(const std::string& victim) {
    std::string text = LocalizationManager::GetInstance().GetValue("YOU_CUT").value_or("You cut {NAME}");
    std::string::size_type at = text.find("{NAME}");
    if (at == std::string::npos) return text + " " + victim;
    return text.replace(at, 6, victim);
}

void KillFeedback::Awake() {
    using namespace MatchEvent;
    _subscriptions.push_back(MatchEvents::Subscribe<Kill>([this](const Kill& e) {
        if (!e.killer || e.killer->OwnerID != 1 || !e.victim || e.victim == e.killer) return;
        if (FloatingText* old = _text.get()) Engine::Destroy(old->gameObject());
        Vector3 p = e.killer->transform()->position();
        FloatingText* t = FloatingText::Spawn(KillText(e.victim->PlayerName), {p.x, p.y + kTextAbove, -2.5f},
                                              Color{1.f, 0.86f, 0.25f, 1.f}, 84);
        t->duration = 1.4f;
        t->rise = 1.f;
        t->Follow(e.killer->transform());
        _text = t;
        _shakeLeft = kShakeSeconds;
        _shakeTime = 0.f;
    }));
    _subscriptions.push_back(MatchEvents::Subscribe<DeathBurst>([this](const DeathBurst& e) {
        if (e.who && e.who->IsIA && UnderRanking(e.position)) e.hidden = true;
    }));
}

void KillFeedback::OnDestroy() {
    _subscriptions.clear();
    Unshake();
}

bool KillFeedback::UnderRanking(Vector3 world) const {
    UIManager* ui = UIManager::Instance.get();
    Camera* cam = Camera::main();
    if (!ui || !cam) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    Vector2 screen{s.x, s.y};
    // The panel as a whole: the gaps between its rows are covered too.
    bool any = false;
    Vector2 lo, hi;
    std::vector<UIRealTimeRankingElement*> rows;
    for (const auto& row : ui->references.rankingElements) rows.push_back(row.get());
    rows.push_back(ui->references.localPlayerRanking.get());  // the human's own row below the top
    for (UIRealTimeRankingElement* r : rows) {
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        // The bar slides inside its row: the bar is what covers the board.
        RectTransform* rect =
            r->contentTransform ? r->contentTransform.get() : r->GetComponent<RectTransform>();
        if (!rect) continue;
        for (Vector3 corner : rect->GetWorldCorners()) {
            Vector2 c = RectTransformUtility::WorldToScreenPoint(rect, corner);
            if (!any) lo = hi = c;
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
            any = true;
        }
    }
    return any && screen.x >= lo.x - kBurstMargin && screen.x <= hi.x + kBurstMargin &&
           screen.y >= lo.y - kBurstMargin && screen.y <= hi.y + kBurstMargin;
}

// The camera follows late in the frame: take the last shake off before it moves, put the new one
// on after.
void KillFeedback::Update() {
    Unshake();
}

void KillFeedback::LateUpdate() {
    if (_shakeLeft <= 0.f) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    float dt = Time::deltaTime();
    _shakeTime += dt;
    _shakeLeft = std::max(0.f, _shakeLeft - dt);
    float fade = _shakeLeft / kShakeSeconds;
    float a = kShakeAmplitude * fade * fade;
    // Two unrelated frequencies: a jolt, not a wobble (and no draw from the match's random source).
    Vector3 offset{a * std::sin(_shakeTime * 83.f), a * std::sin(_shakeTime * 61.f + 1.3f), 0.f};
    Transform* t = cam->transform();
    t->SetPosition(t->position() + offset);
    _applied = offset;
    _camera = cam;
}

void KillFeedback::Unshake() {
    if (Camera* cam = _camera.get()) {
        Transform* t = cam->transform();
        t->SetPosition(t->position() - _applied);
    }
    _applied = Vector3::zero();
    _camera = {};
}
