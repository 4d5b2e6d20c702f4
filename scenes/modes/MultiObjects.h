#pragma once

class SceneObject;

// The multiplayer prototype's objects: MultiManager with ZoneManagerMulti, the waiting screen
// on the game's canvas and the multiplayer button on the home screen.
SceneObject* BuildMultiplayer();
