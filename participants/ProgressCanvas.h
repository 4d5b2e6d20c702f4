#pragma once
#include "core/types/Color.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"

class Image;

// The level bar over a participant: a small world-space canvas that follows it and shows the
// experience inside the current level as the fill of an image.
class ProgressCanvas : public Component {
public:
    struct EditorReferences {
        Ref<Image> LevelProgress;
    };
    EditorReferences references;

    void Update() override;
    void OnDestroy() override;

    // amount / 100 as the bar's fill; a passed level fills up to the end first.
    void SetFill(int amount, bool passedLevel);
    void SetLevelBarColor(Color color);

private:
    Sequence _fill;
};
