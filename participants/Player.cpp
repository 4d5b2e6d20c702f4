#include "participants/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/Playground.h"
#include "core/AutoDesactive.h"
#include "core/FollowTarget.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/VibrationUtils.h"
#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "participants/IA.h"
#include "participants/ParticipantCosts.h"
#include "participants/ProgressCanvas.h"
#include "participants/TrailCollider.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "screens/UIManager.h"
#include "territory/EndGameZone.h"
#include "territory/Zone.h"
#include "territory/ZoneManager.h"

namespace {

constexpr float kTrailZ = 0.5f;
constexpr float kTrailStretch = 0.5f;
constexpr float kDeadBeyondZ = 50.f;
const Vector3 kRefreshBox{0.5f, 0.5f, 0.5f};

GameManager* GM() {
    return GameManager::instance.get();
}

bool Switch(bool (GameManager::*flag)() const) {
    GameManager* gm = GM();
    return gm && (gm->*flag)();
}

bool LevelsOn() {
    return Switch(&GameManager::EnableLevelKill) || Switch(&GameManager::EnableLevelZone);
}

void RecordBest(AchievementKeys key, int value) {
    if (auto* am = AchievementManager::instance.get()) am->SetPersistentData(key, value, true);
}

FollowTarget* FollowOf(SceneObject* o) {
    return o ? o->GetComponent<FollowTarget>() : nullptr;
}

// The joystick on screen, when the game screen has one; otherwise the same axes from the keys,
// the gamepad or a pilot feeding them.
Vector3 JoystickAxes() {
    static Ref<Joystick> cached;
    static int lookedUpAt = -1000;
    // Looked up again now and then (the screens may add one); the clock restarts with the engine.
    if (!cached && (Time::frameCount() < lookedUpAt || Time::frameCount() - lookedUpAt > 60)) {
        cached = Engine::FindObjectOfType<Joystick>();
        lookedUpAt = Time::frameCount();
    }
    if (Joystick* j = cached.get(); j && j->isActiveAndEnabled())
        return {j->Horizontal(), j->Vertical(), 0.f};
    return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), 0.f};
}

// Floating canvases are drawn with the game camera; naming it saves every canvas a search for
// the main camera each frame.
void AttachCanvasCamera(SceneObject* o, Camera* cam) {
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && cam) canvas->worldCamera = cam;
}

void SetLineColor(::LineRenderer* line, Color c) {
    if (!line) return;
    line->startColor = c;
    line->endColor = c;
}

}  // namespace

Player::Player() {
    RegisterMethod("StartAnim", [this] { StartAnim(); });
    RegisterMethod("DelayedShowRVPanel", [this] { DelayedShowRVPanel(); });
    RegisterMethod("WinFinish", [this] { WinFinish(); });
    RegisterMethod("DelayedSizeUp", [this] {
        // Level-up feedback: a short pulse of the body over its new size.
        Transform* t = transform();
        Vector3 s = t->localScale();
        Sequence::Create().Append(Tweens::Scale(t, s * 1.15f, 0.1f)).Append(Tweens::Scale(t, s, 0.15f));
    });
    zoneList.reserve(20);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Player::Start() {
    _rigidBody = GetComponent<Rigidbody2D>();
    _hitCollider = GetComponent<CircleCollider2D>();
    if (CircleCollider2D* hit = _hitCollider.get()) _hitRadius = hit->radius();
    UpdateSpeed();

    _zone = Zone ? Zone->GetComponent<::Zone>() : nullptr;
    if (!_zone) Log::Error("Player: started without a zone; owner " + std::to_string(OwnerID));

    _cam = Camera::main();
    if (SceneObject* label = Engine::Instantiate(PlayerNameObject)) {
        _playerNameObject = label;
        AttachCanvasCamera(label, _cam.get());
        if (FollowTarget* follow = FollowOf(label)) {
            follow->SetTarget(transform());
            label->transform()->SetPosition(transform()->position() + follow->references.offset);
            _playerNameOrigOffset = follow->references.offset;
        }
        if (Text* text = label->GetComponentInChildren<Text>(true)) {
            text->text = PlayerName;
            if (_zone) text->color = _zone->ScoreColor;
        }
    }

    _ia = GetComponent<IA>();
    _lineRenderer = GetComponent<::LineRenderer>();

    if (SceneObject* crown = Engine::Instantiate(CrownPrefab)) {
        Crown = crown;
        if (FollowTarget* follow = FollowOf(crown)) follow->SetTarget(transform());
        crown->SetActive(false);
    }

    if (!IsIA) SetKillCount(0);
    RefreshRanking();

    if (IsIA) {
        _started = true;
        if (_zone) _zone->SetPlayerStartShadow(false);
    } else {
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(false);
        if (_zone) _zone->SetPlayerStartShadow(false);
        if (Camera* cam = Camera::main())
            if (FollowTarget* follow = FollowOf(cam->gameObject())) follow->SetTarget(transform());
        Invoke("StartAnim", 0.5f);
    }

    // The trail's trigger lives on an object of its own: were it part of this body, the
    // participant could never touch its own trail.
    SceneObject* trail = Engine::CreateObject("TrailCollider_" + std::to_string(OwnerID));
    trail->tag = "TrailCollider";
    trail->layer = IsIA ? 9 : 0;
    auto* edge = trail->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.5f);
    edge->isTrigger = true;
    auto* body = trail->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0.f;
    trail->AddComponent<TrailCollider>()->OwnerID = OwnerID;
    _trailColliderObject = trail;
    _trailCollider = edge;

    ClearTrails();
    DressDefaultSkin();

    if (FollowTarget* follow = FollowOf(Crown.get()))
        follow->references.offset = {0.f, 0.f, -(CrownOffset() + 1.f)};

    if (Switch(&GameManager::EnableLevelZone)) {
        if (SceneObject* bar = Engine::Instantiate(ProgressCanvasPrefab)) {
            _currentProgressCanvas = bar->GetComponent<ProgressCanvas>();
            AttachCanvasCamera(bar, _cam.get());
            if (FollowTarget* follow = FollowOf(bar)) {
                follow->SetTarget(transform());
                bar->transform()->SetPosition(transform()->position() + follow->references.offset);
            }
            if (ProgressCanvas* pc = _currentProgressCanvas.get()) {
                pc->SetFill(0, false);
                if (_zone) pc->SetLevelBarColor(_zone->ShadowColor);
            }
        }
        if (IsIA) AddXp(Random::Range(0, 250));
    }

    Tell(Event::Spawn);
}

// Until the skin catalogue arrives every participant wears the plain cube in its zone's colour.
void Player::DressDefaultSkin() {
    Transform* container = SkinContainer ? SkinContainer.get() : transform();
    SceneObject* model = Engine::Instantiate("CUBE", container);
    if (!model) return;
    Skin = model;
    if (!IsIA) model->SetActive(false);
    if (_zone) SetColor(_zone->Color);
    SkinId = "CUBE";
}

// The worn skin's crown height; the plain cube has none.
float Player::CrownOffset() const {
    return 0.f;
}

void Player::UpdateSpeed() {
    GameManager* gm = GM();
    if (!gm) return;
    _baseSpeed = gm->PlayerSpeed;
    _baseSpeedIA = gm->IASpeed;
    _baseRotationSpeed = gm->PlayerRotationSpeed;
    _baseRotationSpeedIA = gm->IARotationSpeed;
}

void Player::StartAnim() {
    FollowTarget* camFollow = nullptr;
    if (Camera* cam = Camera::main()) camFollow = FollowOf(cam->gameObject());
    if (camFollow) camFollow->SetTarget(nullptr);

    if (SceneObject* label = _playerNameObject.get()) label->SetActive(true);
    if (_zone) {
        _zone->SetPlayerStartShadow(true);
        transform()->SetPosition({_zone->Offset.x, _zone->Offset.y, -15.f});
    }
    if (SceneObject* skin = Skin.get(); skin && !Switch(&GameManager::HidePlayer)) skin->SetActive(true);

    Transform* t = transform();
    Ref<Player> self(this);
    Sequence::Create()
        .Append(Tweens::LocalMoveZ(t, 0.f, 0.25f))
        .AppendCallback([self] {
            if (self && self->_zone) self->_zone->SetPlayerStartShadow(false);
        })
        .Append(Tweens::Scale(t, {1.2f, 1.2f, 0.5f}, 0.1f))
        .Append(Tweens::Scale(t, {0.8f, 0.8f, 2.f}, 0.1f))
        .Append(Tweens::Scale(t, {1.f, 1.f, 1.f}, 0.1f))
        .AppendCallback([self] {
            if (!self) return;
            self->_started = true;
            if (Camera* cam = Camera::main())
                if (FollowTarget* follow = FollowOf(cam->gameObject())) {
                    follow->SetEnabled(true);
                    follow->SetTarget(self->transform());
                }
        })
        .SetTarget(TweenTarget(t));
}

// ---------------------------------------------------------------------------------------------
// Every frame

Vector3 Player::SteeringDirection(float& turn, float& speed) {
    float t = Maths::Clamp01(static_cast<float>(_level - 1) / 19.f);
    Vector3 pos = transform()->position();
    if (IsIA) {
        Vector3 target = _ia ? _ia->_pointToReach : pos;
        if (LevelsOn()) {
            turn = Maths::Lerp(_baseRotationSpeedIA, _baseRotationSpeedIA + 2.f, t);
            speed = Maths::Lerp(_baseSpeedIA, _baseSpeedIA + 4.f, t);
        } else {
            turn = _baseRotationSpeedIA;
            speed = _baseSpeedIA;
        }
        return target - pos;
    }
    Vector3 j = JoystickAxes().normalized();
    if (j.sqrMagnitude() < 0.00001f) j = _lastMovement;
    _lastMovement = j;
    if (LevelsOn()) {
        turn = Maths::Lerp(_baseRotationSpeed, _baseRotationSpeed + 1.f, t);
        GameManager* gm = GM();
        Camera* cam = _cam.get();
        float ratio =
            (cam && gm && gm->CameraMinSize > 0.f) ? cam->orthographicSize / gm->CameraMinSize : 1.f;
        speed = _baseSpeed * ratio;
    } else {
        turn = _baseRotationSpeed;
        speed = _baseSpeed;
    }
    return j;
}

void Player::Update() {
    if (!_started) return;
    GameManager* gm = GM();
    if (gm && gm->HidePseudos())
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(false);
    if (!gm || !gm->IsStarted) return;

    Transform* t = transform();
    if (_isDead) {
        if (t->position().z > kDeadBeyondZ) Die(true);
        return;
    }
    if (!_firstZoneUpdate) {
        _firstZoneUpdate = true;
        SetPercent();
    }

    // The round board holds everyone in (z counts in the length); a map's outline does not.
    if (!gm->IsMapsGame())
        if (Playground* board = Playground::Instance.get()) {
            Vector3 p = t->position();
            float m = p.magnitude();
            if (m > board->Radius && m > 0.f) t->SetPosition(p * (board->Radius / m));
        }

    if (!gm->EnableNewCutAlgo() && _zone) {
        if (_zone->IsPointInside(t->position()))
            OnZoneEnter();
        else
            OnZoneExit();
    }

    float turn = 0.f, speed = 0.f;
    Vector3 d = SteeringDirection(turn, speed);
    float angle = std::atan2(d.y, d.x) * 57.29578f - 90.f;
    Quaternion target = Quaternion::AngleAxis(angle, {0.f, 0.f, 1.f});
    // The frame step is capped, so one long frame turns no further than a 25 fps one.
    float dt = Time::deltaTime();
    t->SetRotation(Quaternion::Lerp(t->rotation(), target, Maths::Clamp01(turn * std::min(dt, 0.04f))));

    if (Rigidbody2D* body = _rigidBody.get()) {
        body->angularVelocity = 0.f;
        Vector3 up = t->up();
        body->velocity = Vector2{up.x, up.y}.normalized() * speed;
    }

    Vector3 pos = t->position();
    if (gm->EnableNewCutAlgo()) {
        frameTimeCuttingPoints += dt;
        if (frameTimeCuttingPoints > frameTimeToPrintCuttingPoints) {
            _cuttingPoints.push_back(pos.xy());
            frameTimeCuttingPoints = 0.f;
        }
    }

    if (!_inZone) {
        frameTime += dt;
        if (frameTime > frameTimeToPrint) {
            _points.push_back(pos.xy());
            frameTime = 0.f;
        }
        if (Vector3::Distance(_lastTrailPos, pos) > kTrailStretch) {
            _lastTrailPos = pos;
            if (_inOtherZone)
                if (PoolManager* pools = PoolManager::instance.get())
                    if (SceneObject* mask = pools->GetTrailMask()) {
                        Transform* mt = mask->transform();
                        Vector3 s = mt->localScale();
                        mt->SetLocalScale({s.x, t->localScale().y, s.z});
                        mt->SetPosition(pos + Vector3{0.f, 0.f, 0.25f});
                        mt->SetEulerAngles(t->eulerAngles() + Vector3{0.f, 0.f, 90.f});
                        _trailMasks.emplace_back(mask);
                    }
            if (::LineRenderer* line = _lineRenderer.get()) {
                if (line->positionCount() == 0) line->AddPosition({_lastPos.x, _lastPos.y, kTrailZ});
                line->AddPosition({pos.x, pos.y, kTrailZ});
                // The collider trails two points behind the head, so the head never touches it.
                if (line->positionCount() >= 4 && !_isBurning)
                    if (EdgeCollider2D* edge = _trailCollider.get()) {
                        const auto& lp = line->GetPositions();
                        std::vector<Vector2> pts;
                        pts.reserve(lp.size() - 2);
                        for (size_t i = 0; i + 2 < lp.size(); ++i) pts.push_back(lp[i].xy());
                        edge->SetPoints(std::move(pts));
                        SceneObject* o = edge->gameObject();
                        if (!o->activeSelf()) o->SetActive(true);
                        if (auto* tc = o->GetComponent<TrailCollider>()) {
                            tc->Init();
                            tc->OwnerID = OwnerID;
                        }
                        PathfindingSystem::Get().UpdateGraphs(Bounds(pos, kRefreshBox));
                    }
            }
        }
    }
    _lastPos = pos;
}

void Player::ClearTrails() {
    if (EdgeCollider2D* edge = _trailCollider.get()) {
        if (GameManager* gm = GM())
            for (Vector2 p : edge->points()) gm->AddAstarRecalculation(Bounds(Vector3(p), kRefreshBox));
        edge->SetPoints({});
        edge->gameObject()->SetActive(false);
    }
    for (auto& mask : _trailMasks)
        if (SceneObject* m = mask.get()) m->SetActive(false);
    _trailMasks.clear();
    if (::LineRenderer* line = _lineRenderer.get()) line->SetPositionCount(0);
    if (::LineRenderer* burning = LineRendererForBurning.get()) burning->SetPositionCount(0);
}

void Player::SetColor(Color color) {
    if (SceneObject* skin = Skin.get())
        for (Renderer* r : skin->GetComponentsInChildren<Renderer>(true)) {
            MaterialPropertyBlock block;
            r->GetPropertyBlock(block);
            block.SetColor("_Color", color);
            r->SetPropertyBlock(block);
        }
    _color = color;
    Color trail{color.r, color.g, color.b, 0.5f};
    SetLineColor(_lineRenderer.get(), trail);
    SetLineColor(LineRendererForBurning.get(), trail);
}

// ---------------------------------------------------------------------------------------------
// Contacts

void Player::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    SceneObject* o = other->gameObject();
    if (o->CompareTag("TrailCollider")) {
        if (_isDead) return;
        auto* trail = o->GetComponent<TrailCollider>();
        if (!trail) return;
        if (trail->OwnerID == OwnerID) {
            if (trail->IsActive) Hit(trail, this);
            return;
        }
        ZoneManager* zm = ZoneManager::instance.get();
        if (Player* owner = zm ? zm->GetPlayerByID(trail->OwnerID) : nullptr) owner->Hit(trail, this);
        return;
    }
    if (o->CompareTag("Zone")) {
        ::Zone* zone = o->GetComponent<::Zone>();
        if (!zone) return;
        if (zone->OwnerID == OwnerID)
            OnZoneEnter();
        else
            OnZoneEnter(zone);
    }
}

void Player::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    SceneObject* o = other->gameObject();
    if (!o->CompareTag("Zone")) return;
    ::Zone* zone = o->GetComponent<::Zone>();
    if (!zone) return;
    if (zone->OwnerID == OwnerID)
        OnZoneExit();
    else
        OnZoneExit(zone);
}

// ---------------------------------------------------------------------------------------------
// Leaving and re-entering

void Player::OnZoneExit() {
    if (!_inZone) return;
    _inZone = false;
    _points.push_back(_lastPos.xy());
    if (_zone) _zone->SetPlayerExitPosition(_lastPos);
    _isBurning = false;
    _exitZoneTime = Time::time();
}

void Player::OnZoneEnter() {
    if (_inZone) return;
    if (_isBurning) {
        // Home before the fire: nothing is captured, the trail goes.
        _isBurning = false;
        if (_burnRoutine) StopCoroutine(_burnRoutine);
        _burnRoutine = {};
        _points.clear();
        _cuttingPoints.clear();
        ClearTrails();
    } else {
        DrawShape();
    }
    if (_zone) _zone->ReinitPlayerExitPosition();
    _inZone = true;
    if (IsIA) {
        if (IA* ia = _ia.get()) ia->ChooseDestinations();
    } else {
        GameManager* gm = GM();
        if (gm && gm->Vibrations()) VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
        RecordBest(AchievementKeys::SecondsOutsideZone, Maths::RoundToInt(Time::time() - _exitZoneTime));
        _serialKillCount = 0;
    }
    frameTime = 0.f;
    StopInZoneFX();
}

void Player::OnZoneEnter(::Zone* zone) {
    if (!zone) return;
    bool listed = std::any_of(zoneList.begin(), zoneList.end(),
                              [zone](const Ref<::Zone>& z) { return z.get() == zone; });
    if (!listed) zoneList.emplace_back(zone);
    _curentZone = zone;
    _inOtherZone = true;
    zone->OnPlayerEnter(this);
    InZoneFX(zone);
}

void Player::OnZoneExit(::Zone* zone) {
    if (!zone) return;
    if (_curentZone.get() == zone) _inOtherZone = false;
    zone->OnPlayerExit(this);
    StopInZoneFX();
}

void Player::ForceZoneExit(::Zone* zone) {
    if (zone) zone->OnPlayerExit(this);
    StopInZoneFX();
}

void Player::InZoneFX(::Zone* zone) {
    ParticleSystem* ps = ZoneParticles.get();
    if (!ps || !zone) return;
    MaterialPropertyBlock block;
    ps->GetPropertyBlock(block);
    block.SetColor("_Color", zone->ShadowColor);
    ps->SetPropertyBlock(block);
    ps->Play();
}

void Player::StopInZoneFX() {
    if (ParticleSystem* ps = ZoneParticles.get()) ps->Stop();
}

void Player::DrawShape() {
    ParticipantCosts::Scope cost(ParticipantCosts::captureNanos);
    ++ParticipantCosts::captures;
    _drawing = true;
    Tell(Event::Capture);
    ::Zone* own = _zone.get();
    if (own) own->DrawZone(_points);
    // The list is copied: a cut may kill a participant and change what we hold.
    std::vector<Ref<::Zone>> crossed = zoneList;
    for (auto& z : crossed)
        if (::Zone* rival = z.get(); rival && !rival->IsDestroyed) rival->CutZone(own, _cuttingPoints);
    GameManager* gm = GM();
    if (gm && !gm->EnableNewCutAlgo() && own)
        if (ZoneManager* zm = ZoneManager::instance.get()) zm->CheckEncompass(own);
    zoneList.clear();
    _points.clear();
    _cuttingPoints.clear();
    ClearTrails();
    if (gm) gm->AdaptCamera();
}

void Player::SetPercent() {
    if (_isDead) return;
    Playground* board = Playground::Instance.get();
    ::Zone* zone = _zone.get();
    if (!board || !zone) return;
    float old = _zonePercent;
    _zonePercent = board->GetPercent(zone->GetMeshArea());
    if (_firstPercent) {
        _firstPercent = false;
    } else if (Switch(&GameManager::EnableLevelZone)) {
        AddXp(Maths::RoundToInt((static_cast<double>(_zonePercent) - old) * (IsIA ? 100.0 : 20.0)));
    }
    UIManager* ui = UIManager::Instance.get();
    if (!IsIA) {
        if (ui) ui->UpdateScore(_zonePercent);
        int score = Maths::FloorToInt(static_cast<double>(_zonePercent) * 100.0);
        RecordBest(AchievementKeys::GameScore, score);
        if (_killCount <= 0) RecordBest(AchievementKeys::PacificScore, score);
    }
    RefreshRanking();
    Tell(Event::Share);
    // Only the first arrival at 100 % counts: later captures must not pay the coins again.
    if (_zonePercent >= 100.f && !_victory) {
        if (ui) {
            if (SceneObject* fx = ui->references.VictoryFX.get()) fx->SetActive(true);
            ui->SetGameOverScore(_zonePercent, _killCount);
        }
        _victory = true;
        Tell(Event::Victory);
        CopyZone();
        Invoke("WinFinish", 2.f);
    }
}

void Player::CopyZone() {
    ::Zone* zone = _zone.get();
    MeshFilter* zoneMesh = Zone.get();
    UIManager* ui = UIManager::Instance.get();
    // The copy exists for the game-over screen; without one there is nowhere to show it.
    if (!ui || !zone || !zoneMesh || !zoneMesh->sharedMesh()) return;

    SceneObject* copy = Engine::CreateObject("Zone " + std::to_string(OwnerID) + " Copy");
    auto* end = copy->AddComponent<EndGameZone>();
    auto* filter = copy->AddComponent<MeshFilter>();
    auto* renderer = copy->AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>(*zoneMesh->sharedMesh());
    filter->SetMesh(mesh);
    if (auto* zr = zoneMesh->GetComponent<MeshRenderer>(); zr && zr->sharedMaterial())
        renderer->SetMaterial(std::make_shared<Material>(*zr->sharedMaterial()));

    SceneObject* shadow = Engine::CreateObject("Zone " + std::to_string(OwnerID) + " Shadow Copy");
    auto* shadowFilter = shadow->AddComponent<MeshFilter>();
    auto* shadowRenderer = shadow->AddComponent<MeshRenderer>();
    shadowFilter->SetSharedMesh(mesh);
    if (MeshFilter* zs = zone->ShadowMesh.get())
        if (auto* sr = zs->GetComponent<MeshRenderer>(); sr && sr->sharedMaterial())
            shadowRenderer->SetMaterial(std::make_shared<Material>(*sr->sharedMaterial()));
    shadow->transform()->SetParent(copy->transform(), false);
    shadow->transform()->SetLocalPosition({0.f, 0.f, 1.f});

    end->ShadowMesh = shadowFilter;
    end->Color = zone->Color;
    end->ShadowColor = zone->ShadowColor;

    // The engine has no 3D physics: the screens frame the copy by its renderer's bounds instead of
    // a box collider fitted to it. An older copy goes with its meshes and material copies.
    if (SceneObject* old = ui->references.EndZone.get()) Engine::Destroy(old);
    ui->references.EndZone = copy;
    ui->SetEndZone();
}

Vector2 Player::FindCenter(const std::vector<Vector2>& targets) {
    if (targets.empty()) return {};
    Vector2 mn = targets.front(), mx = targets.front();
    for (Vector2 p : targets) {
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    return mn + (mx - mn) * 0.5f;
}

// ---------------------------------------------------------------------------------------------
// Hits and the burn

void Player::Hit(TrailCollider* /*trail*/, Player* killer) {
    if (_isBurning || !killer) return;
    ::LineRenderer* line = _lineRenderer.get();
    int cut = 0;
    if (line) {
        Vector2 k = killer->transform()->position().xy();
        float best = std::numeric_limits<float>::infinity();
        const auto& lp = line->GetPositions();
        for (int i = 0; i + 2 < static_cast<int>(lp.size()); ++i) {
            float d = (lp[static_cast<size_t>(i)].xy() - k).sqrMagnitude();
            if (d < best) {
                best = d;
                cut = i;
            }
        }
    }
    if (Switch(&GameManager::EnableAntiSuicide) && killer == this) return;

    GameManager* gm = GM();
    if (gm && gm->Vibrations()) {
        if (!IsIA)
            VibrationUtils::Vibrate(VibrationUtils::VibrationType::Strong);
        else if (killer->OwnerID == 1)
            VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
    }
    _killer = killer;
    _isBurning = true;

    if (line) {
        std::vector<Vector3> all = line->GetPositions();
        std::vector<Vector3> burning, head;
        if (!all.empty()) {
            burning.assign(all.begin(), all.begin() + cut + 1);
            head.assign(all.begin() + cut, all.end());
        }
        if (::LineRenderer* b = LineRendererForBurning.get()) b->SetPositions(std::move(burning));
        line->SetPositions(std::move(head));
    }
    _burnRoutine = StartCoroutine(BurnTail(0.01f));
    Tell(Event::TrailCut, killer);
}

Routine Player::BurnTail(float delay) {
    co_await WaitSeconds{delay};
    int k = Switch(&GameManager::EnableSlowTailBurn) ? 2 : 4;
    // k points per sixtieth of a second; the tolerance keeps a 1/60 s step (1.0000001 sixtieths
    // in floats) at exactly k.
    int n = std::max(1, Maths::CeilToInt(static_cast<double>(k) * 60.0 * Time::deltaTime() - 1e-4));
    if (::LineRenderer* b = LineRendererForBurning.get(); b && b->positionCount() > 0)
        b->SetPositionCount(std::max(0, b->positionCount() - n));
    ::LineRenderer* line = _lineRenderer.get();
    if (line && line->positionCount() > 0) {
        std::vector<Vector3> pts = line->GetPositions();
        pts.erase(pts.begin(), pts.begin() + std::min<size_t>(pts.size(), static_cast<size_t>(n)));
        line->SetPositions(std::move(pts));
    }
    if (!line || line->positionCount() == 0) {
        if (_isBurning) Die(true);
    } else if (_isBurning && !_isDead) {
        _burnRoutine = StartCoroutine(BurnTail(0.01f));
    }
}

// ---------------------------------------------------------------------------------------------
// Death, revival, the end

void Player::Die(bool destroy) {
    // A bot's death is final: a second call in the same frame must not credit its killer twice.
    if (_killed || (IsIA && _isDead)) return;
    GameManager* gm = GM();
    if (!IsIA && gm && _zonePercent > gm->BestScore()) gm->SetBestScore(_zonePercent);
    if (_burnRoutine) StopCoroutine(_burnRoutine);
    _burnRoutine = {};
    if (!IsIA && destroy) CopyZone();

    _isDead = true;
    _isBurning = false;
    gameObject()->SetActive(false);
    _points.clear();
    _cuttingPoints.clear();
    ClearTrails();
    if (destroy) DestroyFX();

    Player* credited = _killer.get() != this ? _killer.get() : nullptr;
    Tell(Event::Death, credited);
    if (Player* killer = credited) {
        killer->SetKillCount(killer->KillCount() + 1);
        if (killer->OwnerID == 1 && _isKing)
            if (auto* am = AchievementManager::instance.get())
                am->SetTemporaryData(AchievementKeys::Kingslayer, 1);
    }

    if (!IsIA) {
        if (_extralifeUsed) {
            KillPlayer(false, false);
            return;
        }
        if (!_victory) Invoke("DelayedShowRVPanel", 1.f);
        if (SceneObject* crown = Crown.get()) crown->SetActive(false);
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(false);
        _extralifeUsed = true;
        return;
    }
    RemoveFromBoard();
}

// Crown, zone, label and bar go with the participant.
void Player::RemoveFromBoard() {
    if (SceneObject* crown = Crown.get()) Engine::Destroy(crown);
    if (::Zone* zone = _zone.get()) zone->Die();
    if (SceneObject* label = _playerNameObject.get()) Engine::Destroy(label);
    if (ProgressCanvas* bar = _currentProgressCanvas.get()) Engine::Destroy(bar->gameObject());
    Engine::Destroy(gameObject());
}

void Player::DestroyFX() {
    PoolManager* pools = PoolManager::instance.get();
    ParticleSystem* fx = pools ? pools->GetDestroyFX() : nullptr;
    if (!fx) return;
    Transform* ft = fx->transform();
    float s = transform()->localScale().x;
    ft->SetLocalScale({s, s, s});
    fx->colorOverLifetime.enabled = true;
    fx->colorOverLifetime.color.SetKeys({{_color, 0.f}, {_color, 1.f}},
                                        {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 1.f}});
    if (auto* off = fx->GetComponent<AutoDesactive>()) off->Init();
    Vector3 p = transform()->position();
    ft->SetPosition({p.x, p.y, ft->position().z});
    fx->Play();
    MaterialPropertyBlock block;
    fx->GetPropertyBlock(block);
    block.SetColor("_Color", _color);
    fx->SetPropertyBlock(block);
}

void Player::KillPlayer(bool fromRvPanel, bool fromVictory) {
    if (_killed) return;
    _killed = true;
    GameManager* gm = GM();
    if (!fromVictory && gm)
        gm->OnGameOver(Maths::RoundToInt(static_cast<double>(_zonePercent) * 100.0), _killCount);
    RemoveFromBoard();
    if (!fromVictory && gm) gm->CallDelayedGameOver(fromRvPanel ? 0.5f : 1.f, _drawing);
}

void Player::DelayedShowRVPanel() {
    if (UIManager* ui = UIManager::Instance.get()) ui->ShowRVPanel();
}

void Player::Respawn() {
    _killed = false;
    _inZone = true;
    if (UIManager* ui = UIManager::Instance.get(); ui && ui->references.EndZone) {
        Engine::Destroy(ui->references.EndZone.get());
        ui->references.EndZone.reset();
    }
    ::Zone* zone = _zone.get();
    bool found = false;
    if (zone && !zone->zonePoints.empty()) {
        const auto& outline = zone->zonePoints;
        int n = static_cast<int>(outline.size());
        Vector2 center;
        for (int attempt = 0; attempt < 100 && !found; ++attempt) {
            std::vector<Vector2> picks;
            for (int k = 0; k < 4; ++k) picks.push_back(outline[static_cast<size_t>(Random::Range(0, n))]);
            center = FindCenter(picks);
            found = zone->IsPointInside(Vector3(center));
        }
        Vector3 p = transform()->position();
        transform()->SetPosition({center.x, center.y, p.z});
        _lastPos = transform()->position();
    }
    if (found) {
        _isDead = false;
        gameObject()->SetActive(true);
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(true);
        Tell(Event::Respawn);
        return;
    }
    if (zone) zone->Die();
    if (SceneObject* label = _playerNameObject.get()) Engine::Destroy(label);
    if (ProgressCanvas* bar = _currentProgressCanvas.get()) Engine::Destroy(bar->gameObject());
    if (SceneObject* crown = Crown.get()) Engine::Destroy(crown);
    if (ZoneManager* zm = ZoneManager::instance.get()) zm->SpawnPlayer(false);
    Engine::Destroy(gameObject());
}

void Player::WinFinish() {
    _started = false;
    if (UIManager* ui = UIManager::Instance.get()) ui->ShowGameOver(_drawing, this);
}

void Player::CheckBestScore() {
    if (IsIA) return;
    GameManager* gm = GM();
    if (gm && _zonePercent > gm->BestScore()) gm->SetBestScore(_zonePercent);
}

void Player::OnDestroy() {
    if (ZoneManager* zm = ZoneManager::instance.get()) {
        UIManager* ui = UIManager::Instance.get();
        if (!IsIA && ui && !_victory) ui->SetGameOverScore(_zonePercent, _killCount);
        zm->DeregisterPlayer(this, !_victory);
    }
    if (SceneObject* trail = _trailColliderObject.get()) Engine::Destroy(trail);
}

// ---------------------------------------------------------------------------------------------
// Experience and growth

void Player::SetKillCount(int value) {
    _killCount = value;
    if (!IsIA) {
        if (UIManager* ui = UIManager::Instance.get()) ui->UpdateKillCount(_killCount);
        RecordBest(AchievementKeys::Kill, _killCount);
        if (_killCount > 0) {
            ++_serialKillCount;
            RecordBest(AchievementKeys::Multikill, _serialKillCount);
        }
    }
    if (Switch(&GameManager::EnableLevelKill) && _killCount != 0) AddXp(100);
}

void Player::AddXp(int amount) {
    _currentXP += amount;
    bool passed = _currentXP >= _expToGrow;
    if (passed) {
        _level += _currentXP / _expToGrow;
        _currentXP %= _expToGrow;
        float s = 1.f + 0.1f * static_cast<float>(_level - 1);
        Transform* t = transform();
        Tweens::Scale(t, s, 0.3f);
        // A bigger body must not reach the fresh end of its own trail, which stays one unit behind.
        if (CircleCollider2D* hit = _hitCollider.get()) hit->SetRadius(_hitRadius / s);
        Tweens::MoveZ(t, -0.5f * (s - 1.f), 0.3f);
        if (SceneObject* crown = Crown.get()) {
            Tweens::Scale(crown->transform(), s, 0.3f);
            float c = CrownOffset();
            float k = c > 0.f ? 0.25f : 0.05f;
            if (FollowTarget* follow = FollowOf(crown))
                follow->references.offset.z = -(c + 1.f + k * static_cast<float>(_level - 1));
        }
        if (FollowTarget* follow = FollowOf(_playerNameObject.get())) {
            Ref<FollowTarget> ref(follow);
            float z = _playerNameOrigOffset.z - 0.5f * (s - 1.f);
            float y = _playerNameOrigOffset.y + 0.5f * (s - 1.f);
            Tween::To(
                TweenTarget(follow), [ref] { return ref ? ref->references.offset.z : 0.f; },
                [ref](float v) {
                    if (ref) ref->references.offset.z = v;
                },
                z, 0.3f);
            Tween::To(
                TweenTarget(follow), [ref] { return ref ? ref->references.offset.y : 0.f; },
                [ref](float v) {
                    if (ref) ref->references.offset.y = v;
                },
                y, 0.3f);
        }
        if (ProgressCanvas* bar = _currentProgressCanvas.get())
            Tweens::Scale(bar->transform(), 0.02f * s, 0.3f);
        if (!IsIA) {
            if (GameManager* gm = GM()) gm->AdaptCamera();
            if (Switch(&GameManager::EnableFeedbacks)) Invoke("DelayedSizeUp", 0.5f);
        }
    }
    if (ProgressCanvas* bar = _currentProgressCanvas.get()) bar->SetFill(_currentXP, passed);
}

// ---------------------------------------------------------------------------------------------

void Player::Tell(Event e, Player* other) {
    if (EventListener) EventListener(e, this, other);
}

// The ranking (which also decides the crown) goes through the game screen; without screens the
// zone manager still ranks, so the crown stays right.
void Player::RefreshRanking() {
    if (UIManager* ui = UIManager::Instance.get())
        ui->UpdateRanking();
    else if (ZoneManager* zm = ZoneManager::instance.get())
        zm->GetSortedPlayerList();
}
