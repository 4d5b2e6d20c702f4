#include <algorithm>

#include "platform/render/Light.h"
#include "platform/render/RenderRegistry.h"
#include "tests/platform/render/RenderFixture.h"

// The render service draws from lists the components keep themselves; these cases are the ones
// where a list could differ from a walk over the scene: late additions, toggling, templates
// still being built, and dying components.

namespace {

std::vector<const void*> Sources(const DrawList& list) {
    std::vector<const void*> out;
    for (const auto& c : list.commands())
        if (c.source && (out.empty() || out.back() != c.source)) out.push_back(c.source);
    return out;
}

std::vector<const void*> DrawnRenderers(const DrawList& list, const std::vector<MeshRenderer*>& among) {
    std::vector<const void*> out;
    for (const void* s : Sources(list))
        for (MeshRenderer* r : among)
            if (s == r) out.push_back(s);
    return out;
}

}  // namespace

class RenderRegistryTest : public RenderFixture {};

TEST_F(RenderRegistryTest, EqualKeysDrawInSceneOrderWhateverHappenedToThem) {
    MakeCamera(5.f);
    SceneObject* first = Engine::CreateObject("first, renderer added last");
    MeshRenderer* middle = MakeRect("middle", -1.f, -1.f, 1.f, 1.f, 0.f, Color::green());
    MeshRenderer* toggled = MakeRect("toggled off and on", -1.f, -1.f, 1.f, 1.f, 0.f, Color::blue());
    MeshRenderer* hidden = MakeRect("object hidden and shown", -1.f, -1.f, 1.f, 1.f, 0.f, Color::white());
    MeshRenderer* last = MakeRect("last", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());

    toggled->SetEnabled(false);
    hidden->gameObject()->SetActive(false);
    RenderService& rs = Engine::Service<RenderService>();
    EXPECT_EQ(DrawnRenderers(rs.BuildFrame(200, 300), {middle, toggled, hidden, last}),
              (std::vector<const void*>{middle, last}));

    // Components added to an older object, re-enabled ones and re-shown objects take the place
    // the scene walk gives them, not the end of the list.
    auto* f = first->AddComponent<MeshFilter>();
    f->SetSharedMesh(middle->GetComponent<MeshFilter>()->sharedMesh());
    auto* late = first->AddComponent<MeshRenderer>();
    late->SetMaterial(std::make_shared<Material>(Shader::UnlitColor));
    toggled->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(DrawnRenderers(rs.BuildFrame(200, 300), {late, middle, toggled, hidden, last}),
              (std::vector<const void*>{late, middle, toggled, hidden, last}));
}

TEST_F(RenderRegistryTest, ATemplateIsDrawnWhileItIsStillBeingBuilt) {
    // A picture of a model taken inside a template build (skin icons are made so): nothing in
    // the nested build is awoken or enabled yet, and it must still be drawn.
    MakeCamera(5.f);
    MeshRenderer* inside = nullptr;
    std::vector<const void*> drawnDuringBuild;
    Template model = [&](Transform*) {
        inside = MakeRect("model", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
        return inside->gameObject();
    };
    Template outer = [&](Transform*) {
        SceneObject* root = Engine::CreateObject("outer");
        Engine::Instantiate(model);
        drawnDuringBuild = Sources(Engine::Service<RenderService>().BuildFrame(200, 300));
        return root;
    };
    Engine::Instantiate(outer);
    ASSERT_NE(inside, nullptr);
    EXPECT_NE(std::find(drawnDuringBuild.begin(), drawnDuringBuild.end(), inside), drawnDuringBuild.end());
}

TEST_F(RenderRegistryTest, DeadComponentsLeaveTheLists) {
    MakeCamera(5.f);
    RenderRegistry& registry = Engine::Service<RenderRegistry>();
    RenderService& rs = Engine::Service<RenderService>();
    const size_t renderersBefore = registry.renderers.size();
    MeshRenderer* doomed = MakeRect("doomed", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    MeshRenderer* kept = MakeRect("kept", -1.f, -1.f, 1.f, 1.f, 0.f, Color::green());
    auto* lamp = Engine::CreateObject("lamp")->AddComponent<Light>();
    auto* off = Engine::CreateObject("lamp off")->AddComponent<Light>();
    off->gameObject()->SetActive(false);
    EXPECT_EQ(registry.renderers.size(), renderersBefore + 2);
    EXPECT_EQ(registry.lights.size(), 2u);

    Engine::Destroy(doomed->gameObject());
    Engine::Destroy(lamp);
    Engine::Step(0.02f);  // destruction and compaction free them
    EXPECT_EQ(registry.renderers.size(), renderersBefore + 1);
    EXPECT_EQ(registry.lights.size(), 1u);
    EXPECT_EQ(DrawnRenderers(rs.BuildFrame(200, 300), {kept}), (std::vector<const void*>{kept}));
}
