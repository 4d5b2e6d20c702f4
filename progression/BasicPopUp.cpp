/*
 * Shows a skin's model in a pop-up and takes it down again. Set puts a spinning copy under
 * CameraSkinContainer, hooks the close button and passes the skin to the unlock components below
 * this object; Close destroys the copy, moves the container back to zero and has InventoryManager
 * hide the right pop-up.
 */
#include "progression/BasicPopUp.h"

#include "platform/ui/Button.h"
#include "progression/BasicUnlockNotification.h"
#include "progression/BasicUnlockPopUp.h"
#include "progression/InventoryManager.h"
#include "progression/SkinSpinner.h"

void BasicPopUp::Set(SkinParameter::Skin* skin, bool /*unlock*/) {
    if (!skin) return;
    // Set may run again without a Close between, and the earlier model would otherwise remain
    // beside the new one.
    if (SceneObject* old = _skin3D.get()) Engine::Destroy(old);
    _skin3D.reset();
    Transform* container = CameraSkinContainer.get();
    if (container) {
        if (SceneObject* model = Engine::Instantiate(skin->skinGo, container)) {
            // The model takes its container's layer, so whatever selects objects by layer treats
            // both alike.
            model->SetLayerRecursively(container->gameObject()->layer);
            model->AddComponent<SkinSpinner>()->degreesPerSecond = kSpinDegreesPerSecond;
            _skin3D = model;
        }
        container->SetLocalPosition(kShownContainerPosition);
    }
    // Shown twice, still one close per press.
    if (Button* b = closeButton.get()) {
        if (_closeListener) b->onClick.RemoveListener(_closeListener);
        _closeListener = b->onClick.AddListener(this, [this] { Close(); });
    }
    for (auto* n : gameObject()->GetComponentsInChildren<BasicUnlockNotification>(true)) n->Set(skin);
    for (auto* p : gameObject()->GetComponentsInChildren<BasicUnlockPopUp>(true)) p->Set(skin);
}

void BasicPopUp::Close() {
    if (SceneObject* model = _skin3D.get()) Engine::Destroy(model);
    _skin3D.reset();
    if (Transform* container = CameraSkinContainer.get()) container->SetLocalPosition(Vector3::zero());
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!inventory) return;
    // The help pop-up closes as help; every other pop-up is the unlock queue's.
    if (inventory->SkinHelpPopUp.get() == this)
        inventory->HideHelpPopUp();
    else
        inventory->HideUnlockPopUp();
}
