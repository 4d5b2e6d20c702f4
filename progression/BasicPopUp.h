#pragma once
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"
#include "progression/SkinParameter.h"

class Button;

// A pop-up that shows a skin's 3D model spinning in the UI's skin camera. Set() puts the model
// under the skin container and brings the container forward; Close() takes it away and tells the
// inventory. Pictures and texts on the same object (BasicUnlockNotification, BasicUnlockPopUp)
// are filled by Set() too.
class BasicPopUp : public Component {
public:
    static constexpr float kSpinDegreesPerSecond = 50.f;
    static inline const Vector3 kShownContainerPosition{0.f, 0.f, -18.f};

    // Editor references.
    Ref<Button> closeButton;
    Ref<SceneObject> PopUp;
    // The UI camera's skin container, where the model goes.
    Ref<Transform> CameraSkinContainer;

    // The flag is kept for callers; both uses show the same.
    virtual void Set(SkinParameter::Skin* skin, bool unlock);
    void Close();
    SceneObject* Skin3D() const { return _skin3D.get(); }

private:
    Ref<SceneObject> _skin3D;
    int _closeListener = 0;
};
