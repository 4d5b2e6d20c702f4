/*
 * Draws two rectangles, a line and a turned cube through the engine, saves the frame as a PNG and
 * checks three of its pixels. The camera's size fixes the scale from world units to pixels, so the
 * sample points follow from the corners given to MakeRect.
 */
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Vignette.h"
#include "tests/platform/render/RenderFixture.h"

class PictureTest : public RenderFixture {};

TEST_F(PictureTest, ColoursLandWhereTheSceneputsThem) {
    Camera* cam = MakeCamera(5.f, {0.f, 0.f, -10.f}, Color::FromBytes(40, 40, 60));
    (void)cam;
    MakeRect("red", -2.f, -2.f, 2.f, 2.f, 0.f, Color::red());
    MakeRect("green", 0.f, 0.f, 3.f, 3.f, -1.f, Color::green());

    auto* line = Engine::CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3.f, -4.f, 0.f}, {0.f, -3.f, 0.f}, {3.f, -4.f, 0.f}});
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = Color(1.f, 1.f, 0.f, 0.5f);
    line->numCapVertices = 4;
    line->SetSharedMaterial(std::make_shared<Material>(Shader::UnlitColor));
    line->material()->SetRenderQueue(3000);

    SceneObject* cube = Primitives::CreateObject(PrimitiveType::Cube, "cube", Color::FromBytes(80, 160, 255));
    // The centre lands at pixel (25, 60), far from the pixels sampled below.
    cube->transform()->SetPosition({-2.5f, 3.f, -2.f});
    cube->transform()->SetRotation(Quaternion::Euler(25.f, 35.f, 0.f));

    Frame f = RenderFrame();
    ASSERT_EQ(f.width, 200);
    Platform::SavePng(OutDir() + "/render_picture.png");
    // 300 px for 10 units: 30 px per unit, origin at (100, 150).
    EXPECT_TRUE(Near(f.At(100 - 45, 150 + 45), {255, 0, 0, 255})) << f.At(55, 195);
    // World (1.5, 1.5) lies in both rectangles: green must win because its depth of -1 is nearer
    // the camera at -10 than red's 0.
    EXPECT_TRUE(Near(f.At(100 + 45, 150 - 45), {0, 255, 0, 255})) << f.At(145, 105);
    EXPECT_TRUE(Near(f.At(2, 2), {40, 40, 60, 255})) << f.At(2, 2);
}
