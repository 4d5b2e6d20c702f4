/*
 * Checks that a frame memo calls a draw list the same only after an identical one was remembered.
 * Each case starts from a fresh scene and memo, remembers a list, applies one small change through
 * its callback and expects the match to end. Remembering the changed list brings the match back,
 * and forgetting ends it again. The scene is rebuilt for each comparison, so equality has to come
 * from the contents and not from one list object.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/FrameMemo.h"
#include "platform/render/Texture2D.h"

namespace {

struct Scene {
    Texture2D texture{2, 2, Color::white()};
    Color panel = Color(0.2f, 0.4f, 0.9f, 1.f);
    std::string label = "Play";
    float x = 10.f;
    DrawList Build() const {
        DrawList list;
        list.Reset(100, 80);
        list.AddClear(Color::black(), {0, 0, 100, 80});
        list.AddRect({x, 10.f, 40.f, 20.f}, panel);
        list.AddImage({50.f, 10.f, 20.f, 20.f}, {0.f, 0.f, 1.f, 1.f}, &texture, Color::white());
        list.AddText({label, 16, {255, 255, 255, 255}, {12.f, 40.f}});
        return list;
    }
};

}  // namespace

// A window skips a frame only when it would draw exactly the same: any change to geometry,
// colours, text or a texture's pixels counts.
TEST(FrameMemoTest, OnlyAnIdenticalFrameCountsAsTheSame) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"moved", [](Scene& s) { s.x = 11.f; }},
        {"recoloured", [](Scene& s) { s.panel.g = 0.5f; }},
        {"new text", [](Scene& s) { s.label = "Play!"; }},
        {"texture repainted",
         [](Scene& s) {
             // The list is given the same texture address before and after, so an address
             // comparison alone would miss this change.
             s.texture.SetPixel(0, 0, Color::red());
             s.texture.Apply();
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        FrameMemo memo;
        EXPECT_FALSE(memo.Same(scene.Build())) << "nothing remembered yet";
        memo.Remember(scene.Build());
        EXPECT_TRUE(memo.Same(scene.Build())) << c.what;
        c.change(scene);
        EXPECT_FALSE(memo.Same(scene.Build())) << c.what;
        memo.Remember(scene.Build());
        EXPECT_TRUE(memo.Same(scene.Build())) << c.what;
        memo.Forget();
        EXPECT_FALSE(memo.Same(scene.Build())) << c.what;
    }
}
