#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "arena/Playground.h"
#include "core/types/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/SoftwareBackend.h"
#include "scenes/board/BoardObjects.h"
#include "tests/territory/TerritoryFixture.h"

// The board as the game draws it, rendered headless: the backdrop gradient, the round board over
// its shadow and a few grown zones over theirs. Saves the pictures (TURF_TEST_PNG_DIR, else /tmp)
// and checks the colours where each layer should show.
class BoardRenderTest : public TerritoryFixture {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr float kTilt = -25.f;  // the board camera looks slightly up the board

    void SetUp() override {
        TerritoryFixture::SetUp();
        ASSERT_TRUE(Platform::Init({true, kWidth, kHeight, "board render test"}));
        cam = Camera::main();
        cam->orthographicSize = 20.f;
        cam->transform()->SetPosition({0.f, 0.f, -50.f});
        SceneObject* boardObject = Engine::CreateObject("Playground");
        boardObject->AddComponent<Playground>();
        background = Engine::CreateObject("Background");
        background->transform()->SetPosition({0.f, 0.f, 10.f});
        background->transform()->SetLocalScale({4.5f, 4.5f, 4.5f});
        BuildBoardObjects(boardObject, background);
        board = boardObject->GetComponent<Playground>();
        Frame();
    }
    void TearDown() override {
        TerritoryFixture::TearDown();
        Platform::Shutdown();
        Screen::SetSize(540, 960);
    }

    // Looks at `target` from the tilted camera, `size` world units half-height.
    void Aim(Vector2 target, float size) {
        cam->orthographicSize = size;
        Quaternion tilt = Quaternion::Euler(kTilt, 0.f, 0.f);
        cam->transform()->SetRotation(tilt);
        Vector3 forward = tilt * Vector3{0.f, 0.f, 1.f};
        cam->transform()->SetPosition(Vector3{target.x, target.y, 0.f} - forward * 50.f);
        float s = 4.5f * size / 20.f;
        background->transform()->SetLocalScale({s, s, s});
    }

    // A zone at `at` grown by `steps` captures, like a bot that has been busy for a while: each
    // excursion leaves the outline, bulges out by up to `reach` and comes back a stretch further.
    Zone* GrownZone(int id, Vector2 at, int steps, float reach) {
        Zone* z = MakeStartedZone(id, at, 3.f);
        for (int s = 0; s < steps; ++s) {
            const std::vector<Vector2> O = z->zonePoints;
            const int n = static_cast<int>(O.size());
            Vector2 centre;
            for (Vector2 p : O) centre = centre + p / static_cast<float>(n);
            const int from = (s * 11) % n, span = std::max(6, n / 4), samples = 10;
            z->SetPlayerExitPosition({O[static_cast<size_t>(from)].x, O[static_cast<size_t>(from)].y, 0.f});
            std::vector<Vector2> trail;
            for (int i = 0; i <= samples; ++i) {
                Vector2 base = O[static_cast<size_t>((from + span * i / samples) % n)];
                Vector2 out = (base - centre).normalized();
                float push =
                    i == 0 ? -0.1f : 0.2f + reach * std::sin(Maths::PI * static_cast<float>(i) / samples);
                trail.push_back(base + out * push);
            }
            z->DrawZone(trail);
            Frames(2);
        }
        Frames(40);                      // capture animations over
        z->SetPlayerStartShadow(false);  // what the participant does once it has landed
        return z;
    }

    struct Picture {
        std::vector<Color32> pixels;
        int width = 0, height = 0;
        Color32 AtWorld(const Camera& c, Vector3 world) const {
            Vector3 s = c.WorldToScreenPoint(world);
            int x = std::clamp(static_cast<int>(s.x), 0, width - 1);
            int y = std::clamp(height - 1 - static_cast<int>(s.y), 0, height - 1);
            return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        }
        Color32 AtPixel(int x, int yFromTop) const {
            return pixels[static_cast<size_t>(yFromTop) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)];
        }
    };
    Picture Snapshot(const std::string& name) {
        Engine::Step(kStep);
        const char* dir = std::getenv("TURF_TEST_PNG_DIR");
        EXPECT_TRUE(Platform::SavePng(std::string(dir ? dir : "/tmp") + "/" + name + ".png"));
        Picture pic;
        if (auto* sw = dynamic_cast<SoftwareBackend*>(RenderBackend::Active()))
            sw->ReadFrame(pic.pixels, pic.width, pic.height);
        return pic;
    }
    static bool Near(Color32 a, Color c, int tolerance = 10) {
        Color32 b = Color32::From(c);
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    Camera* cam = nullptr;
    SceneObject* background = nullptr;
    Playground* board = nullptr;
};

TEST_F(BoardRenderTest, ZonesOverTheirShadowsOnTheRoundBoard) {
    Zone* a = GrownZone(2, {-70.f, 40.f}, 6, 3.f);
    Zone* b = GrownZone(3, {-60.f, 58.f}, 4, 2.5f);
    Zone* c = GrownZone(4, {-50.f, 38.f}, 8, 2.f);
    Aim({-62.f, 62.f}, 22.f);
    Picture pic = Snapshot("board_close");
    ASSERT_EQ(pic.width, kWidth);

    // Backdrop: cream at the top of the view, mint at the bottom (outside the board here).
    EXPECT_TRUE(Near(pic.AtPixel(4, 4), *Color::ParseHtml("#FFFBDB"), 24));
    // The board itself, away from every zone.
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {-45.f, 60.f, 0.f}), board->Color));
    // Each zone in its colour at its centre.
    for (Zone* z : {a, b, c})
        EXPECT_TRUE(Near(pic.AtWorld(*cam, Vector3(z->Offset)), z->Color)) << z->OwnerID;
    // The shadow lies one unit behind; seen through the tilt it peeks out below the zone (the one
    // wholly in view).
    Vector2 low = b->zonePoints[0];
    for (Vector2 p : b->zonePoints)
        if (p.y < low.y) low = p;
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {low.x, low.y + 0.15f, 1.f}), b->ShadowColor, 24));
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {low.x, low.y + 0.6f, 0.f}), b->Color));
}

TEST_F(BoardRenderTest, TheWholeBoardOverItsShadow) {
    for (int i = 0; i < 5; ++i) {
        float a = 2.f * Maths::PI * static_cast<float>(i) / 5.f + 0.4f;
        GrownZone(2 + i, Vector2{std::cos(a), std::sin(a)} * (30.f + 12.f * static_cast<float>(i % 3)), 10,
                  6.f);
    }
    Aim({0.f, 0.f}, 125.f);
    Picture pic = Snapshot("board_whole");
    // The board's shadow shows as a rim below the board, in the shadow colour.
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {0.f, -99.9f, 0.8f}), board->ShadowColor, 24));
    EXPECT_TRUE(Near(pic.AtWorld(*cam, {0.f, 0.f, 0.f}), board->Color));
    // Mint at the bottom corners of the view, beyond the board.
    EXPECT_TRUE(Near(pic.AtPixel(4, kHeight - 5), *Color::ParseHtml("#ABF8E3"), 24));
}
