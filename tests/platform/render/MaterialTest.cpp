/*
 * Checks how a renderer settles on its colour and draw queue, and how shaders are found by name.
 * The first two tests give two renderers one shared material and change one of them, by a private
 * copy or by a property block, while the other must stay as it was. The rest cover the shader
 * table with its fallback for unknown names, and the three-colour gradient as it appears in
 * rendered pixels.
 */
#include "platform/log/Log.h"
#include "tests/platform/render/RenderFixture.h"

class MaterialTest : public RenderFixture {};

TEST_F(MaterialTest, OwnCopiesLeaveTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>(Shader::UnlitColor);
    shared->SetColorMain(Color::red());
    MeshRenderer* a = MakeRect("a", 0.f, 0.f, 1.f, 1.f, 0.f, Color::white());
    MeshRenderer* b = MakeRect("b", 0.f, 0.f, 1.f, 1.f, 0.f, Color::white());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own, so the edits below land on the
    // copy. Going through sharedMaterial() would reach the other renderer as well.
    Material* own = a->material();
    own->SetColorMain(Color::blue());
    own->SetRenderQueue(3002);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(shared->renderQueue(), 2000);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), own);  // one copy per renderer
    EXPECT_EQ(a->renderQueue(), 3002);
    // Assigning a shared material replaces the private copy, so the blue set on it no longer
    // counts.
    a->SetSharedMaterial(shared);  // back to the shared one
    EXPECT_EQ(a->ResolvedColor(), Color::red());
}

TEST_F(MaterialTest, PropertyBlocksTintOneRendererOnly) {
    MakeCamera(5.f);
    auto shared = std::make_shared<Material>(Shader::UnlitColor);
    shared->SetColorMain(Color::white());
    MeshRenderer* a = MakeRect("a", -3.f, -1.f, -1.f, 1.f, 0.f, Color::white());
    MeshRenderer* b = MakeRect("b", 1.f, -1.f, 3.f, 1.f, 0.f, Color::white());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    MaterialPropertyBlock block;
    // A renderer without a block hands back an empty one, so reading, adding to it and setting it
    // again works from the start.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_Color", Color::green());
    // Overrides are kept by property name: each name set here resolves on its own, and the
    // material's own colour stays white.
    block.SetColor("_ColorConstant", Color::green());
    a->SetPropertyBlock(block);
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(a->ResolvedColor("_Color"), Color::green());
    EXPECT_EQ(a->ResolvedColor("_ColorConstant"), Color::green());
    EXPECT_EQ(b->ResolvedColor("_Color"), Color::white());

    Frame f = RenderFrame();
    // The view reaches 5 units up over 150 rows, which makes 30 pixels per unit. The rectangles
    // are centred at x = -2 and x = 2, so they lie 60 pixels left and right of column 100.
    EXPECT_TRUE(Near(f.At(100 - 60, 150), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(f.At(100 + 60, 150), {255, 255, 255, 255}));

    // An empty block removes the override.
    a->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(a->ResolvedColor(), Color::white());
}

TEST_F(MaterialTest, ShaderNamesAndDefaultQueues) {
    struct Case {
        const char* name;
        Shader shader;
        int queue;
    };
    const Case cases[] = {{"Unlit/Color", Shader::UnlitColor, 2000},
                          {"Unlit/Texture", Shader::UnlitTexture, 2000},
                          {"Lit/Flat", Shader::LitFlat, 2000},
                          {"Sprites/Default", Shader::Sprite, 3000},
                          {"Particles/Alpha", Shader::ParticlesAlpha, 3000},
                          {"Particles/Additive", Shader::ParticlesAdd, 3000},
                          {"Unlit/Gradient", Shader::UnlitGradient, 2000}};
    // Each name is followed to its shader and back again, so the two directions of the table
    // cannot drift apart unnoticed.
    for (const Case& c : cases) {
        Material m(c.name);
        EXPECT_EQ(m.shader(), c.shader) << c.name;
        EXPECT_EQ(m.renderQueue(), c.queue) << c.name;
        EXPECT_STREQ(Material::ShaderName(c.shader), c.name);
    }
    // The capture must exist before the material is made, as the message about the unknown name is
    // logged during construction.
    LogCapture log;
    Material unknown("Custom/Glow");
    EXPECT_EQ(unknown.shader(), Shader::UnlitColor);
    EXPECT_EQ(log.CountContaining("Custom/Glow"), 1);
    // A colour that was never set reads as white, which leaves a tinted result unchanged.
    EXPECT_EQ(unknown.GetColor("_Missing"), Color::white());
    EXPECT_TRUE(Material(Shader::LitFlat).cullBackFaces());
    EXPECT_FALSE(Material(Shader::UnlitColor).cullBackFaces());
}

// The backdrop gradient reads "_ColorBot", "_ColorMid" and "_ColorTop" up the mesh.
TEST_F(MaterialTest, GradientShaderRunsBottomToTop) {
    MakeCamera(5.f);
    SceneObject* o = Engine::CreateObject("backdrop");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-4.f, -5.f, 0.f},
                       {-4.f, 0.f, 0.f},
                       {-4.f, 5.f, 0.f},
                       {4.f, -5.f, 0.f},
                       {4.f, 0.f, 0.f},
                       {4.f, 5.f, 0.f}});
    // Vertices 0 to 2 run up the left side and 3 to 5 up the right. The four triangles form a
    // lower and an upper quad that share the middle pair, 1 and 4, and are wound clockwise to face
    // the camera.
    mesh->SetTriangles({0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4});
    o->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMaterial(std::make_shared<Material>(Shader::UnlitGradient));
    r->material()->SetColor("_ColorBot", Color::red());
    r->material()->SetColor("_ColorMid", Color::green());
    r->material()->SetColor("_ColorTop", Color::blue());
    Frame f = RenderFrame();
    // Rows count from the top, so row 297 is near the bottom edge. It lies slightly inside the
    // gradient, where a little of the middle colour is mixed in, hence a bound of 240 and not an
    // exact 255.
    EXPECT_GT(f.At(100, 297).r, 240);
    EXPECT_GT(f.At(100, 150).g, 240);
    EXPECT_GT(f.At(100, 2).b, 240);
}
