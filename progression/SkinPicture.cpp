/*
 * Takes a picture of a model with a throwaway stage: Render builds the stage, the turned model and
 * a camera on it, draws once into a render texture, copies the pixels into a texture and destroys
 * the stage. Icon wraps such a picture in a sprite and keeps it in a process-wide map by template
 * name until ClearIcons empties it.
 */
#include "progression/SkinPicture.h"

#include <algorithm>
#include <unordered_map>

#include "core/types/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kStageLayer = 30;
const Vector3 kStage{-50000.f, 50000.f, 0.f};

std::unordered_map<std::string, std::shared_ptr<Sprite>>& Icons() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> icons;
    return icons;
}

}  // namespace

std::shared_ptr<Texture2D> SkinPicture::Render(const std::string& templateName, int size, Color background,
                                               float turnDegrees, float tiltDegrees) {
    if (!Engine::GetTemplate(templateName)) return nullptr;
    SceneObject* stage = Engine::CreateObject("SkinPictureStage");
    stage->transform()->SetPosition(kStage);
    // Models stand along -z and face +y; tipped back so the camera sees their front and top.
    SceneObject* pivot = Engine::CreateObject("Pivot", stage->transform());
    // The right-hand factor acts first: the model turns about its own up, and the turned model is
    // then tipped back. Swapped, the turn would no longer be about the model's up.
    pivot->transform()->SetLocalRotation(Quaternion::Euler(tiltDegrees, 0.f, 0.f) *
                                         Quaternion::Euler(0.f, 0.f, turnDegrees));
    SceneObject* model = Engine::Instantiate(templateName, pivot->transform());
    if (!model) {
        Engine::DestroyImmediate(stage);
        return nullptr;
    }
    model->SetLayerRecursively(kStageLayer);

    Bounds box;
    bool any = false;
    for (Renderer* r : model->GetComponentsInChildren<Renderer>()) {
        if (!r->HasContent()) continue;
        Bounds b = r->bounds();
        // The first box is taken whole, so the initial value of `box` never stretches the fit.
        if (!any) box = b;
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
        any = true;
    }
    Vector3 centre = any ? box.center : kStage;
    float half = any ? std::max(box.size.x, box.size.y) * 0.5f : 1.f;

    SceneObject* camObj = Engine::CreateObject("SkinPictureCamera", stage->transform());
    camObj->transform()->SetPosition({centre.x, centre.y, centre.z - 50.f});
    auto* cam = camObj->AddComponent<Camera>();
    // The orthographic size is half the view's height, so the longer side fits with 12% to spare:
    // a model 2 wide and 3 high gives 1.5 * 1.12 = 1.68. The floor of 0.1 keeps the view from
    // shrinking to nothing.
    cam->orthographicSize = std::max(half * 1.12f, 0.1f);
    cam->cullingMask = 1 << kStageLayer;
    cam->backgroundColor = background;
    cam->targetTexture = std::make_shared<RenderTexture>(size, size);
    cam->SetAspect(1.f);
    cam->Render();

    auto picture = std::make_shared<Texture2D>(size, size);
    RenderTexture* previous = RenderTexture::active();
    // ReadPixels copies from the active render texture, so the camera's target is active just for
    // the copy and the previous one is put back.
    RenderTexture::SetActive(cam->targetTexture.get());
    picture->ReadPixels({0, 0, size, size}, 0, 0);
    RenderTexture::SetActive(previous);
    picture->Apply();
    Engine::DestroyImmediate(stage);
    return picture;
}

std::shared_ptr<Sprite> SkinPicture::Icon(const std::string& templateName) {
    auto& icons = Icons();
    if (auto it = icons.find(templateName); it != icons.end()) return it->second;
    std::shared_ptr<Texture2D> picture = Render(templateName, kIconSize);
    std::shared_ptr<Sprite> sprite = picture ? Sprite::Create(picture) : nullptr;
    // A null result is stored too, so a name that failed is not rendered again before ClearIcons.
    icons[templateName] = sprite;
    return sprite;
}

void SkinPicture::ClearIcons() {
    Icons().clear();
}
