/*
 * Pins down the number generator behind replays and its mappings to floats, integers and points in
 * or on a sphere. Each test seeds its own generators with fixed numbers, so a run repeats exactly
 * and a statistical tolerance either holds every time or fails every time. Some tests demand exact
 * equality with the standard Mersenne Twister or with the end of a range; others draw many samples
 * and compare counts and means with what a uniform distribution predicts.
 */
#include "kiln/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <random>
#include <vector>

namespace kiln {
namespace {

constexpr int kDraws = 100000;

// One of everything, so that a change to any mapping shows.
std::vector<float> sequence(Random& random) {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(random.value());
        values.push_back(random.range(-3.0f, 8.0f));
        // Integers below 1000 convert to float exactly, so the comparison loses nothing.
        values.push_back(static_cast<float>(random.range(0, 1000)));
        glm::vec3 p = random.insideUnitSphere();
        glm::vec3 q = random.onUnitSphere();
        values.insert(values.end(), {p.x, p.y, p.z, q.x, q.y, q.z});
    }
    return values;
}

TEST(Random, SameSeedSameSequenceAndReseedingRestarts) {
    Random a(42);
    Random b(42);
    Random c(43);
    auto first = sequence(a);
    EXPECT_EQ(first, sequence(b));
    EXPECT_NE(first, sequence(c));
    // By now a has made all its draws, so a match with first shows that reseeding drops the
    // advanced state.
    a.seed(42);
    EXPECT_EQ(sequence(a), first);
    Random byDefault;
    // 5489 is the default seed of std::mt19937, so an unseeded Random must behave like an unseeded
    // standard engine.
    Random classic(5489u);
    EXPECT_EQ(sequence(byDefault), sequence(classic));
}

TEST(Random, ValueIsTheGeneratorsTop24BitsOverTheirMaximum) {
    // Pinned to std::mt19937's standard output, so that replays match across platforms.
    std::mt19937 reference(7);
    Random random(7);
    for (int i = 0; i < 100; ++i) {
        // A 24-bit integer fits a float exactly, so only the division rounds. The largest,
        // 16777215, divides to exactly 1, which is why the range is closed.
        float expected = static_cast<float>(reference() >> 8) / 16777215.0f;
        ASSERT_EQ(random.value(), expected);
    }
    Random classic;
    // 3499211612 is the first output of std::mt19937 under its default seed; writing it out checks
    // the mapping without running a reference engine.
    EXPECT_EQ(classic.value(), static_cast<float>(3499211612u >> 8) / 16777215.0f);
}

TEST(Random, ValueStaysInTheClosedUnitRangeAndSpansIt) {
    Random random(1);
    float low = 1.0f;
    float high = 0.0f;
    // A double keeps rounding error from building up over the many additions.
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_LT(low, 1e-3f);
    EXPECT_GT(high, 1.0f - 1e-3f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, FloatRangeStaysWithinBoundsInEitherOrder) {
    struct Case {
        float a, b;
    };
    const float big = std::numeric_limits<float>::max();
    for (const Case& c : {Case{-3.0f, 8.0f}, Case{8.0f, -3.0f}, Case{0.0f, 1e-6f},
                          Case{1e6f, 1e6f + 1.0f}, Case{-big, big}, Case{100.0f, -100.0f}}) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        const float low = std::min(c.a, c.b);
        const float high = std::max(c.a, c.b);
        Random random(3);
        // Each extreme starts at the opposite bound, so the first draw replaces it.
        float seenLow = high;
        float seenHigh = low;
        for (int i = 0; i < 20000; ++i) {
            float v = random.range(c.a, c.b);
            // For the widest case high - low overflows to infinity, so a mapping that scales by
            // the span would fail here.
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            seenLow = std::min(seenLow, v);
            seenHigh = std::max(seenHigh, v);
        }
        // Both ends are approached: within a thousandth of the span.
        EXPECT_LE((seenLow - low) / (high - low), 1e-3f);
        EXPECT_LE((high - seenHigh) / (high - low), 1e-3f);
    }
    Random random(3);
    // Equal bounds stay out of the table because the span check above would divide by zero.
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ClosedRangesReachBothEndsExactly) {
    // Seeds whose first draw has its top 24 bits all clear, and all set (found by search).
    constexpr std::uint32_t kFirstDrawLowest = 68341133u;
    constexpr std::uint32_t kFirstDrawHighest = 14784396u;
    EXPECT_EQ(Random(kFirstDrawLowest).value(), 0.0f);
    EXPECT_EQ(Random(kFirstDrawHighest).value(), 1.0f);
    struct Case {
        float a, b;
    };
    for (const Case& c :
         {Case{-7.0f, 3.0f}, Case{3.0f, -7.0f}, Case{0.1f, 0.3f}, Case{-1e30f, 1e-30f}}) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        // A fresh generator per call makes the chosen draw the first one. The lowest draw must
        // give the smaller bound even when the arguments are swapped: 3 and -7 give -7, not 3.
        EXPECT_EQ(Random(kFirstDrawLowest).range(c.a, c.b), std::min(c.a, c.b));
        // In the last case low + (high - low) rounds to 0 rather than 1e-30, so plain
        // interpolation would miss the upper end.
        EXPECT_EQ(Random(kFirstDrawHighest).range(c.a, c.b), std::max(c.a, c.b));
    }
}

TEST(Random, IntRangeIsHalfOpenAndCoversEveryValueEvenly) {
    Random random(9);
    std::array<int, 10> counts{};
    for (int i = 0; i < kDraws; ++i) {
        int v = random.range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[static_cast<std::size_t>(v)];
    }
    // The expected count is 10000 with a standard deviation near 95, so 600 leaves ample room for
    // chance but catches a skewed mapping.
    for (int count : counts) EXPECT_NEAR(count, kDraws / 10, 600);
}

TEST(Random, IntRangeEdgeCases) {
    struct Case {
        int min, max;
    };
    Random random(11);
    // The width from INT_MIN to INT_MAX is 4294967295, too large for int, so the offset arithmetic
    // has to be done in a wider or unsigned type.
    for (const Case& c : {Case{-5, -2}, Case{-1, 1}, Case{7, 8}, Case{INT_MIN, INT_MAX},
                          Case{INT_MIN, INT_MIN + 2}, Case{INT_MAX - 2, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << c.min << ", " << c.max);
        for (int i = 0; i < 5000; ++i) {
            int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // An empty or reversed range gives its minimum.
    EXPECT_EQ(random.range(4, 4), 4);
    // Unlike the float overload, reversed integer bounds are not swapped: the first argument comes
    // back.
    EXPECT_EQ(random.range(4, -10), 4);
    EXPECT_EQ(random.range(0, 1), 0);
    // Both ends of a two-value range occur.
    bool sawLow = false;
    bool sawHigh = false;
    // The conditional picks which flag to set; the range yields only -1 or 0, so anything but -1
    // counts as the high value.
    for (int i = 0; i < 100; ++i) (random.range(-1, 1) == -1 ? sawLow : sawHigh) = true;
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(Random, InsideUnitSphereIsInTheBallAndUniformInVolume) {
    Random random(5);
    int innerHalf = 0;
    std::array<int, 8> octants{};
    glm::dvec3 sum(0.0);
    for (int i = 0; i < kDraws; ++i) {
        glm::vec3 p = random.insideUnitSphere();
        float length = glm::length(p);
        ASSERT_LE(length, 1.0f + 1e-6f);
        if (length <= 0.5f) ++innerHalf;
        // One bit per axis, set when the coordinate is positive: signs (+, -, +) give 1 + 4 =
        // octant 5.
        ++octants[(p.x > 0 ? 1u : 0u) | (p.y > 0 ? 2u : 0u) | (p.z > 0 ? 4u : 0u)];
        sum += glm::dvec3(p);
    }
    // Uniform in volume: the inner ball of half the radius holds an eighth of the points
    // (uniform along the radius would put half of them there).
    EXPECT_NEAR(innerHalf / double(kDraws), 0.125, 0.006);
    for (int count : octants) EXPECT_NEAR(count, kDraws / 8, 500);
    EXPECT_LT(glm::length(sum / double(kDraws)), 0.01);
}

TEST(Random, OnUnitSphereHasLengthOneAndIsUniform) {
    Random random(6);
    int capAboveHalf = 0;
    glm::dvec3 sum(0.0);
    for (int i = 0; i < kDraws; ++i) {
        glm::vec3 p = random.onUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        if (p.y > 0.5f) ++capAboveHalf;
        sum += glm::dvec3(p);
    }
    // On a uniform sphere each coordinate is uniform in [-1, 1]: a quarter lies above 0.5.
    EXPECT_NEAR(capAboveHalf / double(kDraws), 0.25, 0.008);
    // The cap count looks only at y; a mean near the origin also rules out a lean along x or z.
    EXPECT_LT(glm::length(sum / double(kDraws)), 0.01);
}

}  // namespace
}  // namespace kiln
