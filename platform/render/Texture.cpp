/*
 * Allocates pixel storage, numbers textures and collects the ids of destroyed ones until they are
 * taken. The counter is atomic and the list is locked, so textures may be created and destroyed on
 * different threads.
 */
#include "platform/render/Texture.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<uint64_t> g_nextId{1};
std::mutex g_releasedMutex;
std::vector<uint64_t> g_released;
}  // namespace

uint64_t Texture::NextId() {
    return g_nextId.fetch_add(1);
}

Texture::~Texture() {
    std::lock_guard lock(g_releasedMutex);
    g_released.push_back(_id);
}

std::vector<uint64_t> Texture::TakeReleasedIds() {
    std::lock_guard lock(g_releasedMutex);
    std::vector<uint64_t> out;
    // The swap empties the shared list under the lock, so each id is handed out once.
    out.swap(g_released);
    return out;
}

void Texture::Allocate(int width, int height, Color32 fill) {
    // Sizes below 1 become 1, so an allocated texture has at least one pixel.
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    _pixels.assign(size_t(_width) * size_t(_height), fill);
    MarkChanged();
}
