#pragma once
#include "participants/Player.h"

// The participant of a multiplayer board; nothing of it is shared over the network yet.
class PlayerMulti : public Player {};
