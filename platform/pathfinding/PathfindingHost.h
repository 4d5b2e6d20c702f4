#pragma once
#include "platform/scene/Component.h"

// Hosts the path-finding routine when the game has not handed the system a host of its own.
class PathfindingHost : public Component {};
