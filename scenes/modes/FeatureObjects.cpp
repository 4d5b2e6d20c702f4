#include "scenes/modes/FeatureObjects.h"

#include "modes/AbstractFeature.h"
#include "modes/FeatureCatalog.h"
#include "modes/FeatureManager.h"
#include "platform/scene/Scene.h"

SceneObject* BuildFeatureManager() {
    // As a template, so every variant object is in place before the manager wakes and applies them.
    Template t = [](Transform*) {
        auto* root = Engine::CreateObject("FeatureManager");
        for (const FeatureCatalog::Variant& v : FeatureCatalog::Variants()) {
            auto* o = Engine::CreateObject(v.name, root->transform());
            v.addTo(o)->state = AbstractFeature::State::Validated;
            o->SetActive(FeatureCatalog::InRunSet(v.name));
        }
        root->AddComponent<FeatureManager>();
        return root;
    };
    return Engine::Instantiate(t);
}
