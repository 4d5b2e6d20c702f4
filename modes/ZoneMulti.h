#pragma once
#include "territory/Zone.h"

// The territory of a multiplayer board; nothing of it is shared over the network yet.
class ZoneMulti : public Zone {};
