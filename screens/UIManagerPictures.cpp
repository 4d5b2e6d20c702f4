// The screen controller's pictures of final territories: taking one at the end of a match, the
// stored list and its retention, and the gallery that shows them.
#include "platform/log/Log.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Image.h"
#include "screens/PictureCapture.h"
#include "screens/PokedexLoader.h"
#include "screens/ScreenshotAlbum.h"
#include "screens/UIManager.h"

namespace {

// The copy's box in its own space: the fitted collider when it has one, else its mesh's bounds.
Bounds LocalBox(SceneObject* copy) {
    if (auto* box = copy->GetComponent<BoxCollider2D>()) {
        Vector2 c = box->offset(), s = box->size();
        return Bounds({c.x, c.y, 0.f}, {s.x, s.y, 0.f});
    }
    if (auto* filter = copy->GetComponent<MeshFilter>())
        if (filter->sharedMesh()) return filter->sharedMesh()->bounds();
    return {};
}

PokedexLoader* LoaderOf(SceneObject* gallery) {
    if (!gallery) return nullptr;
    if (auto* loader = gallery->GetComponent<PokedexLoader>()) return loader;
    return gallery->AddComponent<PokedexLoader>();
}

// Slots go at once, and their pictures with them: nothing of the gallery stays in memory.
void ClearSlots(Transform* content) {
    if (!content) return;
    while (content->childCount() > 0) {
        SceneObject* slot = content->GetChild(content->childCount() - 1)->gameObject();
        for (Image* image : slot->GetComponentsInChildren<Image>(true)) image->sprite.reset();
        slot->transform()->SetParent(nullptr, false);
        Engine::Destroy(slot);
    }
}

}  // namespace

void UIManager::LoadScreenshotPaths() {
    bool changed = false;
    _screenItems = ScreenshotAlbum::Load(&changed);
    // A list stored longer than the limit (edited, or from an older build) is trimmed now.
    if (ScreenshotAlbum::Trim(_screenItems, MaxScreenshotNumber) > 0) changed = true;
    if (changed) ScreenshotAlbum::Save(_screenItems);
}

std::string UIManager::ScreenShotShortName(int width, int height) {
    std::string stamp = _shotStamp.empty() ? ScreenshotAlbum::Timestamp(ScreenshotAlbum::Now()) : _shotStamp;
    return ScreenshotAlbum::ShortName(width, height, stamp);
}

std::string UIManager::ScreenShotName(int width, int height, std::string* why) {
    const std::string folder = DataFolder::File("screenshots");
    if (folder.empty()) return {};
    if (!DataFolder::CreateFolder(folder, why)) return {};
    return DataFolder::File(ScreenShotShortName(width, height));
}

bool UIManager::TakeEndShapeScreenshot() {
    SceneObject* copy = references.EndZone.get();
    Camera* cam = references.GameOverCamera.get();
    if (!copy || !cam) {
        Log::Warning("UIManager => no territory or game-over camera for the end-of-match picture");
        return false;
    }
    if (DataFolder::Path().empty()) return false;  // a run that keeps no files
    const int W = ::Screen::width(), H = ::Screen::height();
    const int side = PictureCapture::SquareFor(W, H).side;
    if (side <= 0) return false;

    // Centred in the camera's view for the picture (a wide window shows it off to the side),
    // then back where it is shown.
    Transform* t = copy->transform();
    t->SetParent(cam->transform(), true);
    const Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x - (_endZoneAt.x - _endZoneTall.x), -LocalBox(copy).center.y, p.z});
    std::shared_ptr<Texture2D> picture = PictureCapture::CentredSquare(*cam, W, H);
    t->SetLocalPosition(p);
    t->SetParent(nullptr, true);

    std::vector<uint8_t> png = picture ? picture->EncodeToPNG() : std::vector<uint8_t>{};
    if (png.empty()) {
        Log::Error("UIManager => the end-of-match picture could not be encoded");
        return false;
    }
    _shotStamp = ScreenshotAlbum::UniqueStamp(side, side, _screenItems);
    if (_shotStamp.empty()) {
        Log::Error("UIManager => no free name for the end-of-match picture");
        return false;
    }
    std::string why;
    const std::string file = ScreenShotName(side, side, &why);
    const std::string shortName = ScreenShotShortName(side, side);
    _shotStamp.clear();
    if (file.empty() || !DataFolder::WriteFile(file, png, &why)) {
        Log::Error("UIManager => the end-of-match picture was not kept: " + why);
        return false;
    }
    Log::Info("Took screenshot to: " + file);
    _screenItems.ScreenshotPaths.push_back(shortName);
    ScreenshotAlbum::Trim(_screenItems, MaxScreenshotNumber);
    ScreenshotAlbum::Save(_screenItems);
    return true;
}

std::shared_ptr<Sprite> UIManager::LoadSprite(const std::string& path) {
    const std::string file = ScreenshotAlbum::Resolve(path);
    if (file.empty()) {
        Log::Warning("UIManager => not a picture of ours: " + path.substr(0, 80));
        return nullptr;
    }
    return PokedexLoader::SpriteOf(PokedexLoader::LoadTexture(file));
}

void UIManager::ShowPokedex() {
    Show(references.Pokedex, true);
    // Over every home element, whichever was built after it.
    if (SceneObject* gallery = references.Pokedex.get()) gallery->transform()->SetAsLastSibling();
    PokedexLoader* loader = LoaderOf(references.Pokedex.get());
    if (loader) loader->Clear();
    Transform* content = references.PokedexContent.get();
    ClearSlots(content);
    const auto& paths = _screenItems.ScreenshotPaths;
    Show(references.PokedexEmpty, paths.empty());
    if (!content || !references.PokedexSlot) return;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {  // newest first
        SceneObject* slot = references.PokedexSlot(content);
        if (!slot) return;
        Transform* st = slot->transform();
        Vector3 at = st->localPosition();
        st->SetLocalPosition({at.x, at.y, 0.f});
        st->SetLocalScale(Vector3::one());
        Image* picture =
            st->childCount() > 0 ? st->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
        if (!picture) continue;
        Transform* brokenTile = st->Find("Broken");
        SceneObject* broken = brokenTile ? brokenTile->gameObject() : nullptr;
        std::string file = ScreenshotAlbum::Resolve(*it);
        if (file.empty() || !DataFolder::Exists(file)) {
            picture->gameObject()->SetActive(false);
            if (broken) broken->SetActive(true);  // gone: not to be mistaken for one still loading
            continue;
        }
        if (loader) loader->Queue(picture, std::move(file), broken);
    }
}

void UIManager::HidePokedex() {
    if (PokedexLoader* loader =
            references.Pokedex ? references.Pokedex->GetComponent<PokedexLoader>() : nullptr)
        loader->Clear();
    Show(references.Pokedex, false);
    ClearSlots(references.PokedexContent.get());
}
