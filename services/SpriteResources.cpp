/*
 * Loads a picture resource, decodes it into a texture and wraps it in a sprite, which a
 * process-wide map keeps by name so that later calls share it.
 */
#include "services/SpriteResources.h"

#include <map>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Resources.h"

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}
}  // namespace

std::shared_ptr<Sprite> SpriteResources::Load(const std::string& name) {
    if (auto it = Cache().find(name); it != Cache().end()) return it->second;
    if (!ImageCodec::Available()) {
        Log::Warning("Sprite resource needs a picture decoder, none is installed: " + name);
        return nullptr;
    }
    auto bytes = Resources::LoadBytes(name, {".png", ""});
    if (!bytes) {
        Log::Error("Sprite resource not found: " + name);
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadImage(*bytes)) {
        Log::Error("Sprite resource is not a readable picture: " + name);
        return nullptr;
    }
    auto sprite = Sprite::Create(texture);
    // Reached only when decoding worked: a failed load is not remembered, and the next call tries
    // again.
    Cache()[name] = sprite;
    return sprite;
}

// Sprites still held elsewhere stay alive; the map just gives up its share of them.
void SpriteResources::Clear() {
    Cache().clear();
}
