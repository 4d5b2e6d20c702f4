#pragma once
#include "platform/scene/Scene.h"

class Image;
class Joystick;
class MeshRenderer;
class ParticleSystem;
class Text;

// Makes the showcase respond: the joystick steers the marker over the board, the play button
// bursts sparkles, the toggle switches them, the drop-down recolours the territory, the name field
// greets, and the score bar and the heart timer keep moving.
class ShowcaseController : public Component {
public:
    struct EditorReferences {
        Ref<Joystick> joystick;
        Ref<SceneObject> marker;
        Ref<ParticleSystem> sparkles;
        Ref<MeshRenderer> territory;
        Ref<MeshRenderer> territoryShadow;
        Ref<Image> scoreBar;
        Ref<Text> scoreText;
        Ref<Image> heart;
        Ref<Text> heartText;
        Ref<Text> greeting;
    };
    EditorReferences references;

    void Start() override;
    void Update() override;

    void Burst();
    void SetSparkles(bool on);
    void SetTerritoryColor(int index);
    void Greet(const std::string& name);

private:
    float _clock = 0.f;
};
