#pragma once

// The single haptic hook of the game. This edition makes no vibration; callers still call it
// at the right moments so a platform haptic service can go behind it later.
class VibrationUtils {
public:
    enum class VibrationType {
        ExtraSmall = 0,
        Light = 1,
        Medium = 2,
        Strong = 3,
        Double = 4,
        DoubleLight = 5,
        Triple = 6
    };
    static void Vibrate(VibrationType /*type*/) {}

    // Kept for rate limiting a real haptic service: the time of the last one and the least gap.
    static inline float lastVibration = 0.f;
    static inline float timeBetweenVibrations = 1.f;
};
