/*
 * Copies the skin's icon to the sprite renderer; a null skin changes nothing.
 */
#include "progression/BasicUnlockPopUp.h"

#include "platform/render/SpriteRenderer.h"

void BasicUnlockPopUp::Set(SkinParameter::Skin* skin) {
    if (!skin) return;
    if (SpriteRenderer* r = IconRenderer.get()) r->sprite = skin->icon;
}
