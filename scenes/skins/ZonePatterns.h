#pragma once
#include <memory>

#include "core/types/Color.h"

class Material;
class Texture2D;

// Patterned zone looks, drawn in code: one texture covers the whole board (zone texture
// coordinates run over the board), so the pattern keeps its size wherever the zone grows.
class ZonePatterns {
public:
    static std::shared_ptr<Texture2D> Checker(Color a, Color b);
    static std::shared_ptr<Texture2D> Dots(Color ground, Color dot);
    static std::shared_ptr<Texture2D> Stripes(Color a, Color b);
    static std::shared_ptr<Texture2D> Sprinkles(Color ground);
    static std::shared_ptr<Texture2D> Waves(Color a, Color b);
    // An unlit textured material that maps the board onto the texture.
    static std::shared_ptr<Material> ZoneMaterial(std::shared_ptr<Texture2D> texture, const char* name);
    // Pixels of the board texture, and board units per pattern cell.
    static constexpr int kSize = 1536;
    static constexpr float kCell = 4.f;
};
