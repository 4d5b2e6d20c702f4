#include "progression/SkinSpinner.h"

#include "core/types/Quaternion.h"

void SkinSpinner::Update() {
    // Skin models stand along -z, so their vertical axis is their own z.
    Transform* t = transform();
    t->SetLocalRotation(t->localRotation() *
                        Quaternion::Euler(0.f, 0.f, -degreesPerSecond * Time::deltaTime()));
}
