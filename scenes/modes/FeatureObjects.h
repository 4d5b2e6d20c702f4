#pragma once

class SceneObject;

// The FeatureManager object with one child per variant, active when the run's variant set names
// it. Build it after the GameManager and the screens: it applies the variants at once.
SceneObject* BuildFeatureManager();
