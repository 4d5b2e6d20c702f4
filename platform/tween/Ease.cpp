/*
 * Turns linear progress into eased progress: EaseFunction clamps t, settles overshoot and
 * amplitude, then picks one formula for the ease. An Out curve is its In curve turned around, 1 -
 * in(1 - t), and an InOut curve joins a half-size In and a half-size Out at t = 0.5. Bounce and
 * elastic take more steps and have helpers of their own. No state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "core/types/Maths.h"

namespace {

constexpr float kHalfPi = Maths::PI * 0.5f;
constexpr float kTwoPi = Maths::PI * 2.f;

// Four parabolas of the same steepness, 7.5625 = 2.75 * 2.75. The first climbs to 1 at t = 1 /
// 2.75; each later one shifts t to the middle of its arc and adds the arc's lowest height. For t =
// 0.5 the second applies: t becomes -0.04545, the square term 0.015625, and the result 0.765625.
float OutBounce(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    // At t = 1 the square term is 0.015625, which with 0.984375 ends exactly on 1, apart from
    // rounding.
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// OutBounce turned around: t = 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t) {
    return 1.f - OutBounce(1.f - t);
}

// Elastic curves with amplitude a (>= 1) and period p.
float InElastic(float t, float a, float p) {
    // The power is still about 0.001 at t = 0, so the start is pinned; pinning the end keeps
    // rounding out of it.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Phase shift that makes a * sin(s * 2 pi / p) equal 1, so the wave meets the end value. With
    // a = 1 it is a quarter period, 0.075 for p = 0.3. An a below 1 would make asin return NaN.
    float s = p / kTwoPi * std::asin(1.f / a);
    t -= 1.f;
    return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float s = p / kTwoPi * std::asin(1.f / a);
    // A fading wave around 1. With a = 1 and p = 0.3 it first reaches 1 at t = 0.075 and then
    // swings past it.
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + 1.f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    float s = p / kTwoPi * std::asin(1.f / a);
    // Maps t to -1..1: the wave grows below 0 and fades above it, and both halves give 0.5 in the
    // middle.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.f;
}

}  // namespace

float EaseFunction(Ease ease, float t, float overshoot, float period) {
    // The circular cases need this clamp: a t above 1 would put a negative number under their
    // square root.
    t = Maths::Clamp01(t);
    // Must come before the next line. The default overshoot of -1 gives amplitude 1 here; after
    // the replacement it would give the elastic eases 1.70158.
    const float amplitude = std::fmax(overshoot, 1.f);
    if (overshoot < 0.f) overshoot = kDefaultOvershoot;
    switch (ease) {
        case Ease::Linear:
            return t;

        case Ease::InSine:
            // The float cosine of half pi is not exactly 0, so the end is pinned to 1.
            return t >= 1.f ? 1.f : 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Maths::PI * t) - 1.f);

        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.f);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.f * t * t;
            // Maps the second half to -1..0, as the other InOut curves do with u. For t = 0.75
            // this is -0.5, and the result is 0.875.
            t = 2.f * t - 2.f;
            return 1.f - 0.5f * t * t;

        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            float u = 2.f * t - 2.f;
            return 0.5f * u * u * u + 1.f;
        }

        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.f;
            // An even power loses the sign of u and is subtracted from 1; the odd powers of cubic
            // and quint stay negative and are added to 1.
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            float u = 2.f * t - 2.f;
            return 1.f - 0.5f * u * u * u * u;
        }

        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.f;
            return u * u * u * u * u + 1.f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            float u = 2.f * t - 2.f;
            return 0.5f * u * u * u * u * u + 1.f;
        }

        // The plain exponential never reaches its ends, so they are pinned.
        case Ease::InExpo:
            return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
        case Ease::OutExpo:
            return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f) return 0.f;
            if (t >= 1.f) return 1.f;
            // For t = 0.25 the exponent is -5 and the result 0.015625.
            if (t < 0.5f) return 0.5f * std::pow(2.f, 20.f * t - 10.f);
            return 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);

        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.f;
            return std::sqrt(1.f - u * u);
        }
        case Ease::InOutCirc: {
            // For t = 0.3 the root is 0.8 and the result 0.1.
            if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
            float u = 2.f * t - 2.f;
            return 0.5f * (std::sqrt(1.f - u * u) + 1.f);
        }

        case Ease::InBack:
            // The bracket is negative while t is below overshoot / (overshoot + 1), about 0.63 by
            // default, so the curve first dips under 0. An overshoot of 0 leaves a plain cubic.
            return t * t * ((overshoot + 1.f) * t - overshoot);
        case Ease::OutBack: {
            float u = t - 1.f;
            return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is raised first. The default
            // becomes about 2.595, which dips 0.2 before halving and 0.1 after it, the same as
            // InBack.
            float s = overshoot * 1.525f;
            float u = t * 2.f;
            if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
            u -= 2.f;
            return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
        }

        case Ease::InElastic:
            return InElastic(t, amplitude, period > 0.f ? period : 0.3f);
        case Ease::OutElastic:
            return OutElastic(t, amplitude, period > 0.f ? period : 0.3f);
        case Ease::InOutElastic:
            // The period is measured on the -1..1 scale here, so 0.45 covers 0.225 of the real
            // progress.
            return InOutElastic(t, amplitude, period > 0.f ? period : 0.45f);

        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // For t = 0.25 this is InBounce(0.5) / 2, about 0.117.
            if (t < 0.5f) return InBounce(t * 2.f) * 0.5f;
            return OutBounce(t * 2.f - 1.f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

// Returns string literals, so the caller has nothing to free. A new ease needs a case here and in
// EaseFunction.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}
