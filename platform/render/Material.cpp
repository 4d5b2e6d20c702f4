/*
 * Holds a material's named colours and numbers and translates between shader values and their
 * names. Both translations search one table, and both fall back to Unlit/Color when nothing
 * matches. Properties sit in small lists searched from the front, with colours and floats kept
 * apart.
 */
#include "platform/render/Material.h"

#include "platform/log/Log.h"

namespace {
struct ShaderEntry {
    Shader shader;
    const char* name;
};
// A new Shader value needs a row here, or ShaderName reports it as Unlit/Color and ShaderFromName
// cannot find it.
constexpr ShaderEntry kShaders[] = {
    {Shader::UnlitColor, "Unlit/Color"},
    {Shader::UnlitTexture, "Unlit/Texture"},
    {Shader::LitFlat, "Lit/Flat"},
    {Shader::Sprite, "Sprites/Default"},
    {Shader::ParticlesAlpha, "Particles/Alpha"},
    {Shader::ParticlesAdd, "Particles/Additive"},
    {Shader::UnlitGradient, "Unlit/Gradient"},
};
}  // namespace

Material::Material(Shader shader) : _shader(shader) {}
Material::Material(std::string_view shaderName) : _shader(ShaderFromName(shaderName)) {}

Shader Material::ShaderFromName(std::string_view name) {
    for (const auto& e : kShaders)
        if (name == e.name) return e.shader;
    Log::Warning("Material: unknown shader \"" + std::string(name) + "\"; using Unlit/Color");
    return Shader::UnlitColor;
}

const char* Material::ShaderName(Shader shader) {
    for (const auto& e : kShaders)
        if (e.shader == shader) return e.name;
    return "Unlit/Color";
}

void Material::SetColor(std::string_view n, Color value) {
    // Overwriting an existing entry keeps each name in the list once, so the getters can stop at
    // the first match.
    for (auto& [k, v] : _colors)
        if (k == n) {
            v = value;
            return;
        }
    _colors.emplace_back(std::string(n), value);
}

Color Material::GetColor(std::string_view n) const {
    for (auto& [k, v] : _colors)
        if (k == n) return v;
    // White leaves the colours it multiplies unchanged, so an unset colour has no effect.
    return Color::white();
}

bool Material::HasColor(std::string_view n) const {
    for (auto& [k, v] : _colors)
        if (k == n) return true;
    return false;
}

void Material::SetFloat(std::string_view n, float value) {
    for (auto& [k, v] : _floats)
        if (k == n) {
            v = value;
            return;
        }
    _floats.emplace_back(std::string(n), value);
}

float Material::GetFloat(std::string_view n, float fallback) const {
    for (auto& [k, v] : _floats)
        if (k == n) return v;
    // The caller's fallback is how an unset number differs from a stored 0.
    return fallback;
}

bool Material::HasProperty(std::string_view n) const {
    // The main texture has its own field outside the lists, and it is reported even when no
    // texture is set.
    if (n == "_MainTex") return true;
    if (HasColor(n)) return true;
    for (auto& [k, v] : _floats)
        if (k == n) return true;
    return false;
}

int Material::renderQueue() const {
    // Any negative queue, not just -1, selects the default. An explicit 0 is kept and draws before
    // both defaults.
    if (_renderQueue >= 0) return _renderQueue;
    switch (_shader) {
        case Shader::Sprite:
        case Shader::ParticlesAlpha:
        case Shader::ParticlesAdd:
            // Lower queues draw first, so sprites and particles come after the 2000 group and
            // blend over it.
            return 3000;
        default:
            return 2000;
    }
}
