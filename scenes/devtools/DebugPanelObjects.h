#pragma once

class SceneObject;
class UIManager;

// The hidden test panel of the game scene, over every other canvas: its tab, its main part with
// the switches, colours, player colour, camera values and the reset, wired to the DebugManager,
// and the gesture that opens it in test mode.
SceneObject* BuildDebugPanel(UIManager* ui);
