#pragma once

// The world's frame clock: Engine::Step advances it once per frame before anything runs, and
// Engine::Reset starts a new world with a new clock. The running times are doubles: a float
// clock is down to 2 ms steps after 4.5 hours, and bots play on behind the home screen.
struct FrameClock {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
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
    // Seconds since the world began; keep differences of these in double too.
    static double time() { return Clock().time; }
    static double unscaledTime() { return Clock().unscaledTime; }
    static double realtimeSinceStartup() { return Clock().unscaledTime; }
    static int frameCount() { return Clock().frameCount; }
    static float timeScale() { return Clock().timeScale; }
    static void SetTimeScale(float s) { Clock().timeScale = s < 0.f ? 0.f : s; }
    static float maximumDeltaTime() { return Clock().maxDelta; }
    static void SetMaximumDeltaTime(float s) { Clock().maxDelta = s; }

private:
    // Defined with the world, in Engine.cpp.
    static FrameClock& Clock();
};
