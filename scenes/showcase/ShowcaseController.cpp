/*
 * Animates the showcase from one running clock and answers its controls. Update moves the marker
 * and derives the score and heart displays from the clock, while the other methods are called by
 * UI listeners. Each reference is checked before use, so a missing element just stays still.
 */
#include "scenes/showcase/ShowcaseController.h"

#include <cmath>
#include <cstdio>

#include "core/types/Maths.h"
#include "platform/input/Joystick.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// The index comes from the colour drop-down, so this order must match the order of its options.
const Color kPalette[] = {Color::FromBytes(255, 122, 69), Color::FromBytes(61, 156, 255),
                          Color::FromBytes(76, 205, 122), Color::FromBytes(255, 105, 160)};
}

void ShowcaseController::Start() {
    _clock = 0.f;
}

void ShowcaseController::Update() {
    _clock += Time::deltaTime();
    auto& r = references;
    // The marker goes where the joystick points and stays on the board.
    if (Joystick* j = r.joystick.get(); j && r.marker) {
        Vector2 d = j->Direction();
        // Scaled by the frame time, so a direction of length 1 moves 3.5 units per second at any
        // frame rate.
        Vector3 p = r.marker->transform()->position() + Vector3(d.x, d.y, 0.f) * (3.5f * Time::deltaTime());
        p.x = Maths::Clamp(p.x, -4.f, 4.f);
        p.y = Maths::Clamp(p.y, 0.6f, 5.f);
        r.marker->transform()->SetPosition(p);
    }
    // The score creeps up and the heart counts down, over and over.
    float cycle = std::fmod(_clock, 5.f);
    // The bar swings between 0.45 and 0.85; the text below uses the same sine, so 15% and 35% fall
    // on those ends.
    if (Image* bar = r.scoreBar.get())
        bar->SetFillAmount(0.45f + 0.4f * (0.5f + 0.5f * std::sin(_clock * 0.8f)));
    if (Text* t = r.scoreText.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f%%", 15.f + 20.f * (0.5f + 0.5f * std::sin(_clock * 0.8f)));
        t->text = buf;
    }
    // Cycle stays in [0, 5): at 3.2 the fill is 0.36 and the number 4 - 3 = 1.
    if (Image* h = r.heart.get()) h->SetFillAmount(1.f - cycle / 5.f);
    if (Text* t = r.heartText.get()) t->text = std::to_string(4 - int(cycle));
}

void ShowcaseController::Burst() {
    if (ParticleSystem* ps = references.sparkles.get()) ps->Emit(40);
}

void ShowcaseController::SetSparkles(bool on) {
    ParticleSystem* ps = references.sparkles.get();
    if (!ps) return;
    if (on)
        ps->Play();
    else
        ps->Stop();
}

void ShowcaseController::SetTerritoryColor(int index) {
    if (index < 0 || index >= 4) return;
    Color c = kPalette[index];
    if (MeshRenderer* m = references.territory.get()) m->material()->SetColorMain(c);
    if (MeshRenderer* s = references.territoryShadow.get())
        s->material()->SetColorMain(c * Color(0.78f, 0.7f, 0.7f, 1.f));
}

void ShowcaseController::Greet(const std::string& name) {
    if (Text* t = references.greeting.get()) t->text = name.empty() ? "Hello" : "Hello, " + name;
}
