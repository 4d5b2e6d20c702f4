#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Quaternion.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/physics2d/Affine2D.h"
#include "platform/physics2d/Shape2D.h"

class Collider2D;
class Rigidbody2D;

// What the physics world keeps about one live collider: its world-space shape, its broad-phase
// proxy, the body it moves with and its trigger contacts. Made when the collider joins a world
// and handed back when it leaves, so the component itself carries only its description.
struct ColliderRecord {
    Shape2D shape;
    Affine2D matrix;
    int proxy = -1;
    uint32_t id = 0;  // registration order, for stable query results
    int index = -1;   // slot in the world's list
    int layer = 0;
    bool trigger = false;
    bool dirty = false;
    bool sweptLastStep = false;
    bool swept = false;
    Vector2 sweepStart;
    Rigidbody2D* body = nullptr;
    uintptr_t parentSignature = 0;
    bool bodyStale = false;  // a body came, went or changed on or above it: look for it again
    bool inert = false;      // on a body that is not simulated
    bool grown = false;      // a chain that only gained segments since the last step
    uint32_t processed = 0;  // step whose pair pass has handled this collider
    bool processedFull = false;
    // The transform as last read, for a cheap "unchanged" test on root objects.
    Vector3 rawPosition;
    Quaternion rawRotation;
    Vector3 rawScale;
    bool rawValid = false;
    uint32_t shapeVersion = 0;  // bumped whenever the world-space shape changes
    // For a circle: places where it was last tested against a region, and how far from there the
    // region's boundary is. While its sweep stays inside such a disc the answer cannot change.
    struct Clearance {
        uint32_t region;   // the region's id
        uint32_t version;  // the region's shapeVersion then
        Vector2 at;
        float room;  // the boundary lies further than this from `at`, with margin for rounding
        bool inside;
    };
    std::vector<Clearance> clearances;
    uint32_t nextClearance = 0;  // the slot a new region takes once the list is full
    // Current trigger contacts; `reported` once the enter has been delivered.
    struct Contact {
        Collider2D* other;
        bool reported;
        uint32_t seen;
    };
    std::vector<Contact> contacts;
};
