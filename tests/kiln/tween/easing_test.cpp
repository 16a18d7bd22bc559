/*
 * Pins down the easing curves by calling ease() at chosen points. One test compares single points
 * with worked values; others walk a grid over 0 to 1 and check what a family of curves shares: no
 * jumps, no going back, mirror and point symmetry, overshoot. SCOPED_TRACE adds the curve's name
 * to a failure, which an assertion inside a loop would otherwise not show. A failed ASSERT leaves
 * the whole test, so the curves after the failing one go unchecked.
 */
#include "kiln/tween/easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kiln {
namespace {

// The list is kept by hand: a curve added to Ease but not here escapes the checks of ends and
// continuity.
const std::vector<Ease> kEveryCurve = {
    Ease::Linear,    Ease::InQuad,      Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,
    Ease::InSine,    Ease::OutSine,     Ease::InOutSine, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InBack,      Ease::OutBack,   Ease::OutElastic, Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce,
};

constexpr int kSamples = 1000;
// The cast comes before the division, which would otherwise be between integers and give 0 for any
// i from 0 to 999. sampleAt(kSamples) is exactly 1.
float sampleAt(int i) {
    return static_cast<float>(i) / kSamples;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease curve : kEveryCurve) {
        SCOPED_TRACE(std::string(easeName(curve)));
        EXPECT_EQ(ease(curve, 0.0f), 0.0f);
        EXPECT_EQ(ease(curve, 1.0f), 1.0f);
        EXPECT_EQ(ease(curve, -0.5f), 0.0f);
        EXPECT_EQ(ease(curve, 1.5f), 1.0f);
        // NaN compares false with every number, so it slips past range checks such as t < 0 and t
        // > 1; it has to give the start value.
        EXPECT_EQ(ease(curve, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease curve;
        float t;
        float expected;
    };
    // For example, OutBounce at 0.5 is 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625, InBounce at
    // 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.curve)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5f);
    }
}

TEST(Easing, CurvesWithoutOvershootNeverGoBackAndStayInRange) {
    const Ease monotone[] = {
        Ease::Linear,    Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
        Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
        Ease::OutQuart,  Ease::InOutQuart, Ease::InSine,     Ease::OutSine,
        Ease::InOutSine, Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo,
    };
    for (Ease curve : monotone) {
        SCOPED_TRACE(std::string(easeName(curve)));
        // Starting from 0 makes the first comparison a check of the lower bound too. Equal
        // neighbours are allowed, because flat stretches can round to the same float.
        float previous = 0.0f;
        for (int i = 1; i <= kSamples; ++i) {
            const float value = ease(curve, sampleAt(i));
            ASSERT_GE(value, previous) << "at t = " << sampleAt(i);
            ASSERT_LE(value, 1.0f);
            previous = value;
        }
    }
}

TEST(Easing, EveryCurveIsContinuous) {
    // The steepest curves (expo, elastic, bounce) rise about 7 per unit of progress; a jump of
    // 0.02 between neighbouring samples is a seam between pieces.
    for (Ease curve : kEveryCurve) {
        SCOPED_TRACE(std::string(easeName(curve)));
        for (int i = 1; i <= kSamples; ++i) {
            // Samples are 0.001 apart, so a slope of 7 moves about 0.007 per step and stays well
            // below the limit.
            ASSERT_LT(std::abs(ease(curve, sampleAt(i)) - ease(curve, sampleAt(i - 1))), 0.02f)
                << "at t = " << sampleAt(i);
        }
    }
}

TEST(Easing, InAndOutCurvesMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart},   {Ease::InSine, Ease::OutSine},
        {Ease::InExpo, Ease::OutExpo},     {Ease::InBack, Ease::OutBack},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs) {
        SCOPED_TRACE(std::string(easeName(in)));
        for (int i = 0; i <= kSamples; i += 10) {
            const float t = sampleAt(i);
            // With InQuad at t = 0.5 this compares 0.25 with 1 - 0.75.
            ASSERT_NEAR(ease(in, t), 1.0f - ease(out, 1.0f - t), 1e-5f) << "at t = " << t;
        }
    }
}

TEST(Easing, InOutCurvesArePointSymmetricAboutTheMiddle) {
    const Ease inOut[] = {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutSine, Ease::InOutExpo,  Ease::InOutBounce};
    for (Ease curve : inOut) {
        SCOPED_TRACE(std::string(easeName(curve)));
        EXPECT_NEAR(ease(curve, 0.5f), 0.5f, 1e-6f);
        for (int i = 0; i <= kSamples; i += 10) {
            const float t = sampleAt(i);
            // InOutQuad at 0.25 and 0.75 gives 0.125 + 0.875 = 1.
            ASSERT_NEAR(ease(curve, t) + ease(curve, 1.0f - t), 1.0f, 1e-5f) << "at t = " << t;
        }
    }
}

TEST(Easing, OvershootingCurvesLeaveTheRangeOnTheirSide) {
    struct Case {
        Ease curve;
        float beyond;  // below 0 (a pull-back) or above 1 (an overshoot), reached somewhere
    };
    // Back curves overshoot by about 10%, the elastic one by about 37%; bounces never do.
    const Case cases[] = {
        {Ease::InBack, -0.09f},
        {Ease::OutBack, 1.09f},
        {Ease::OutElastic, 1.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.curve)));
        // Both may start at 0, since the curves pass through 0 at t = 0 and the value is part of
        // their range.
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i <= kSamples; ++i) {
            lowest = std::min(lowest, ease(c.curve, sampleAt(i)));
            highest = std::max(highest, ease(c.curve, sampleAt(i)));
        }
        if (c.beyond < 0.0f) {
            EXPECT_LE(lowest, c.beyond);
        } else {
            EXPECT_GE(highest, c.beyond);
        }
    }
    // Bounces fall back between landings, so they are absent from the monotone test and have their
    // range checked here.
    for (Ease bounce : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        for (int i = 0; i <= kSamples; ++i) {
            const float value = ease(bounce, sampleAt(i));
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
        }
    }
}

TEST(Easing, ValuesOutsideTheEnumerationEaseLinearly) {
    // 999 names no curve; the progress comes back unchanged.
    EXPECT_EQ(ease(static_cast<Ease>(999), 0.25f), 0.25f);
}

}  // namespace
}  // namespace kiln
