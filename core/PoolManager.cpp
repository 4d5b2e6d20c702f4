/*
 * Takes a death effect from its pool and returns its particle system, or null without a pool or a
 * free object.
 */
#include "core/PoolManager.h"

#include "platform/render/ParticleSystem.h"

ParticleSystem* PoolManager::GetDestroyFX() {
    if (!DestroyFXPool) return nullptr;
    SceneObject* o = DestroyFXPool->GetNext();
    return o ? o->GetComponent<ParticleSystem>() : nullptr;
}
