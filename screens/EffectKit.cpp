/*
 * Builds the spark systems and floating texts that effects put on the board. A spark system stays
 * idle until Burst places and colours it and emits from it, so one system can serve many bursts.
 * Spawn builds a world-space canvas with a text child and applies the first pose at once. After
 * that each Update ages the text, then either destroys its object or lets Apply derive position,
 * size and opacity from the age.
 */
#include "screens/EffectKit.h"

#include <algorithm>
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace EffectKit {

ParticleSystem* MakeSparks(Transform* parent, const char* name, int maxParticles, bool additive) {
    SceneObject* o = Engine::CreateObject(name, parent);
    auto* fx = o->AddComponent<ParticleSystem>();
    // No looping, no autoplay and a zero emission rate leave Emit as the only source of particles.
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.maxParticles = maxParticles;
    // World space leaves sparks in flight where they are when Burst moves the emitter.
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->main.startLifetime = MinMaxCurve(0.25f, 0.5f);
    fx->main.startSpeed = MinMaxCurve(0.6f, 2.2f);
    fx->main.startSize = MinMaxCurve(0.25f, 0.55f);
    fx->emission.rateOverTime = 0.f;
    fx->shape.shapeType = ParticleSystemShapeType::Circle;
    fx->shape.radius = 0.3f;
    fx->sizeOverLifetime.enabled = true;
    fx->sizeOverLifetime.start = 1.f;
    fx->sizeOverLifetime.end = 0.1f;
    auto m = std::make_shared<Material>(additive ? Shader::ParticlesAdd : Shader::ParticlesAlpha);
    m->name = name;
    m->SetRenderQueue(kQueue);
    fx->SetMaterial(m);
    fx->sortingOrder = kOrderSparks;
    return fx;
}

void Burst(ParticleSystem* fx, Vector3 position, Color color, int count) {
    if (!fx || count <= 0) return;
    fx->transform()->SetPosition(position);
    fx->main.startColor = color;
    fx->Emit(count);
}

}  // namespace EffectKit

FloatingText* FloatingText::Spawn(const std::string& text, Vector3 position, Color color, int fontSize) {
    SceneObject* root = Engine::CreateObject("FloatingText");
    auto* rect = RectTransform::Ensure(root);
    rect->SetSizeDelta({900.f, 120.f});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    SceneObject* textObj = Engine::CreateObject("Text", root->transform());
    RectTransform::Ensure(textObj)->Stretch();
    auto* t = textObj->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->color = color;
    // A dark rim keeps light colours readable on any land.
    auto* rim = textObj->AddComponent<Outline>();
    rim->effectColor = Color{0.08f, 0.08f, 0.1f, 0.85f};
    rim->effectDistance = {4.f, -4.f};
    auto* ft = root->AddComponent<FloatingText>();
    ft->_origin = position;
    ft->_color = color;
    // Poses the text before its first Update: at age 0 it sits at its origin with scale 0.02 * 0.6
    // = 0.012.
    ft->Apply();
    return ft;
}

const std::string& FloatingText::Shown() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    Text* t = gameObject()->GetComponentInChildren<Text>(true);
    return t ? t->text : none;
}

void FloatingText::Update() {
    _age += Time::deltaTime();
    if (_age >= duration) {
        Engine::Destroy(gameObject());
        return;
    }
    Apply();
}

void FloatingText::Follow(Transform* target) {
    _follow = target;
    if (target) _followOffset = _origin - target->position();
}

void FloatingText::Apply() {
    // The origin itself is rewritten, so if the target goes away the text finishes its rise from
    // the last place it had.
    if (Transform* target = _follow.get()) _origin = target->position() + _followOffset;
    // A duration of zero or less counts as finished, which also avoids the division.
    float t = duration > 0.f ? std::clamp(_age / duration, 0.f, 1.f) : 1.f;
    // Out fast, then hang while fading.
    float eased = 1.f - (1.f - t) * (1.f - t);
    transform()->SetPosition(_origin + Vector3{0.f, rise * eased, 0.f});
    // Full size is reached at a fifth of the life: with growFrom 0.6, t = 0.1 gives 0.8 and t =
    // 0.2 gives 1.
    float grow = std::min(1.f, growFrom + (1.f - growFrom) * std::min(1.f, t * 5.f));
    float s = _scale * grow;
    transform()->SetLocalScale({s, s, s});
    // Opaque for the first 60% of the life, then linear to nothing: t = 0.8 gives 0.5.
    float alpha = t < 0.6f ? 1.f : 1.f - (t - 0.6f) / 0.4f;
    if (Text* text = gameObject()->GetComponentInChildren<Text>(true)) {
        text->color = Color{_color.r, _color.g, _color.b, _color.a * alpha};
        if (auto* rim = text->gameObject()->GetComponent<Outline>())
            rim->effectColor = Color{0.08f, 0.08f, 0.1f, 0.85f * alpha};
    }
}
