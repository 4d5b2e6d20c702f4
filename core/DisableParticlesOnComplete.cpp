/*
 * Each enable starts a timed wait that ends by deactivating the object.
 */
#include "core/DisableParticlesOnComplete.h"

#include "platform/render/ParticleSystem.h"

void DisableParticlesOnComplete::OnEnable() {
    // A leftover wait would cut the new run short.
    StopAllCoroutines();
    auto* ps = GetComponent<ParticleSystem>();
    StartCoroutine(WaitAndDisable(ps ? ps->main.duration : 0.f));
}

Routine DisableParticlesOnComplete::WaitAndDisable(float seconds) {
    co_await WaitSeconds{seconds};
    gameObject()->SetActive(false);
}
