#pragma once

// "showcase": one screen with every kind of thing the engine draws and every UI widget, for
// checking the look and the input by eye (turfline --scene showcase) and by a picture test.
void RegisterShowcaseScene();
// Builds the scene into the current world (what loading "showcase" runs).
void BuildShowcaseScene();
