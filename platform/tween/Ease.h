#pragma once

// Easing curves: map the linear progress t in 0..1 to an eased progress (0 at 0, 1 at 1; the back,
// elastic and bounce families overshoot in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease a new tween gets unless told otherwise. Sequences default to Linear instead, so that
// their children keep their own curves on an undistorted timeline.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back eases (about 10 % past the end for OutBack).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t (clamped to 0..1). `overshoot` is the back eases' overshoot (negative: the
// usual 1.70158) and the elastic eases' amplitude (below 1: 1); `period` is the elastic period (0:
// the usual 0.3, or 0.45 for InOutElastic).
float EaseFunction(Ease ease, float t, float overshoot = -1.f, float period = 0.f);

// Name of an ease for logs and debug panels ("OutBack").
const char* EaseName(Ease ease);
