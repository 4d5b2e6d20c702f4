#pragma once
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/Phrases.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/android/AndroidPlayer.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SoftwareBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/screens/ScreensScene.h"
#include "screens/UIManager.h"
#include "services/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// The screen codes sent to the publisher's side, in order.
inline std::vector<std::string> ScreenCodes(const LogCapture& log) {
    std::vector<std::string> codes;
    const std::string prefix = "changeState ";
    for (const auto& e : log.Entries())
        if (e.message.rfind(prefix, 0) == 0) codes.push_back(e.message.substr(prefix.size()));
    return codes;
}

// Headless software rendering at a phone's 540 x 960, a fresh dictionary, English phrases and no
// Android side; helpers that tap UI elements through the event system and save pictures.
class ScreensTestBase : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetConsoleLevel(std::getenv("TURF_TEST_LOG") ? LogLevel::Info : LogLevel::Error);
        AndroidPlayer::Detach();
        LocalizationManager::ResetInstance();
        Phrases::Reset();
        Phrases::SetCurrentLanguage("English");
        // Pictures only where a test asks for them: drawing every frame is slow.
        if (render) {
            ASSERT_TRUE(Platform::Init({true, width, height, "screens test"}));
            // Frames are drawn only for snapshots.
            _backend = RenderBackend::Active();
            RenderBackend::SetActive(nullptr);
        } else {
            Screen::SetSize(width, height);
        }
        SdlImageCodec::Install();
        Engine::Service<InputState>().SetScreenSize(width, height);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        if (render) {
            RenderBackend::SetActive(_backend);
            Platform::Shutdown();
        }
        Screen::SetSize(540, 960);
        LocalizationManager::ResetInstance();
        Phrases::Reset();
        Log::SetConsoleLevel(LogLevel::Info);
    }

    // The centre of an element on the screen (pixels, origin bottom-left).
    static Vector2 ScreenCenter(Component* element) {
        auto* rt = element->GetComponent<RectTransform>();
        Canvas* canvas = Canvas::Of(element->gameObject());
        if (!rt || !canvas) return {};
        return canvas->LocalToScreen(rt->transform()).Apply(rt->rect().center());
    }
    // A tap: press in one frame, release in the next.
    void Tap(Vector2 p) {
        InputState& in = Engine::Service<InputState>();
        in.MouseMove(p);
        in.MouseButton(0, true, p);
        Frame();
        in.MouseButton(0, false, p);
        Frame();
    }
    void Tap(Component* element) { Tap(ScreenCenter(element)); }

    // The running game's screens and human (player 1), for tests that boot the whole game.
    UIManager* UI() const { return UIManager::Instance.get(); }
    UIManager::EditorReferences& R() const { return UIManager::Instance->references; }
    Player* Human() const {
        ZoneManager* zm = ZoneManager::Instance();
        return zm ? zm->GetPlayerByID(1) : nullptr;
    }

    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    // Draws one frame, saves it as `name`.png and gives its pixels (rows from the top).
    struct Picture {
        std::vector<Color32> pixels;
        int width = 0, height = 0;
        // (x, y) in screen points, origin bottom-left like the UI's.
        Color32 At(Vector2 p) const {
            int x = std::clamp(int(p.x), 0, width - 1), y = std::clamp(height - 1 - int(p.y), 0, height - 1);
            return pixels[size_t(y) * size_t(width) + size_t(x)];
        }
    };
    Picture Snapshot(const std::string& name) {
        Picture pic;
        if (!_backend) return pic;
        RenderBackend::SetActive(_backend);
        Frame();
        Platform::SavePng(PngPath(name));
        if (auto* sw = dynamic_cast<SoftwareBackend*>(_backend))
            sw->ReadFrame(pic.pixels, pic.width, pic.height);
        RenderBackend::SetActive(nullptr);
        return pic;
    }
    static bool Near(Color32 a, Color32 b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    static std::string PngPath(const std::string& name) {
        const char* d = std::getenv("TURF_TEST_PNG_DIR");
        return std::string(d ? d : "/tmp") + "/" + name + ".png";
    }

    int width = 540;
    int height = 960;
    bool render = false;

private:
    RenderBackend* _backend = nullptr;
};

// The screens on an otherwise empty scene: a camera, the managers the screens talk to and the
// built canvases.
class ScreensFixture : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        SceneObject* cam = Engine::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0.f, 0.f, -50.f});
        cam->AddComponent<Camera>()->backgroundColor = Color::FromBytes(250, 244, 228);
        SceneObject* managers = Engine::CreateObject("Managers");
        ui = managers->AddComponent<UIManager>();
        BuildScreens(ui);
        gm = Engine::CreateObject("GameManager")->AddComponent<GameManager>();
    }
    UIManager::EditorReferences& R() { return ui->references; }

    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};
