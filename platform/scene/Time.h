#pragma once

// The world's frame clock: Engine::Step advances it once per frame before anything runs, and
// Engine::Reset starts a new world with a new clock.
struct FrameClock {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float time = 0.f;
    float unscaledTime = 0.f;
    int frameCount = 0;
    float timeScale = 1.f;
    // Largest step the measured clock may take in one frame (a hitch does not teleport anyone).
    float maxDelta = 1.f / 10.f;

    void Advance(float unscaledStep) {
        if (unscaledStep > maxDelta) unscaledStep = maxDelta;
        if (unscaledStep < 0.f) unscaledStep = 0.f;
        unscaledDeltaTime = unscaledStep;
        deltaTime = unscaledStep * timeScale;
        time += deltaTime;
        unscaledTime += unscaledStep;
        ++frameCount;
    }
};

// The current world's clock, read anywhere.
class Time {
public:
    static float deltaTime() { return Clock().deltaTime; }
    static float unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
    static float time() { return Clock().time; }
    static float unscaledTime() { return Clock().unscaledTime; }
    static float realtimeSinceStartup() { return Clock().unscaledTime; }
    static int frameCount() { return Clock().frameCount; }
    static float timeScale() { return Clock().timeScale; }
    static void SetTimeScale(float s) { Clock().timeScale = s < 0.f ? 0.f : s; }
    static float maximumDeltaTime() { return Clock().maxDelta; }
    static void SetMaximumDeltaTime(float s) { Clock().maxDelta = s; }

private:
    // Defined with the world, in Engine.cpp.
    static FrameClock& Clock();
};
