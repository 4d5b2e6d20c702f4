#pragma once
#include <memory>

#include "platform/scene/Scene.h"

class Button;
class Image;
class RectTransform;
class Text;
class Texture2D;
struct MapDatas;

// One row of the level list: a map's icon, its best share and best picture, its crowns, and what
// it takes to open it.
class LevelListSlot : public Component {
public:
    struct EditorReferences {
        Ref<Image> Icon;
        Ref<Image> IconBest;  // the best-result picture
        Ref<Text> BestText;
        Ref<Image> BestBarFill;
        Ref<Image> BestBarShadow;
        Ref<SceneObject> BestBarContainer;
        Ref<Text> TextUnlock;
        Ref<SceneObject> TextUnlockUnknow;
        Ref<SceneObject> Crowns;
        Ref<RectTransform> Limit;  // on the bar: the share that opens the next map
        Ref<Text> NameText;
        Ref<::Button> Button;
    };
    // Width of the best bar, and its left end relative to the bar's centre.
    static constexpr float kBarWidth = 307.f;
    static constexpr float kBarLeft = -153.5f;

    EditorReferences references;
    std::shared_ptr<MapDatas> Level;
    int Index = 0;

    void SetData();
    void UpdateData();
    void SelectLevel();
    // Lets go of the best picture (the list is closed).
    void ReleasePicture();
    bool HasPicture() const { return _picture != nullptr; }

private:
    std::shared_ptr<Texture2D> _picture;
};
