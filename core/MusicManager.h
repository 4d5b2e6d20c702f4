#pragma once
#include "platform/scene/Scene.h"

// The music on/off switch: the store's "music" key drives the master volume and the toggle faces.
class MusicManager : public Component {
public:
    Ref<SceneObject> music_on;
    Ref<SceneObject> music_off;

    void Awake() override;
    void Update() override;
    void setMusic(int num);
};
