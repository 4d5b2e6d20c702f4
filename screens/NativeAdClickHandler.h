#pragma once
#include "platform/input/IPointerDownHandler.h"
#include "platform/scene/Scene.h"

// Sits on the native-ad placeholder so presses on it stop there; the ad itself reacts on the
// Android side.
class NativeAdClickHandler : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData& eventData) override;
};
