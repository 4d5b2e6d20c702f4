/*
 * Fixes the arithmetic rules of the basic value types: rounding, approximate equality, colour
 * text, rotations, random ranges and boxes. The tests need no engine and call the types directly,
 * with tolerances where floating-point results cannot be exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/types/Bounds.h"
#include "core/types/Color.h"
#include "core/types/Maths.h"
#include "core/types/Quaternion.h"
#include "core/types/Random.h"

TEST(Maths, RoundingIsHalfToEven) {
    struct {
        // The input is a double because 2.5000001 as a float would collapse to 2.5 and round to 2.
        double in;
        int out;
    } cases[] = {{0.5, 0},   {1.5, 2},     {2.5, 2},       {-0.5, 0},
                 {-1.5, -2}, {123.4, 123}, {2.5000001, 3}, {-2.6, -3}};
    for (auto c : cases) EXPECT_EQ(Maths::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Maths::FloorToInt(-0.1), -1);
    EXPECT_EQ(Maths::CeilToInt(0.1), 1);
    // The factor is clamped to 1, so the result stops at 10 and does not run on to 15.
    EXPECT_EQ(Maths::Lerp(0.f, 10.f, 1.5f), 10.f);
    EXPECT_EQ(Maths::Clamp01(-2.f), 0.f);
}

TEST(Vectors, EqualityIsApproximateMembershipIsExact) {
    Vector2 a{1.f, 2.f}, b{1.f + 5e-6f, 2.f};
    EXPECT_TRUE(a == b);  // squared distance 2.5e-11 < 1e-10
    EXPECT_FALSE(a.ExactlyEquals(b));
    EXPECT_FALSE((Vector2{0.f, 0.f} == Vector2{2e-5f, 0.f}));  // 4e-10
    // A Vector2 converts to a Vector3 with z = 0, so the length is that of the 3-4-5 triangle.
    Vector3 v = Vector2{3.f, 4.f};
    EXPECT_EQ(v.z, 0.f);
    EXPECT_FLOAT_EQ(v.magnitude(), 5.f);
}

TEST(ColorTest, HtmlParsingAndHexOut) {
    auto c = Color::ParseHtml("#FF8000");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 1.f);
    EXPECT_NEAR(c->g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(c->a, 1.f);
    auto d = Color::ParseHtml("#10203040");
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->a, 0x40 / 255.f, 1e-6);
    EXPECT_EQ(d->ToHtmlRGB(), "102030");  // alpha dropped, upper case
    EXPECT_EQ(Color(0.f, 0.5f, 1.f, 0.2f).ToHtmlRGB(), "0080FF");
    // The "#" is required, followed by exactly six or eight hex digits; five and seven are
    // refused.
    for (const char* bad : {"", "FF8000", "#FF800", "#GG0000", "#FF80001"})
        EXPECT_FALSE(Color::ParseHtml(bad)) << bad;
    // Stored colours come back as "#" + text.
    Color orig = Color::FromBytes(12, 200, 99);
    // GCC 12 at -O3 reports a memcpy of 2^63 bytes inside "literal" + std::string&& (its bug
    // 105651, -Wrestrict); the string here is seven characters.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // The bytes 12, 200 and 99 give "0CC863"; without the leading zero the text would be one digit
    // short and fail to parse.
    EXPECT_EQ(*Color::ParseHtml("#" + orig.ToHtmlRGB()), orig);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

TEST(QuaternionTest, EulerRoundTripAxesAndInterpolation) {
    Quaternion q = Quaternion::Euler(0.f, 0.f, 90.f);
    Vector3 up = q.up();
    // A quarter turn about z carries up (0, 1, 0) to (-1, 0, 0), so positive angles turn
    // counterclockwise.
    EXPECT_NEAR(up.x, -1.f, 1e-5);
    EXPECT_NEAR(up.y, 0.f, 1e-5);
    EXPECT_NEAR(q.eulerAngles().z, 90.f, 1e-3);
    Quaternion r = Quaternion::Euler(30.f, 45.f, 60.f);
    Vector3 e = r.eulerAngles();
    EXPECT_NEAR(e.x, 30.f, 1e-3);
    EXPECT_NEAR(e.y, 45.f, 1e-3);
    EXPECT_NEAR(e.z, 60.f, 1e-3);
    // Angles are reported from 0 upwards, so -90 comes back as 270.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90.f).eulerAngles().z, 270.f, 1e-3);
    Quaternion half = Quaternion::Lerp(Quaternion::identity(), q, 0.5f);
    EXPECT_NEAR(half.eulerAngles().z, 45.f, 1e-3);
    Quaternion aa = Quaternion::AngleAxis(90.f, Vector3::forward());
    // Compares rotations by the angle between them, since q and -q have different components but
    // mean the same turn.
    EXPECT_NEAR(Quaternion::Angle(aa, q), 0.f, 1e-2);
    EXPECT_NEAR((aa * Vector3::right()).y, 1.f, 1e-5);
}

TEST(RandomTest, RangesAreHalfOpenForIntsAndClosedForFloats) {
    RandomSource r(7);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHighMinusOne |= v == 6;
        float f = r.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    // Four values are possible, so 10000 draws practically must hit both ends.
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    RandomSource a(99), b(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32()) << "same seed, same sequence";
}

TEST(BoundsTest, EncapsulateAndContain) {
    // Centre and full size, so the box runs from -1 to 1 in x and y.
    Bounds b({0, 0, 0}, {2, 2, 0});
    b.Encapsulate({3, 0, 0});
    EXPECT_EQ(b.min(), (Vector3{-1, -1, 0}));
    EXPECT_EQ(b.max(), (Vector3{3, 1, 0}));
    // A point on the border counts as inside.
    EXPECT_TRUE(b.Contains({3, 1, 0}));
    EXPECT_FALSE(b.Contains({3.1f, 0, 0}));
}
