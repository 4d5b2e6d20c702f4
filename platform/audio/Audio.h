#pragma once

// Global audio settings. The backend reads the master volume when it mixes.
class Audio {
public:
    static float MasterVolume() { return _masterVolume; }
    static void SetMasterVolume(float v) { _masterVolume = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

private:
    static inline float _masterVolume = 1.f;
};
