#pragma once

class SceneObject;

// The participant template ("Player") and what it brings along: the name label ("PlayerName"),
// the level bar ("ProgressCanvas"), the crown ("Crown"), the plain cube skin ("CUBE"), the
// pooled trail mask ("TrailMask") and death effect ("DestroyFX"), and the bots' plan marker
// ("Dot").
void RegisterParticipantTemplates();
// Registers the templates and adds the colour and name managers to the scene.
SceneObject* BuildParticipantManagers();
