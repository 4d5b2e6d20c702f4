#pragma once
#include "platform/scene/Scene.h"

// The music on/off switch: the store's "music" key drives the master volume and the toggle faces.
// It also starts the game's music loop, which plays under every screen.
class MusicManager : public Component {
public:
    Ref<SceneObject> music_on;
    Ref<SceneObject> music_off;

    void Awake() override;
    void Start() override;
    void Update() override;
    void setMusic(int num);
};
