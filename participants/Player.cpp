/*
 * Sets a participant up, runs its frame steps and takes it off the books when its object goes.
 * Awake subscribes to the zone events, and Start finds the components and creates the label,
 * crown, trail trigger and level bar. A bot is under way at the end of that, while the human first
 * drops onto the board through StartAnim. Both paths meet in _started, which Update tests before
 * anything else. OnDestroy ends the subscriptions and reports the final figures to the listeners
 * and the zone manager.
 */
#include "participants/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/Playground.h"
#include "core/AutoDesactive.h"
#include "core/FollowTarget.h"
#include "core/PoolManager.h"
#include "core/VibrationUtils.h"
#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "participants/ColorUtils.h"
#include "participants/IA.h"
#include "participants/ParticipantCosts.h"
#include "participants/PlayerDresser.h"
#include "participants/PlayerSupport.h"
#include "participants/ProgressCanvas.h"
#include "participants/TrailCollider.h"
#include "participants/ZoneManager.h"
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
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "territory/EndGameZone.h"
#include "territory/Zone.h"

using namespace PlayerSupport;

namespace {

// Floating canvases are drawn with the game camera; naming it saves every canvas a search for
// the main camera each frame.
void AttachCanvasCamera(SceneObject* o, Camera* cam) {
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && cam) canvas->worldCamera = cam;
}

}  // namespace

Player::Player() {
    // Invoke finds methods by these names, so a string passed to it, as in Start and Die, must
    // match one registered here.
    RegisterMethod("StartAnim", [this] { StartAnim(); });
    RegisterMethod("DelayedShowRVPanel", [this] { DelayedShowRVPanel(); });
    RegisterMethod("WinFinish", [this] { WinFinish(); });
    RegisterMethod("DelayedSizeUp", [this] {
        // Level-up feedback: a short pulse of the body over its new size.
        Transform* t = transform();
        // The pulse returns to the scale read here, so the new size must be set before the call: 2
        // swells to 2.3 and goes back to 2.
        Vector3 s = t->localScale();
        Sequence::Create().Append(Tweens::Scale(t, s * 1.15f, 0.1f)).Append(Tweens::Scale(t, s, 0.15f));
    });
    zoneList.reserve(20);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Player::StyleNameLabel(Text* text, Color nameColor) {
    if (!text) return;
    text->color = nameColor;
    // An opaque rim in the ink that contrasts with the name reads over any land.
    if (auto* rim = text->gameObject()->GetComponent<Outline>())
        rim->effectColor = ColorUtils::ReadableInk(nameColor);
}

void Player::Start() {
    _rigidBody = GetComponent<Rigidbody2D>();
    _hitCollider = GetComponent<CircleCollider2D>();
    if (CircleCollider2D* hit = _hitCollider.get()) _hitRadius = hit->radius();
    UpdateSpeed();

    // The leading :: selects the class, because inside Player the plain name Zone means the mesh
    // filter member. Start goes on without a zone after logging, which is why the later uses test
    // _zone.
    _zone = Zone ? Zone->GetComponent<::Zone>() : nullptr;
    if (!_zone) Log::Error("Player: started without a zone; owner " + std::to_string(OwnerID));

    _cam = Camera::main();
    if (SceneObject* label = Engine::Instantiate(PlayerNameObject)) {
        _playerNameObject = label;
        AttachCanvasCamera(label, _cam.get());
        if (FollowTarget* follow = FollowOf(label)) {
            follow->SetTarget(transform());
            // Puts the label at its resting place at once instead of leaving it where the template
            // was created.
            label->transform()->SetPosition(transform()->position() + follow->references.offset);
            _playerNameOrigOffset = follow->references.offset;
        }
        if (Text* text = label->GetComponentInChildren<Text>(true)) {
            text->text = PlayerName;
            if (_zone) StyleNameLabel(text, _zone->ScoreColor);
        }
    }

    _ia = GetComponent<IA>();
    _lineRenderer = GetComponent<::LineRenderer>();

    if (SceneObject* crown = Engine::Instantiate(CrownPrefab)) {
        Crown = crown;
        if (FollowTarget* follow = FollowOf(crown)) follow->SetTarget(transform());
        // Hidden before RefreshRanking runs below, because the ranking decides who wears the
        // crown.
        crown->SetActive(false);
    }

    if (!IsIA) SetKillCount(0);
    RefreshRanking();

    // A bot can move as soon as the match runs. The human's label stays hidden and his _started
    // stays false until StartAnim has played.
    if (IsIA) {
        _started = true;
        if (_zone) _zone->SetPlayerStartShadow(false);
    } else {
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(false);
        if (_zone) _zone->SetPlayerStartShadow(false);
        if (Camera* cam = Camera::main())
            if (FollowTarget* follow = FollowOf(cam->gameObject())) follow->SetTarget(transform());
        // The wait of 0.5 s and the 0.55 s of StartAnim's sequence put the human in control about
        // 1.05 s after Start.
        Invoke("StartAnim", 0.5f);
    }

    // The trail's trigger lives on an object of its own: were it part of this body, the
    // participant could never touch its own trail.
    SceneObject* trail = Engine::CreateObject("TrailCollider_" + std::to_string(OwnerID));
    trail->tag = "TrailCollider";
    trail->layer = IsIA ? 9 : 0;
    auto* edge = trail->AddComponent<EdgeCollider2D>();
    edge->SetEdgeRadius(0.5f);
    // A trigger reports contacts without pushing bodies, and the kinematic body without gravity
    // keeps it where it is put.
    edge->isTrigger = true;
    auto* body = trail->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0.f;
    // The trail object is no child of the participant, so it carries the owner's number to tell
    // whose trail was touched.
    trail->AddComponent<TrailCollider>()->OwnerID = OwnerID;
    _trailColliderObject = trail;
    _trailCollider = edge;

    ClearTrails();
    PlayerDresser* dresser = GetComponent<PlayerDresser>();
    // The plain cube serves both when there is no dresser and when the dresser reports failure.
    if (!dresser || !dresser->Apply()) DressDefaultSkin();

    // Comes after dressing, because whoever dresses the participant sets the crown height. Up is
    // negative z: a height of 2 gives an offset of -3.
    if (FollowTarget* follow = FollowOf(Crown.get()))
        follow->references.offset = {0.f, 0.f, -(CrownOffset() + 1.f)};

    if (Switch(&GameSettings::EnableLevelZone)) {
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

    // A zone drawn before its participant started has already told its share to nobody: take it
    // now, so the starting disc counts from the start (the human's drop-in included).
    if (_zone && _zone->GetMeshArea() > 0.f) SetPercent();
    // Raised last, so listeners find the participant dressed, with its trail collider and its
    // first share. The human is announced here too, although he cannot move yet.
    MatchEvents::Raise(MatchEvent::Spawned{this});
}

// Without a dresser every participant wears the plain cube in its zone's colour.
void Player::DressDefaultSkin() {
    Transform* container = SkinContainer ? SkinContainer.get() : transform();
    SceneObject* model = Engine::Instantiate("CUBE", container);
    if (!model) return;
    Skin = model;
    // StartAnim shows the human's model when the drop begins, unless HidePlayer is on.
    if (!IsIA) model->SetActive(false);
    if (_zone) SetColor(_zone->Color);
    SkinId = "CUBE";
}

// The worn skin's crown height; the plain cube has none.
float Player::CrownOffset() const {
    return _crownOffset;
}

void Player::StartAnim() {
    FollowTarget* camFollow = nullptr;
    if (Camera* cam = Camera::main()) camFollow = FollowOf(cam->gameObject());
    // The camera lets go so that it does not follow the body up to z -15 and down again. The last
    // callback gives it the target back.
    if (camFollow) camFollow->SetTarget(nullptr);

    if (SceneObject* label = _playerNameObject.get()) label->SetActive(true);
    if (_zone) {
        _zone->SetPlayerStartShadow(true);
        transform()->SetPosition({_zone->Offset.x, _zone->Offset.y, -15.f});
    }
    if (SceneObject* skin = Skin.get(); skin && !Switch(&GameSettings::HidePlayer)) skin->SetActive(true);

    Transform* t = transform();
    // The callbacks run later, when the participant may be gone, so they hold a Ref and test it
    // instead of capturing this.
    Ref<Player> self(this);
    // The fall takes 0.25 s, then the body is squashed, stretched and brought back to scale 1 in
    // three steps of 0.1 s. The shadow goes out on landing, and control follows only after the
    // last step.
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
            // From here on Update gets past its first test.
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

void Player::Update() {
    if (!_started) return;
    // Comes before the match test, so the label setting takes effect while the match has yet to
    // start.
    HidePseudoIfAsked();
    const GameSettings* settings = GS();
    if (!settings || !settings->IsStarted) return;
    // The dead only sink: they neither steer, sample points nor lay a trail.
    if (_isDead) {
        SinkWhileDead();
        return;
    }
    FirstZoneUpdate();
    KeepOnBoard();
    CheckZoneByOutline();
    Steer();
    SampleCuttingPoint();
    if (!_inZone) ExtendTrail();
    // Written after all the steps, so that during the next Update it still holds the place where
    // this frame ended. Respawn sets it as well, since it moves the body outside this sequence.
    _lastPos = transform()->position();
}

void Player::OnDestroy() {
    // The handlers capture this, so they go first: the event raised below must not come back to a
    // participant that is being destroyed.
    _subscriptions.clear();
    if (ZoneManager* zm = ZoneManager::instance.get()) {
        // Raised before deregistration and carrying the final figures, so listeners need not look
        // them up afterwards.
        MatchEvents::Raise(MatchEvent::ParticipantRemoved{this, _zonePercent, _killCount, _victory});
        zm->DeregisterPlayer(this, !_victory);
    }
    // Being a separate object, the trail's trigger would otherwise outlive its participant.
    if (SceneObject* trail = _trailColliderObject.get()) Engine::Destroy(trail);
}

// ---------------------------------------------------------------------------------------------
// What the zones ask of their owner and of those inside them.

void Player::Awake() {
    using namespace MatchEvent;
    auto& s = _subscriptions;
    // Zone events reach every subscribed participant, so each handler first checks whether the
    // event concerns this one.
    s.push_back(MatchEvents::Subscribe<ZoneChanged>([this](const ZoneChanged& e) {
        if (e.zone && e.zone->Owner.get() == this) SetPercent();
    }));
    s.push_back(MatchEvents::Subscribe<ZoneDying>([this](const ZoneDying& e) {
        if (!e.zone) return;
        // The search is over before ForceZoneExit is called, so that call is free to change the
        // list of those inside.
        const auto& inside = e.zone->PlayersInZone();
        if (std::any_of(inside.begin(), inside.end(),
                        [this](const Ref<Player>& p) { return p.get() == this; }))
            ForceZoneExit(e.zone);
    }));
    s.push_back(MatchEvents::Subscribe<ZoneOwnerQuery>([this](const ZoneOwnerQuery& q) {
        // The answer is written into the event itself. Once an owner has set owned, the others
        // leave it alone, so the skin comes from the first one to answer.
        if (q.owned || !q.zone || q.zone->Owner.get() != this) return;
        q.owned = true;
        q.skinId = SkinId;
    }));
}

// The ranking (which also decides the crown) goes through the game screen; without screens the
// zone manager still ranks, so the crown stays right.
void Player::RefreshRanking() {
    // Raise tells whether a listener took the event. Otherwise the sorted list is requested for
    // its side effect on the ranking, and the result is dropped.
    if (!MatchEvents::Raise(MatchEvent::RankingChanged{}))
        if (ZoneManager* zm = ZoneManager::instance.get()) zm->GetSortedPlayerList();
}
