#pragma once

// Registers the start-up scene "health": the publisher's health-advice notice, which then loads
// the game scene (or goes there at once on channels without a notice).
void RegisterHealthScene();
