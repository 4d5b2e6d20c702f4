/*
 * Computes a root canvas's scale factor and reference pixels per unit from the chosen mode and
 * writes both into the Canvas on the same object. Handle reads the current screen, so it has to
 * run again after a screen change; disabling puts fixed values back.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "core/types/Maths.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

Canvas* CanvasScaler::canvas() const {
    return GetComponent<Canvas>();
}

void CanvasScaler::OnEnable() {
    Handle();
}

void CanvasScaler::OnDisable() {
    SetScaleFactor(1.f);
    SetReferencePixelsPerUnit(100.f);
}

void CanvasScaler::Handle() {
    Canvas* c = canvas();
    if (!c || !c->isRootCanvas()) return;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            HandleConstantPixelSize();
            break;
        case ScaleMode::ScaleWithScreenSize:
            HandleScaleWithScreenSize();
            break;
        case ScaleMode::ConstantPhysicalSize:
            HandleConstantPhysicalSize();
            break;
    }
}

void CanvasScaler::HandleConstantPixelSize() {
    SetScaleFactor(scaleFactor);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize() {
    Vector2 s{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Vector2 r = referenceResolution;
    if (r.x <= 0.f || r.y <= 0.f) r = {800.f, 600.f};
    float f = 1.f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending logarithms makes doubling and halving cancel: a screen twice as wide and
            // half as tall as the reference gives 1 and -1, so a match of 0.5 yields factor 1,
            // where averaging the ratios would give 1.25.
            float lw = std::log2(s.x / r.x), lh = std::log2(s.y / r.y);
            f = std::pow(2.f, Maths::Lerp(lw, lh, matchWidthOrHeight));
            break;
        }
        case ScreenMatchMode::Expand:
            // For 1600x900 against 800x600 the ratios are 2 and 1.5. Expand takes 1.5, so the
            // whole reference fits; Shrink takes 2, so the canvas stays within it.
            f = std::min(s.x / r.x, s.y / r.y);
            break;
        case ScreenMatchMode::Shrink:
            f = std::max(s.x / r.x, s.y / r.y);
            break;
    }
    SetScaleFactor(f);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize() {
    float dpi = Screen::dpi() > 0.f ? Screen::dpi() : fallbackScreenDPI;
    float unit = physicalUnitsPerInch > 0.f ? physicalUnitsPerInch : 96.f;
    SetScaleFactor(dpi / unit);
    // With 72 units per inch and a sprite DPI of 96, 100 pixels per unit become 75.
    SetReferencePixelsPerUnit(referencePixelsPerUnit * unit /
                              (defaultSpriteDPI > 0.f ? defaultSpriteDPI : 96.f));
}

void CanvasScaler::SetScaleFactor(float f) {
    if (Canvas* c = canvas()) c->SetScaleFactor(f);
}

void CanvasScaler::SetReferencePixelsPerUnit(float ppu) {
    if (Canvas* c = canvas()) c->referencePixelsPerUnit = ppu;
}
