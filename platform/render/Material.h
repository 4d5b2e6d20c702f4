#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/DrawList.h"

class Texture;

// How a material draws. Every shader multiplies the vertex colours by "_Color" (white when unset).
enum class Shader {
    UnlitColor,      // "Unlit/Color": flat colour
    UnlitTexture,    // "Unlit/Texture": main texture times colour
    LitFlat,         // "Lit/Flat": one shade per face from the lights (3D models), back faces culled
    Sprite,          // "Sprites/Default": sprite texture times colour
    ParticlesAlpha,  // "Particles/Alpha"
    ParticlesAdd,    // "Particles/Additive": light adds up
    UnlitGradient,   // "Unlit/Gradient": "_ColorBot" -> "_ColorMid" -> "_ColorTop" up the mesh's height
};

// Shader settings and named properties shared by every renderer that uses the material.
// Renderers hand out their own copy (Renderer::material()) when one renderer needs to differ;
// per-renderer colours without a copy go through property blocks.
class Material {
public:
    explicit Material(Shader shader = Shader::UnlitColor);
    explicit Material(std::string_view shaderName);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;

    Shader shader() const { return _shader; }
    void SetShader(Shader shader) { _shader = shader; }
    // "Unlit/Color", "Unlit/Texture", "Lit/Flat", "Sprites/Default", "Particles/Alpha",
    // "Particles/Additive", "Unlit/Gradient"; unknown names log a warning and give Unlit/Color.
    static Shader ShaderFromName(std::string_view name);
    static const char* ShaderName(Shader shader);

    // "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColorMain(Color c) { SetColor("_Color", c); }
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;  // white when unset
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    bool HasProperty(std::string_view name) const;

    // "_MainTex", with tiling and offset of the texture coordinates.
    const std::shared_ptr<Texture>& mainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { _mainTexture = std::move(texture); }
    Vector2 mainTextureScale{1.f, 1.f};
    Vector2 mainTextureOffset{0.f, 0.f};

    // Draw position among the renderers of a camera: lower first. -1 takes the shader's default
    // (2000 for unlit and lit geometry, 3000 for sprites and particles).
    int renderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    BlendMode blend() const {
        return _shader == Shader::ParticlesAdd ? BlendMode::Additive : BlendMode::Alpha;
    }
    bool lit() const { return _shader == Shader::LitFlat; }
    // Back faces are skipped for lit models; flat 2D shapes draw whichever way they wind.
    bool cullBackFaces() const { return _cullBackFaces.value_or(_shader == Shader::LitFlat); }
    void SetCullBackFaces(bool cull) { _cullBackFaces = cull; }

private:
    Shader _shader;
    std::vector<std::pair<std::string, Color>> _colors;
    std::vector<std::pair<std::string, float>> _floats;
    std::shared_ptr<Texture> _mainTexture;
    int _renderQueue = -1;
    std::optional<bool> _cullBackFaces;
};
