#pragma once
#include "platform/scene/Scene.h"

// Switches its object off a while after Init (frees pooled effects).
class AutoDesactive : public Component {
public:
    float Delay = 1.f;
    AutoDesactive() {
        RegisterMethod("Desactive", [this] { Desactive(); });
    }
    void Init() { Invoke("Desactive", Delay); }
    void Desactive() { gameObject()->SetActive(false); }
};
