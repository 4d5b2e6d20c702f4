#include "modes/FeatureManager.h"

#include "modes/AbstractFeature.h"

void FeatureManager::Awake() {
    instance = this;
    Reset();
}

void FeatureManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void FeatureManager::Reset() {
    // Inactive objects are skipped: a variant is in force exactly when its object is active.
    for (AbstractFeature* f : gameObject()->GetComponentsInChildren<AbstractFeature>(false))
        if (f->state == AbstractFeature::State::Testing || f->state == AbstractFeature::State::Validated)
            f->ApplyTesting();
}
