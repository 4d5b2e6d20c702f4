#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

class Camera;
class CircleCollider2D;
class EdgeCollider2D;
class IA;
class LineRenderer;
class MeshFilter;
class ParticleSystem;
class ProgressCanvas;
class Text;
class Rigidbody2D;
class TrailCollider;
class Zone;

// One participant, the human (OwnerID 1) or a bot: steering and motion, the trail drawn outside
// its zone, capture on re-entry, the burn of a cut trail, death and revival, experience and growth.
class Player : public Component {
public:
    // Set by the zone manager before the first frame: the mesh filter of the participant's zone.
    Ref<MeshFilter> Zone;
    // The skin model worn and its identifier.
    Ref<SceneObject> Skin;
    std::string SkinId;
    // Editor references.
    Ref<::LineRenderer> LineRendererForBurning;
    std::string PlayerNameObject = "PlayerName";  // template of the floating name label
    Ref<ParticleSystem> ZoneParticles;            // shown inside a rival's zone
    Ref<SceneObject> Crown;                       // created at start
    std::string CrownPrefab = "Crown";
    std::string ProgressCanvasPrefab = "ProgressCanvas";
    // Where the skin model goes (the template's skin container).
    Ref<Transform> SkinContainer;

    bool IsIA = false;
    int OwnerID = 0;
    std::string PlayerName;

    // Sampling of the trail: a loop point every frameTimeToPrint seconds outside the zone, and
    // (new cutting rule) a cutting point every frameTimeToPrintCuttingPoints, in and out.
    float frameTime = 0.f;
    float frameTimeCuttingPoints = 0.f;
    float frameTimeToPrint = 0.04f;
    float frameTimeToPrintCuttingPoints = 0.02f;
    // Cutting points sampled at home that are kept (about ten seconds' worth).
    static constexpr size_t kCuttingPointsKeptAtHome = 512;
    // Rival zones entered during this excursion, in the order first entered.
    std::vector<Ref<::Zone>> zoneList;

    // Captured area at least once this match (decides the game-over screenshot).
    bool _drawing = false;

    // Read-only properties.
    const float& ZonePercent = _zonePercent;
    const int& Level = _level;
    const bool& Drawing = _drawing;
    const bool& ExtralifeUsed = _extralifeUsed;

    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnDestroy() override;

    // Movement and trail.
    void UpdateSpeed();
    void ClearTrails();
    void SetColor(Color color);
    void StartAnim();

    // Leaving and re-entering.
    void OnZoneExit();
    void OnZoneEnter();
    void OnZoneEnter(::Zone* zone);
    void OnZoneExit(::Zone* zone);
    void ForceZoneExit(::Zone* zone);
    void InZoneFX(::Zone* zone);
    void StopInZoneFX();
    void DrawShape();
    void SetPercent();
    void CopyZone();
    static Vector2 FindCenter(const std::vector<Vector2>& targets);
    // The floating name label in the participant's name colour, with a rim that reads on any land.
    static void StyleNameLabel(Text* text, Color nameColor);

    // Hits, deaths and revival.
    void Hit(TrailCollider* trail, Player* killer);
    Routine BurnTail(float delay);
    void Die(bool destroy);
    void DestroyFX();
    void KillPlayer(bool fromRvPanel, bool fromVictory);
    void DelayedShowRVPanel();
    void Respawn();
    void WinFinish();
    void CheckBestScore();

    // Experience and growth.
    int KillCount() const { return _killCount; }
    void SetKillCount(int value);
    void AddXp(int amount);

    // Properties.
    ::LineRenderer* LineRenderer() const { return _lineRenderer.get(); }
    ::Zone* PlayerZone() const { return _zone.get(); }
    // The zone that brought him, also before his start has looked it up.
    ::Zone* OwnZone() const;
    bool IsKing() const { return _isKing; }
    void SetIsKing(bool value) { _isKing = value; }
    Color ExplosionColor() const { return _color; }
    void SetExplosionColor(Color c) { _color = c; }
    // How far above the worn model the crown floats; set by whoever dresses the participant.
    void SetCrownOffset(float offset) { _crownOffset = offset; }

    // State, for the match report, the tests and the debug panel.
    bool IsDead() const { return _isDead; }
    bool IsBurning() const { return _isBurning; }
    bool IsKilled() const { return _killed; }
    bool IsStarted() const { return _started; }
    bool InZone() const { return _inZone; }
    bool InOtherZone() const { return _inOtherZone; }
    bool Victory() const { return _victory; }
    int CurrentXP() const { return _currentXP; }
    int SerialKillCount() const { return _serialKillCount; }
    Player* Killer() const { return _killer.get(); }
    const std::vector<Vector2>& Points() const { return _points; }
    const std::vector<Vector2>& CuttingPoints() const { return _cuttingPoints; }
    EdgeCollider2D* TrailCollider2D() const { return _trailCollider.get(); }
    SceneObject* PlayerNameLabel() const { return _playerNameObject.get(); }
    ProgressCanvas* LevelBar() const { return _currentProgressCanvas.get(); }
    const std::vector<Ref<SceneObject>>& TrailMasks() const { return _trailMasks; }
    Vector3 LastMovement() const { return _lastMovement; }

private:
    std::vector<MatchEvents::Subscription> _subscriptions;
    void DressDefaultSkin();
    float CrownOffset() const;
    void RefreshRanking();
    void RemoveFromBoard();
    bool ComingHomeOverTrailStart() const;
    Vector3 SteeringDirection(float& turn, float& speed);
    // The steps of Update.
    void HidePseudoIfAsked();
    void SinkWhileDead();
    void FirstZoneUpdate();
    void KeepOnBoard();
    void CheckZoneByOutline();
    void Steer();
    void SampleCuttingPoint();
    void ExtendTrail();

    Vector3 _playerNameOrigOffset;
    Ref<SceneObject> _playerNameObject;
    Vector3 _lastMovement;
    float _baseSpeed = 15.f;
    float _baseSpeedIA = 15.f;
    float _baseRotationSpeed = 8.f;
    float _baseRotationSpeedIA = 4.f;
    std::vector<Vector2> _points;
    std::vector<Vector2> _cuttingPoints;
    Vector3 _lastPos;
    std::vector<Ref<SceneObject>> _trailMasks;
    bool _inZone = true;
    Vector3 _lastTrailPos;
    bool _inOtherZone = false;
    Ref<::Zone> _curentZone;
    Ref<::LineRenderer> _lineRenderer;
    bool _victory = false;
    bool _killed = false;
    float _exitZoneTime = 0.f;
    Ref<::Zone> _zone;
    Ref<IA> _ia;
    Ref<EdgeCollider2D> _trailCollider;
    Ref<SceneObject> _trailColliderObject;
    bool _isDead = false;
    Color _color{0.f, 0.f, 0.f, 0.f};
    float _zonePercent = 0.f;
    RoutineHandle _burnRoutine;
    bool _firstZoneUpdate = false;
    bool _isBurning = false;
    int _killCount = 0;
    int _serialKillCount = 0;
    bool _started = false;
    Ref<Camera> _cam;
    Ref<Player> _killer;
    bool _extralifeUsed = false;
    bool _isKing = false;
    int _expToGrow = 100;
    int _currentXP = 0;
    int _level = 1;
    Ref<Rigidbody2D> _rigidBody;
    // The hit circle keeps its world size as the body grows (see AddXp).
    Ref<CircleCollider2D> _hitCollider;
    float _hitRadius = 0.f;
    Ref<ProgressCanvas> _currentProgressCanvas;
    bool _firstPercent = true;
    float _crownOffset = 0.f;
};
