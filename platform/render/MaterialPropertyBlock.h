#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/types/Color.h"

class Texture;

// Per-renderer overrides of material properties: colours, floats and textures by name. A value
// here wins over the material's own for that one renderer, leaving the shared material as is.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // What the block holds, or the fallback.
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    bool HasTexture(std::string_view name) const;
    void Clear();
    bool isEmpty() const { return _colors.empty() && _floats.empty() && _textures.empty(); }

private:
    std::vector<std::pair<std::string, Color>> _colors;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> _textures;
};
