#pragma once

// Registers the game scene ("game") and the boot sequence with the engine.
void RegisterGameScenes();
