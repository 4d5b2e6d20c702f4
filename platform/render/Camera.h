#pragma once
#include <memory>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector3.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// An orthographic camera. It looks along its transform's forward axis (+z unturned: smaller z is
// nearer), sees 2 x orthographicSize world units vertically and aspect times that horizontally,
// and draws into its viewport rectangle of the screen or into its target texture.
//
// Spaces: viewport (0..1 across the camera's rectangle, y up; z is the distance in front of the
// camera), screen (pixels of the target from its bottom-left corner, y up).
class Camera : public Component {
public:
    bool orthographic = true;  // the only projection there is; kept for code that asks
    float orthographicSize = 5.f;
    float depth = 0.f;  // lower depth draws first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    int cullingMask = ~0;           // bit n: draw objects on layer n
    Rect rect{0.f, 0.f, 1.f, 1.f};  // normalised viewport rectangle, y up
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    std::shared_ptr<RenderTexture> targetTexture;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Width over height of the viewport in pixels, unless set explicitly.
    float aspect() const;
    void SetAspect(float value) { _aspect = value; }
    void ResetAspect() { _aspect = 0.f; }

    // Size of the target: the target texture's or the screen's.
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels, bottom-left origin (clamped to the target).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // Everything but the target and the object: sizes, colours, mask, rect, planes, depth.
    void CopyFrom(const Camera& other);
    // Draws this camera once, now, into its target texture (or logs an error without one).
    void Render();

protected:
    void OnJoinWorld() override;
    void OnLeaveWorld() override;

private:
    float _aspect = 0.f;  // 0: from the pixel rectangle
    uint64_t _enableOrder = 0;
    friend class RenderService;
};
