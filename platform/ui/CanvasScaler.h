#pragma once
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class Canvas;

// How a root canvas's scale factor follows the screen. A derived scaler may replace any of the
// Handle steps (a camera-aware scaler replaces HandleScaleWithScreenSize).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;  // constant pixel size
    float referencePixelsPerUnit = 100.f;
    Vector2 referenceResolution{800.f, 600.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // 0 matches the width, 1 the height
    float fallbackScreenDPI = 96.f;
    float defaultSpriteDPI = 96.f;
    float physicalUnitsPerInch = 96.f;  // constant physical size: canvas units per inch

    Canvas* canvas() const;
    // Runs the step for the current mode; the canvas calls it every frame before layout.
    virtual void Handle();

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();
    void SetScaleFactor(float f);
    void SetReferencePixelsPerUnit(float ppu);
};
