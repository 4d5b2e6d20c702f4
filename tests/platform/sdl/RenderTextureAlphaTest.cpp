#include <memory>

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/SoftwareSurface.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

constexpr int kSide = 40;
constexpr int kStageLayer = 6;
const Color kScreen = Color::FromBytes(40, 120, 200);

struct Layers {
    const char* name;
    Color clear;  // the picture's background, see-through
    Color under;  // over the whole picture
    Color over;   // over its right half, on top of `under`
};

// The same colours as a picture shows them: what the screen gets when they are drawn on it
// directly, and when a camera draws them into a picture that is then drawn on the screen.
class RenderTextureAlphaTest : public RenderFixture {
protected:
    std::shared_ptr<RenderTexture> Picture(const Layers& l) {
        Camera* cam = MakeCamera(5.f, {0.f, 0.f, -10.f}, l.clear);
        cam->cullingMask = 1 << kStageLayer;
        cam->targetTexture = std::make_shared<RenderTexture>(kSide, kSide);
        cam->SetAspect(1.f);
        cam->SetEnabled(false);
        MakeRect("under", -5.f, -5.f, 5.f, 5.f, 0.f, l.under, 3000)->gameObject()->layer = kStageLayer;
        MakeRect("over", 0.f, -5.f, 5.f, 5.f, -1.f, l.over, 3001)->gameObject()->layer = kStageLayer;
        cam->Render();
        return cam->targetTexture;
    }
    // Both drawers: ours and SDL's own.
    static void Draw(const DrawList& list, std::vector<Color32>& ours, std::vector<Color32>& sdl) {
        SoftwareSurface a(nullptr, true), b(nullptr, false);
        ASSERT_TRUE(a.Render(list));
        ASSERT_TRUE(b.Render(list));
        a.ReadPixels(ours);
        b.ReadPixels(sdl);
    }
};

const Layers kCases[] = {
    {"half red on clear black", Color(0.f, 0.f, 0.f, 0.f), Color(1.f, 0.f, 0.f, 0.5f),
     Color(0.f, 0.f, 0.f, 0.f)},
    {"soft shadow on clear white", Color(1.f, 1.f, 1.f, 0.f), Color(0.f, 0.f, 0.f, 0.6f),
     Color(0.f, 0.f, 0.f, 0.f)},
    {"faint glow over a shadow", Color(1.f, 1.f, 1.f, 0.f), Color(0.f, 0.f, 0.f, 0.4f),
     Color(1.f, 0.9f, 0.2f, 0.25f)},
    {"two layers on a tinted clear", Color(0.2f, 0.8f, 0.4f, 0.f), Color(0.9f, 0.3f, 0.6f, 0.7f),
     Color(0.1f, 0.2f, 1.f, 0.5f)},
    {"opaque under see-through", Color(1.f, 1.f, 1.f, 0.f), Color(1.f, 0.5f, 0.f, 1.f),
     Color(0.f, 0.f, 1.f, 0.3f)},
};

}  // namespace

TEST_F(RenderTextureAlphaTest, APictureShowsItsTranslucentLayersAsDrawnDirectly) {
    for (const Layers& l : kCases) {
        SCOPED_TRACE(l.name);
        std::shared_ptr<RenderTexture> picture = Picture(l);

        DrawList direct, shown;
        for (DrawList* list : {&direct, &shown}) {
            list->Reset(kSide, kSide);
            list->AddClear(kScreen, {0, 0, kSide, kSide});
        }
        direct.AddRect({0.f, 0.f, float(kSide), float(kSide)}, l.under);
        direct.AddRect({float(kSide) / 2.f, 0.f, float(kSide) / 2.f, float(kSide)}, l.over);
        shown.AddImage({0.f, 0.f, float(kSide), float(kSide)}, {0.f, 0.f, 1.f, 1.f}, picture.get(),
                       Color::white());

        std::vector<Color32> wantOurs, wantSdl, gotOurs, gotSdl;
        ASSERT_NO_FATAL_FAILURE(Draw(direct, wantOurs, wantSdl));
        ASSERT_NO_FATAL_FAILURE(Draw(shown, gotOurs, gotSdl));
        for (int x : {kSide / 4, 3 * kSide / 4}) {
            size_t i = size_t(kSide / 2) * kSide + size_t(x);
            EXPECT_TRUE(Near(gotOurs[i], wantOurs[i]))
                << "ours at x " << x << ": " << gotOurs[i] << " vs " << wantOurs[i];
            EXPECT_TRUE(Near(gotSdl[i], wantSdl[i]))
                << "SDL at x " << x << ": " << gotSdl[i] << " vs " << wantSdl[i];
        }
        Engine::Reset();
    }
}

// A picture read back (the saved end-of-match pictures, skin icons) holds the colours as they
// were drawn, with their coverage as alpha, like any image file.
TEST_F(RenderTextureAlphaTest, APictureReadBackHoldsStraightColours) {
    for (const Layers& l : kCases) {
        SCOPED_TRACE(l.name);
        std::shared_ptr<RenderTexture> picture = Picture(l);
        Texture2D copy(kSide, kSide);
        RenderTexture::SetActive(picture.get());
        copy.ReadPixels({0, 0, kSide, kSide}, 0, 0);
        RenderTexture::SetActive(nullptr);
        // The left half holds `under` alone.
        Color32 got = copy.GetPixel32(kSide / 4, kSide / 2), want = Color32::From(l.under);
        EXPECT_TRUE(Near(got, want, 2) && std::abs(got.a - want.a) <= 1) << got << " vs " << want;
        Engine::Reset();
    }
}
