#pragma once

class UIManager;

// Builds the game scene's screens — home, in-match HUD, revive offer, game over and the tutorial —
// on one canvas, wires their elements into `ui`, and adds the publisher bridge objects and the
// back key.
void BuildScreens(UIManager* ui);

// The layout's reference size in canvas units (portrait phone).
inline constexpr float kScreensReferenceWidth = 750.f;
inline constexpr float kScreensReferenceHeight = 1334.f;
