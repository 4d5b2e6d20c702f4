#pragma once

// "icon": the game's icon, drawn by the game's own renderer: two territories on the board, one
// trail looping out of the nearer one. The build renders it square (turfline --scene icon
// --window 256x256 --png turfline.png) for the desktop entry.
void RegisterIconScene();
