// The showcase scene belongs to the game's scenes; this program links only the platform, so it
// compiles the scene's sources itself.
#include "scenes/showcase/ShowcaseController.cpp"
#include "scenes/showcase/ShowcaseScene.cpp"
