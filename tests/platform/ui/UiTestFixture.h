#pragma once
#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/render/FontProvider.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

// A fresh engine with a 720 x 1280 screen and the built-in text metrics; helpers to drive the
// mouse and fingers the way the window would.
class UiTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        Engine::Reset();
        FontProvider::SetActive(nullptr);
        Screen::SetSize(720, 1280);
        input().SetScreenSize(720, 1280);
    }
    void TearDown() override { Engine::Reset(); }

    InputState& input() { return Engine::Service<InputState>(); }
    void Step(int frames = 1) { Engine::StepFrames(frames, kDt); }

    // A canvas whose canvas units are screen pixels.
    Canvas* PixelCanvas(int sortingOrder = 0) {
        Canvas* c = UiFactory::CreateCanvas("Canvas", {720.f, 1280.f}, 0.f, sortingOrder);
        return c;
    }

    void MouseDown(Vector2 p) { input().MouseButton(0, true, p); }
    void MouseUp(Vector2 p) { input().MouseButton(0, false, p); }
    void MouseTo(Vector2 p) { input().MouseMove(p); }
    void Click(Vector2 p) {
        MouseDown(p);
        Step();
        MouseUp(p);
        Step();
    }
};
