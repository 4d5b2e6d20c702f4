/*
 * Finds rivals that are off screen but close to the human, and draws an arrow for each at the edge
 * of the match view. Find does the geometry in viewport pixels with y up; Draw checks that a match
 * is on and the human is alive, then flips the results into target pixels with y down. No arrows
 * are kept between frames.
 */
#include "screens/RivalArrows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "screens/UIManager.h"
#include "territory/Zone.h"

namespace {

bool TrailNear(const Player& rival, Vector2 at, float reach) {
    const ::LineRenderer* line = rival.LineRenderer();
    if (!line || !line->enabled()) return false;
    // Squared distances are compared, which spares a square root for each trail point.
    float reach2 = reach * reach;
    for (const Vector3& p : line->GetPositions())
        if ((p.xy() - at).sqrMagnitude() <= reach2) return true;
    return false;
}

}  // namespace

std::vector<RivalArrows::Arrow> RivalArrows::Find(const Camera& camera, const Player& human,
                                                  const std::vector<Player*>& rivals) {
    std::vector<Arrow> out;
    const Rect px = camera.pixelRect();
    // A view without room inside the inset gets no arrows; the clamps below also need their lower
    // bound not to exceed the upper.
    if (px.width <= 2.f * kInset || px.height <= 2.f * kInset) return out;
    const Vector3 me = human.transform()->position();
    auto toPixels = [&](Vector3 world) {
        Vector3 v = camera.WorldToViewportPoint(world);
        return Vector2{v.x * px.width, v.y * px.height};
    };
    const Vector2 from = toPixels(me);
    // The reach grows with the zoom: an orthographicSize of 10 gives 16 world units.
    const float nearBody = kNearBody * camera.orthographicSize;
    for (Player* r : rivals) {
        if (!r || r == &human || r->IsDead() || !r->IsStarted()) continue;
        Vector3 at = r->transform()->position();
        Vector3 v = camera.WorldToViewportPoint(at);
        if (v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f) continue;  // on screen
        bool near = (at.xy() - me.xy()).magnitude() <= nearBody || TrailNear(*r, me.xy(), kNearTrail);
        if (!near) continue;
        Vector2 d = toPixels(at) - from;
        float len = d.magnitude();
        // A rival at almost the same pixel gives no usable direction, and dividing by len could
        // blow up.
        if (len < 1e-3f) continue;
        d = d / len;
        // Where the ray from the human leaves the inset frame.
        float t = std::numeric_limits<float>::infinity();
        // Each axis gives the distance to the edge it heads for, and the smallest is the edge met
        // first. In a 1080 x 1920 view, from (540, 960) along (0.6, 0.8), the distances are 850
        // and 1162.5, so the tip lands at (1050, 1640).
        if (d.x > 0.f) t = std::min(t, (px.width - kInset - from.x) / d.x);
        if (d.x < 0.f) t = std::min(t, (kInset - from.x) / d.x);
        if (d.y > 0.f) t = std::min(t, (px.height - kInset - from.y) / d.y);
        if (d.y < 0.f) t = std::min(t, (kInset - from.y) / d.y);
        // t is negative when the human is himself beyond the inset edge; the tip then starts from
        // him and the clamps bring it inside.
        Vector2 tip = from + d * std::max(t, 0.f);
        tip.x = std::clamp(tip.x, kInset, px.width - kInset);
        tip.y = std::clamp(tip.y, kInset, px.height - kInset);
        Color c = r->PlayerZone() ? r->PlayerZone()->Color : r->ExplosionColor();
        out.push_back({tip, d, Color{c.r, c.g, c.b, 1.f}, r});
    }
    return out;
}

Camera* RivalArrows::TargetCamera() const {
    return Camera::main();
}

void RivalArrows::Draw(DrawList& list, const RenderView& view) {
    UIManager* ui = UIManager::Instance.get();
    ZoneManager* zones = ZoneManager::Instance();
    const Camera* camera = view.camera;
    if (!ui || !zones || !camera || ui->CurrentScreen() != UIManager::Screen::Game) return;
    Player* human = zones->GetPlayerByID(1);
    if (!human || human->IsDead() || !human->IsStarted()) return;
    const RectInt& rect = view.pixelRect;
    auto onTarget = [&](Vector2 p) {
        return Vector2{static_cast<float>(rect.x) + p.x, static_cast<float>(rect.y + rect.height) - p.y};
    };
    for (const Arrow& a : Find(*camera, *human, zones->GetPlayers())) {
        // Target pixels have y down: flip the direction with the points.
        Vector2 tip = onTarget(a.tip), d{a.direction.x, -a.direction.y}, n{-d.y, d.x};
        // The first pass draws a dark shape 4 pixels larger, the second the rival's colour over
        // it, which leaves an outline.
        for (int pass = 0; pass < 2; ++pass) {
            float grow = pass == 0 ? 4.f : 0.f;
            // The notch lies about 16 pixels behind the tip and the back corners 26, so the quad
            // is an arrowhead with a cut-in base.
            Vector2 t = tip + d * grow, back = tip - d * (kSize + grow),
                    l = back + n * (kSize * 0.55f + grow), r = back - n * (kSize * 0.55f + grow),
                    notch = tip - d * (kSize * 0.62f);
            Color32 k = pass == 0 ? Color32(20, 22, 34, 200) : Color32::From(a.color);
            list.AddQuad({t.x, t.y, k}, {l.x, l.y, k}, {notch.x, notch.y, k}, {r.x, r.y, k});
        }
    }
}
