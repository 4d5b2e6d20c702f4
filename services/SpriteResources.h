#pragma once
#include <memory>
#include <string>

#include "platform/render/Sprite.h"

// Sprites loaded from named PNG resources ("maps/icons/map_03" -> assets/maps/icons/map_03.png), kept
// once loaded.
class SpriteResources {
public:
    // The whole picture as a sprite; null (with an error in the log) when it cannot be read.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    static void Clear();
};
