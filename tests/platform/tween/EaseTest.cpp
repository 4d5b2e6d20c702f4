/*
 * Checks the easing curves as plain functions of progress, without running any tween. A table
 * gives the expected value at half time for the curves it lists, and one test walks it to pin the
 * start, middle and end. The other two compare In curves with their Out partners and probe the
 * back overshoot and progress outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/Ease.h"

namespace {

struct EaseCase {
    Ease ease;
    float half;  // value at t = 1/2
};

// Reference values worked out by hand from the curve definitions.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroPassesItsMidpointAndEndsAtOne) {
    for (const EaseCase& c : kCases) {
        // The same three checks serve the whole table, so the trace names the curve that failed.
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseFunction(c.ease, 0.f), 0.f, 1e-5f);
        EXPECT_NEAR(EaseFunction(c.ease, 0.5f), c.half, 1e-4f);
        EXPECT_NEAR(EaseFunction(c.ease, 1.f), 1.f, 1e-5f);
    }
}

TEST(Ease, InAndOutCurvesMirrorEachOther) {
    const std::vector<std::pair<Ease, Ease>> pairs = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},   {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},   {Ease::InCirc, Ease::OutCirc},
        {Ease::InBack, Ease::OutBack},     {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        // An In curve is its Out partner turned by half a turn: InQuad at 0.3 gives 0.09, and
        // OutQuad at 0.7 gives 0.91, so 1 - 0.91 matches.
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(EaseFunction(in, t), 1.f - EaseFunction(out, 1.f - t), 1e-4f);
    }
}

TEST(Ease, BackOvershootIsTunableAndProgressIsClamped) {
    // A stronger overshoot goes further past the end.
    float peakDefault = 0.f, peakStrong = 0.f;
    // The peak lies inside the run, at a time that depends on the overshoot, so it is searched for
    // in steps of 0.01.
    for (int i = 0; i <= 100; ++i) {
        peakDefault = std::fmax(peakDefault, EaseFunction(Ease::OutBack, i / 100.f));
        peakStrong = std::fmax(peakStrong, EaseFunction(Ease::OutBack, i / 100.f, 3.f));
    }
    EXPECT_NEAR(peakDefault, 1.1f, 0.01f);  // the usual 10 % overshoot
    EXPECT_GT(peakStrong, peakDefault);
    // Unclamped, the quadratic 1 - (1 - t)^2 would give -8 at t = -2 and -3 at t = 3.
    EXPECT_FLOAT_EQ(EaseFunction(Ease::OutQuad, -2.f), 0.f);
    EXPECT_FLOAT_EQ(EaseFunction(Ease::OutQuad, 3.f), 1.f);
}

}  // namespace
