#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/scene/Scene.h"

class Player;
class Seeker;
class TrailCollider;
class Zone;
struct Path;

// The bot brain: a short plan (leave the territory at one outline point, two excursions into the
// open, back in at another), each destination followed along a grid path, and three look-out rays
// that turn the bot onto the human's trail when they meet it. Its output is _pointToReach.
class IA : public Component {
public:
    std::string Dot = "Dot";  // marker template for CreateDots
    Ref<Seeker> seeker;
    Vector3 _pointToReach;
    std::vector<Ref<SceneObject>> dots;
    Vector2 _wanderDistance{3.f, 15.f};

    // Look-out lengths and the reach distance of a destination.
    static constexpr float kFrontRay = 10.f;
    static constexpr float kSideRay = 15.f;
    static constexpr float kReachDistance = 2.f;
    // Plan points near colliders of this layer are pulled onto the grid (the rim, no-go areas).
    static constexpr int kAvoidLayerMask = 1 << 11;

    void Start() override;
    void Update() override;

    void ChooseDestinations();
    Vector3 GetCurrentDestination() const { return _pointToReach; }
    void FindPath(Vector3 destination, bool forceBlock);
    void OnPathComplete(const Path& p);
    Vector2 ChooseRandomZoneDest();
    Vector2 ChooseRandomWorldDest(Vector2 origPoint, int forceXdir, int forceYdir);
    std::vector<Vector3> ChooseAvoidingPath();
    void CreateDots(Color color, int nameIndex, Vector2 position);

    // State, for tests and the debug panel.
    const std::vector<Vector3>& Waypoints() const { return _waypoints; }
    std::vector<Vector3>& MutableWaypoints() { return _waypoints; }
    const std::vector<Vector3>& WaypointsPath() const { return _waypointsPath; }
    bool Hunting() const { return _hunting; }
    bool ComputingPath() const { return _computingPath; }
    float StopDetectionUntil() const { return _stopDetectionUntil; }

private:
    bool IsBot() const;
    void Redirect(Vector2 hitPoint);
    // Casts the look-out rays and turns onto the human's trail where they meet it.
    void LookOut(Vector2 origin, std::span<const Physics2D::FanRay> rays, int own);

    Ref<Player> _player;
    Ref<Zone> _zone;
    std::vector<Vector3> _waypoints;
    std::vector<Vector3> _waypointsPath;
    float _stopDetectionUntil = 0.f;
    bool _hunting = false;
    bool _computingPath = false;
    // This world's trail markers (the list lives as long as the world).
    std::vector<Ref<TrailCollider>>* _trailMarkers = nullptr;
    // The look-out rays' hits, kept between frames so their storage is reused.
    std::vector<RaycastHit2D> _lookout[3];
};
