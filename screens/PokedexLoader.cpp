/*
 * Loads picture files into UI images through a queue. Queue hides the slot and stores the request,
 * StartMore hands requests to worker jobs, and Update collects finished results, turning pixels
 * into a texture and then a sprite on its own thread. _next marks the first request not yet
 * started, and Clear resets the whole state. LoadTexture uses the same decoding steps directly,
 * without the queue.
 */
#include "screens/PokedexLoader.h"

#include "platform/render/Color32.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Image.h"

struct PokedexLoader::Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<Color32> pixels;  // top-down rows
};

namespace {

// Runs on a worker: touches nothing but its arguments (the log is thread-safe).
void Decode(const std::string& file, PokedexLoader::Decoded& out) {
    std::vector<uint8_t> bytes;
    // An unreadable or empty file leaves ok false, which TextureOf turns into a null texture.
    if (!DataFolder::ReadFile(file, bytes, ImageCodec::kMaxBytes) || bytes.empty()) return;
    // The pixel count must match width times height, because the texture is filled from a bare
    // pointer that carries no length.
    out.ok = ImageCodec::Decode(bytes.data(), bytes.size(), out.width, out.height, out.pixels) &&
             out.width > 0 && out.height > 0 && out.pixels.size() == size_t(out.width) * size_t(out.height);
}

std::shared_ptr<Texture2D> TextureOf(const PokedexLoader::Decoded& d) {
    if (!d.ok) return nullptr;
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->SetFromTopDown(d.width, d.height, d.pixels.data());
    texture->Apply();
    return texture;
}
}  // namespace

std::shared_ptr<Texture2D> PokedexLoader::LoadTexture(const std::string& file) {
    if (file.empty() || !DataFolder::Exists(file)) return nullptr;
    Decoded d;
    Decode(file, d);
    return TextureOf(d);
}

std::shared_ptr<Sprite> PokedexLoader::SpriteOf(std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    // The size is read before the move below, which leaves the pointer empty.
    const float w = float(texture->width()), h = float(texture->height());
    return Sprite::Create(std::move(texture), Rect{0.f, 0.f, w, h}, {0.5f, 0.5f});
}

void PokedexLoader::Queue(Image* image, std::string file, SceneObject* broken) {
    if (!image) return;
    image->gameObject()->SetActive(false);
    if (broken) broken->SetActive(false);
    _queue.push_back({Ref<Image>(image), Ref<SceneObject>(broken), std::move(file)});
}

void PokedexLoader::Clear() {
    // Running decodes finish on their own; their results go with the last handle.
    _queue.clear();
    // _next is an index into _queue, so the two are reset together.
    _next = 0;
    _running.clear();
    _shown = 0;
    _failed = 0;
}

void PokedexLoader::StartMore() {
    while (int(_running.size()) < kInFlight && _next < _queue.size()) {
        Item& item = _queue[_next++];
        // A slot destroyed while waiting is skipped without starting a job, and counts as neither
        // shown nor failed.
        if (!item.image) continue;
        auto result = std::make_shared<Decoded>();
        std::string file = item.file;
        // The job holds its own handle to the result and its own copy of the path, so Clear can
        // drop the entry while it runs.
        JobHandle job = JobSystem::ScheduleLong([result, file] { Decode(file, *result); });
        _running.push_back({item.image, item.broken, std::move(result), job});
    }
}

void PokedexLoader::Update() {
    StartMore();
    for (size_t i = 0; i < _running.size();) {
        Running& r = _running[i];
        if (!r.job.IsCompleted()) {
            ++i;
            continue;
        }
        if (Image* image = r.image.get()) {
            if (auto sprite = SpriteOf(TextureOf(*r.result))) {
                image->sprite = std::move(sprite);
                image->gameObject()->SetActive(true);
                ++_shown;
            } else {
                ++_failed;
                if (SceneObject* broken = r.broken.get()) broken->SetActive(true);
            }
        }
        // The next entry moves into position i, so i is not advanced here.
        _running.erase(_running.begin() + std::ptrdiff_t(i));
    }
    // Refills the places just freed in this same frame.
    StartMore();
    if (_next >= _queue.size() && _running.empty()) {
        _queue.clear();
        _next = 0;
    }
}
