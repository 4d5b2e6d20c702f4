#pragma once
// What the match reports through MatchEvents, one plain record per kind. Lower layers raise them;
// the pointers are valid for the length of the raise.
#include <span>
#include <string>

#include "core/types/Bounds.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"

class Player;
class SceneObject;
class Zone;

namespace MatchEvent {

// --- participants -------------------------------------------------------------------------------

struct Spawned {
    Player* who;
};
// A participant came home with a trail: the capture begins (its points are still held).
struct Capture {
    Player* who;
};
// The capture and the cuts it made are done.
struct CaptureDone {
    Player* who;
};
// Someone touched `who`'s trail: it burns from there.
struct TrailCut {
    Player* who;
    Player* by;
};
// `killer` is null when nobody is credited (a burn of one's own trail, a capture that swallowed).
struct Death {
    Player* who;
    Player* killer;
};
// A credited kill, told once the killer's count has moved.
struct Kill {
    Player* killer;
    Player* victim;
    bool victimWasKing;
};
struct Respawned {
    Player* who;
};
// A participant's death burst is about to play at `position`; a listener that knows the spot is
// covered (by the HUD) hides it.
struct DeathBurst {
    Player* who;
    Vector3 position;
    mutable bool hidden = false;
};
// A revive begins: what was prepared for the game-over screen goes.
struct ReviveStarted {
    Player* who;
};
// The human died for the first time: the revive offer is due.
struct ReviveOffered {
    Player* who;
};
struct Victory {
    Player* who;
    float percent;
    int kills;
};
// Every recomputation of a participant's share of the board.
struct PercentChanged {
    Player* who;
    float percent;
    int kills;
};
struct KillCountChanged {
    Player* who;
    int kills;
    int serialKills;
};
// Back home after `secondsOutside` of trail.
struct BackInZone {
    Player* who;
    double secondsOutside;
};
struct LevelUp {
    Player* who;
    int level;
};
// The human's share beat the best score the settings hold.
struct BestScoreBeaten {
    Player* who;
    float score;
};
// The human is out for good: the match ends after `delay` seconds.
struct Eliminated {
    Player* who;
    int score;
    int kills;
    float delay;
    bool drawing;
};
// The match is over: the game-over screen is due. `winner` is the participant who reached the
// whole board, null on a loss.
struct GameOver {
    bool drawing;
    Player* winner;
};
// A copy of a participant's final territory for the game-over screen (made only when someone
// listens for it); the listener owns it from then on.
struct EndZoneCopied {
    Player* who;
    SceneObject* copy;
};
// The ranking may have changed; a listener redraws it (and so refreshes the crown).
struct RankingChanged {};
// A participant leaves the board for good (its object is being destroyed).
struct ParticipantRemoved {
    Player* who;
    float percent;
    int kills;
    bool victory;
};

// --- zones --------------------------------------------------------------------------------------

// A zone starts: the registry gives it colours and its participant.
struct ZoneStarted {
    Zone* zone;
};
// A zone leaves the registry (it dies or is destroyed); its palette index is free again.
struct ZoneRemoved {
    Zone* zone;
};
// The zone's outline or mesh changed: its owner's share is due again.
struct ZoneChanged {
    Zone* zone;
};
// The zone dies: everyone inside must leave it.
struct ZoneDying {
    Zone* zone;
};
// A capture merged `captured` into the zone (new cutting rule): rivals caught inside die.
struct ZoneCaptured {
    Zone* zone;
    std::span<const Vector2> captured;
};
// The new ground of a capture is meshed (in the zone's CreatedMesh) and its animation begins.
struct CaptureShown {
    Zone* zone;
};
// A zone asks about its owner. The registry answers where the participant registered under the
// zone's id is; the participant the zone names as its owner answers what it wears.
struct ZoneOwnerQuery {
    const Zone* zone;
    mutable bool registered = false;
    mutable Vector3 position{};
    mutable bool owned = false;
    mutable std::string skinId{};
};
// Ground the path graph must see again, a frame later.
struct PathAreaChanged {
    Bounds area;
};

// --- the board ------------------------------------------------------------------------------------

// A map level was picked (its best score is due again)...
struct LevelChanged {
    int level;
};
// ...and its board built: participants on the old board go.
struct NewBoard {};

// --- requests from the screens to the match lifecycle ---------------------------------------------

struct PlayRequested {
    bool inMap;
};
struct VibrationToggleRequested {};
struct CoinsEarned {
    int amount;
};
// A purchase: paid only when the balance covers it.
struct CoinsSpendRequested {
    int amount;
};
struct ReviveDeclined {};
// The back key, confirmed, in a match: the human gives the match up.
struct LeaveMatchRequested {};

}  // namespace MatchEvent
