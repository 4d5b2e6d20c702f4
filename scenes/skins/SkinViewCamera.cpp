/*
 * Passes its own enabling and disabling on to the camera, if one is set.
 */
#include "scenes/skins/SkinViewCamera.h"

#include "platform/render/Camera.h"

void SkinViewCamera::OnEnable() {
    if (Camera* c = camera.get()) c->SetEnabled(true);
}

void SkinViewCamera::OnDisable() {
    if (Camera* c = camera.get()) c->SetEnabled(false);
}
