/*
 * Advances the engine by 1/60 s, then reads the picture back; without an active SoftwareBackend
 * the Frame stays empty, 0 x 0.
 */
#include "tests/platform/render/RenderFixture.h"

#include "platform/render/RenderBackend.h"
#include "platform/sdl/SoftwareBackend.h"

RenderFixture::Frame RenderFixture::RenderFrame() {
    Engine::Step(1.f / 60.f);
    Frame f;
    auto* backend = dynamic_cast<SoftwareBackend*>(RenderBackend::Active());
    if (backend) backend->ReadFrame(f.pixels, f.width, f.height);
    return f;
}
