#pragma once

// The frame clock. The engine advances it once per frame before anything runs.
class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float time() { return _time; }
    static float unscaledTime() { return _unscaledTime; }
    static float realtimeSinceStartup() { return _unscaledTime; }
    static int frameCount() { return _frameCount; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float s) { _timeScale = s < 0.f ? 0.f : s; }
    // Largest step the measured clock may take in one frame (a hitch does not teleport anyone).
    static float maximumDeltaTime() { return _maxDelta; }
    static void SetMaximumDeltaTime(float s) { _maxDelta = s; }

private:
    friend class Engine;
    static void Advance(float unscaledStep) {
        if (unscaledStep > _maxDelta) unscaledStep = _maxDelta;
        if (unscaledStep < 0.f) unscaledStep = 0.f;
        _unscaledDeltaTime = unscaledStep;
        _deltaTime = unscaledStep * _timeScale;
        _time += _deltaTime;
        _unscaledTime += unscaledStep;
        ++_frameCount;
    }
    static void Reset() {
        _deltaTime = _unscaledDeltaTime = _time = _unscaledTime = 0.f;
        _frameCount = 0;
        _timeScale = 1.f;
        _maxDelta = 1.f / 10.f;
    }
    static inline float _deltaTime = 0.f;
    static inline float _unscaledDeltaTime = 0.f;
    static inline float _time = 0.f;
    static inline float _unscaledTime = 0.f;
    static inline int _frameCount = 0;
    static inline float _timeScale = 1.f;
    static inline float _maxDelta = 1.f / 10.f;
};
