#pragma once
class Transform;
class UIManager;

// The home screen's skin pieces: the skins button (with its badge and owned-skins bar), the worn
// skin spinning in the middle of the screen, and the skin menu with its carousel. The 3D models
// are drawn by cameras on `stage` (the skin cameras' own place, far from the board) into pictures
// shown on the home screen.
void BuildSkinMenu(UIManager* ui, Transform* stage, Transform* cameraSkinContainer);
