/*
 * Schedules destruction once, at Start; no particle system means zero delay.
 */
#include "core/DestroyParticlesOnComplete.h"

#include "platform/render/ParticleSystem.h"

void DestroyParticlesOnComplete::Start() {
    auto* ps = GetComponent<ParticleSystem>();
    Engine::Destroy(gameObject(), ps ? ps->main.duration : 0.f);
}
