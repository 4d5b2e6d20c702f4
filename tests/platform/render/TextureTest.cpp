#include <filesystem>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderFixture.h"

class TextureTest : public RenderFixture {};

TEST_F(TextureTest, PixelsCountFromTheBottomLeft) {
    Texture2D t(3, 2, Color::black());
    t.SetPixel(0, 0, Color::red());                       // bottom-left
    t.SetPixel(2, 1, Color::green());                     // top-right
    EXPECT_EQ(t.pixels()[3], (Color32{255, 0, 0, 255}));  // rows are stored from the top
    EXPECT_EQ(t.pixels()[2], (Color32{0, 255, 0, 255}));
    EXPECT_EQ(t.GetPixel(0, 0), Color::red());
    EXPECT_EQ(t.GetPixel(-5, 9), t.GetPixel(0, 1));  // outside reads the nearest edge pixel
    t.SetPixel(7, 7, Color::blue());                 // outside writes nothing
    EXPECT_EQ(t.GetPixels().size(), 6u);
    EXPECT_EQ(t.GetPixels()[0], Color::red());
}

TEST_F(TextureTest, PngRoundTripKeepsSizeColoursAndAlpha) {
    Texture2D t(37, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            t.SetPixel32(x, y, {uint8_t(x * 7), uint8_t(y * 12), uint8_t((x + y) * 3), uint8_t(255 - x * 5)});
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.width(), 37);
    ASSERT_EQ(back.height(), 21);
    EXPECT_EQ(back.pixels(), t.pixels());

    std::string path = OutDir() + "/texture_round_trip.png";
    ASSERT_TRUE(t.SavePNG(path));
    auto loaded = Texture2D::LoadPNG(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels(), t.pixels());
}

TEST_F(TextureTest, BadImageDataIsRefusedAndLeavesTheTexture) {
    Texture2D t(2, 2, Color::blue());
    uint32_t version = t.version();
    LogCapture log;
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_FALSE(t.LoadImage({0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color::blue());
    EXPECT_EQ(t.version(), version);
    EXPECT_GE(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Texture2D::LoadPNG(OutDir() + "/no such picture.png"), nullptr);
}

namespace {
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}
// A real PNG whose header is rewritten to declare other sides, with a correct checksum, so
// only the declared size is wrong.
std::vector<uint8_t> WithSides(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = uint8_t(w >> (24 - 8 * i));
        png[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    const uint32_t crc = Crc32(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}
}  // namespace

// A stored picture is outside data: a header may promise sides whose pixels would not fit in
// memory (a 60-byte file asking for 40 GB), or sides no picture of ours has.
TEST_F(TextureTest, PicturesDeclaringImpossibleSidesAreRefusedBeforeDecoding) {
    Texture2D small(6, 4, Color::green());
    const std::vector<uint8_t> png = small.EncodeToPNG();
    ASSERT_GT(png.size(), 33u);
    struct Case {
        uint32_t w, h;
    } cases[] = {{0, 4},           {6, 0},          {100000, 100000}, {ImageCodec::kMaxSide + 1, 1},
                 {1, 0x80000000u}, {0xffffffffu, 4}};
    for (const Case& c : cases) {
        LogCapture log;
        Texture2D t(2, 2, Color::blue());
        EXPECT_FALSE(t.LoadImage(WithSides(png, c.w, c.h))) << c.w << "x" << c.h;
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(log.Count(LogLevel::Warning), 2) << c.w << "x" << c.h;  // the refusal, and the texture's
    }
    // The true sides still read, and a file cut before its last chunk is refused without harm
    // (only the closing marker may be missing).
    Texture2D back(1, 1);
    EXPECT_TRUE(back.LoadImage(WithSides(png, 6, 4)));
    EXPECT_EQ(back.pixels(), small.pixels());
    LogCapture quiet;
    for (size_t cut = 0; cut + 12 < png.size(); cut += 5)
        EXPECT_FALSE(back.LoadImage(std::vector<uint8_t>(png.begin(), png.begin() + std::ptrdiff_t(cut))))
            << cut;
    // Another format, even one the library could read, is not a picture of ours.
    std::vector<uint8_t> bmp(70, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    EXPECT_FALSE(back.LoadImage(bmp));
}

// The screenshot recipe: a camera renders a W/2 x H/2 target and the vertically centred square
// of side W/2 is read back (lower edge at H/4 - W/4), here for a 200 x 300 screen.
TEST_F(TextureTest, ReadPixelsTakesTheRegionFromTheBottomLeft) {
    const int W = 200, H = 300;
    Camera* cam = MakeCamera(7.5f, {0.f, 0.f, -10.f});  // 15 units tall on 150 px: 10 px per unit
    cam->targetTexture = std::make_shared<RenderTexture>(W / 2, H / 2);
    MakeRect("bottom band", -10.f, -7.5f, 10.f, -5.f, 0.f, Color::blue());  // rows 0..24 from the bottom
    MakeRect("square", -10.f, -5.f, 10.f, 5.f, 0.f, Color::red());          // rows 25..124
    MakeRect("top band", -10.f, 5.f, 10.f, 7.5f, 0.f, Color::green());      // rows 125..149
    MakeRect("marker", -5.f, -5.f, -4.f, -4.f, -1.f, Color::white());       // the square's first 10 x 10 px
    cam->Render();

    Texture2D shot(W / 2, W / 2);
    RenderTexture::SetActive(cam->targetTexture.get());
    shot.ReadPixels({0, H / 4 - W / 4, W / 2, W / 2}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(shot.GetPixel32(99, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(99, 99), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(5, 5), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(shot.GetPixel32(5, 15), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(15, 5), (Color32{255, 0, 0, 255}));
    shot.SavePNG(OutDir() + "/render_texture_square.png");

    // Reading from the bottom of the target instead picks up the blue band.
    Texture2D low(10, 10);
    RenderTexture::SetActive(cam->targetTexture.get());
    low.ReadPixels({50, 20, 10, 10}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(low.GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(low.GetPixel32(0, 9), (Color32{255, 0, 0, 255}));
}

TEST_F(TextureTest, ReadPixelsWithoutARenderTargetAndRenderWithoutOneAreErrors) {
    LogCapture log;
    Texture2D t(4, 4, Color::blue());
    RenderTexture::SetActive(nullptr);
    t.ReadPixels({0, 0, 4, 4}, 0, 0);
    EXPECT_EQ(t.GetPixel(0, 0), Color::blue());
    Camera* cam = MakeCamera(5.f);
    cam->Render();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TextureTest, ReadPixelsClipsRegionsThatLeaveEitherImage) {
    Camera* cam = MakeCamera(5.f);
    cam->targetTexture = std::make_shared<RenderTexture>(8, 8);
    cam->backgroundColor = Color::green();
    cam->Render();
    Texture2D t(4, 4, Color::blue());
    RenderTexture::SetActive(cam->targetTexture.get());
    t.ReadPixels({6, 6, 4, 4}, 1, 1);  // only 2 x 2 of the source exist
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(t.GetPixel(1, 1), Color::green());
    EXPECT_EQ(t.GetPixel(2, 2), Color::green());
    EXPECT_EQ(t.GetPixel(3, 3), Color::blue());
    EXPECT_EQ(t.GetPixel(0, 0), Color::blue());
}

// Without a backend (no Platform) render textures still draw, through the built-in rasteriser.
TEST(TextureWithoutBackend, RenderTexturesDrawWithTheBuiltInRasteriser) {
    Platform::Shutdown();
    Engine::Reset();
    SceneObject* o = Engine::CreateObject("cam");
    o->transform()->SetPosition({0.f, 0.f, -10.f});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 1.f;
    cam->backgroundColor = Color::black();
    cam->targetTexture = std::make_shared<RenderTexture>(20, 20);
    SceneObject* q = Engine::CreateObject("quad");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    q->AddComponent<MeshFilter>()->SetMesh(mesh);
    q->AddComponent<MeshRenderer>()->material()->SetColorMain(Color::red());
    cam->Render();
    EXPECT_EQ(cam->targetTexture->GetPixel32(10, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(cam->targetTexture->GetPixel32(1, 1), (Color32{0, 0, 0, 255}));
    Engine::Reset();
}
