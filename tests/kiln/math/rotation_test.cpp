/*
 * Pins down the conventions for turning Euler angles in degrees into quaternions and back: +z is
 * forward, +y up and +x right, positive x pitches the view down, and roll is applied before pitch,
 * pitch before yaw. Conversions to a quaternion are compared with axes worked out by hand.
 * Readbacks are judged both by their angles and by converting them again, because different angle
 * triples can give one rotation. The comparison helpers return an AssertionResult, so a failure
 * prints both values.
 */
#define GLM_ENABLE_EXPERIMENTAL  // glm::to_string, for failure messages
#include "kiln/math/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

namespace kiln {
namespace {

constexpr float kTolerance = 1e-5f;

::testing::AssertionResult near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    // Bounds the length of the difference, not each component. Angles that differ by a full turn
    // fail here, which sameAngles would accept, and a NaN also fails because the comparison is
    // false.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// Two quaternions for the same rotation (q and -q are the same).
::testing::AssertionResult sameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and abs folds q and -q together. A margin of 1e-5 on that cosine accepts rotations up to
    // about half a degree apart.
    if (std::abs(glm::dot(a, b)) >= 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(a) << " vs " << glm::to_string(b);
}

// Angles equal modulo 360 (for a readback that lands next to 0 from either side).
::testing::AssertionResult sameAngles(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        // The fmod drops whole turns, and the min below takes the shorter way round: 359.9995
        // against 0 gives d = 359.9995 and a distance of 0.0005.
        float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
        if (std::min(d, 360.0f - d) > tolerance) {
            return ::testing::AssertionFailure()
                   << glm::to_string(actual) << " is not " << glm::to_string(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Rotation, PitchedDownThirtyDegreesLooksDownTheTrack) {
    glm::quat q = quatFromEuler({30.0f, 0.0f, 0.0f});
    EXPECT_TRUE(near(rightOf(q), {1.0f, 0.0f, 0.0f}, kTolerance));
    EXPECT_TRUE(near(upOf(q), {0.0f, 0.8660254f, 0.5f}, kTolerance));
    EXPECT_TRUE(near(forwardOf(q), {0.0f, -0.5f, 0.8660254f}, kTolerance));
}

// One row of the table: Euler angles in degrees and the three world axes they must give. The name
// becomes the test's suffix, so it must be unique and made of characters gtest accepts.
struct AxesCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 right, up, forward;
};

class EulerAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(EulerAxes, GiveTheseAxes) {
    const AxesCase& c = GetParam();
    glm::quat q = quatFromEuler(c.euler);
    EXPECT_TRUE(near(rightOf(q), c.right, kTolerance)) << "right";
    EXPECT_TRUE(near(upOf(q), c.up, kTolerance)) << "up";
    EXPECT_TRUE(near(forwardOf(q), c.forward, kTolerance)) << "forward";
    // Ties forwardOf to the quaternion product itself, so the helper cannot drift from what
    // rotating +z gives.
    EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), forwardOf(q), kTolerance));
}

// Sine and cosine of 30°, the values that appear in the rows below.
constexpr float s30 = 0.5f;
constexpr float c30 = 0.8660254f;

INSTANTIATE_TEST_SUITE_P(
    Table, EulerAxes,
    ::testing::Values(
        AxesCase{"Identity", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        AxesCase{"PitchDown90", {90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        AxesCase{"PitchUp30", {-30, 0, 0}, {1, 0, 0}, {0, c30, -s30}, {0, s30, c30}},
        AxesCase{"Yaw90FacesRight", {0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        AxesCase{"Yaw180FacesBack", {0, 180, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        AxesCase{"YawMinus90FacesLeft", {0, -90, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        AxesCase{"Roll90RightGoesUp", {0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        AxesCase{"Roll30", {0, 0, 30}, {c30, s30, 0}, {-s30, c30, 0}, {0, 0, 1}},
        // z, then x, then y: pitch is applied before yaw, so the pitched view turns with the yaw.
        AxesCase{"PitchThenYaw", {30, 90, 0}, {0, 0, -1}, {s30, c30, 0}, {c30, -s30, 0}},
        // Roll before yaw: the rolled right axis swings round with the yaw.
        AxesCase{"RollThenYaw", {0, 90, 30}, {0, s30, -c30}, {0, c30, s30}, {1, 0, 0}},
        // Roll before pitch: right goes up first, then tilts towards +z with the pitch.
        AxesCase{"RollThenPitch", {30, 0, 90}, {0, c30, s30}, {-1, 0, 0}, {0, -s30, c30}}),
    [](const auto& info) { return std::string(info.param.name); });

class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameAnglesInZeroTo360) {
    glm::vec3 angles = GetParam();
    glm::vec3 read = eulerFromQuat(quatFromEuler(angles));
    // The range is checked by itself because sameAngles below treats 360 and 0 as equal.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(read[i], 0.0f);
        EXPECT_LT(read[i], 360.0f);
    }
    // The input is wrapped first, so (-30, -90, 15) is expected back as (330, 270, 15).
    EXPECT_TRUE(sameAngles(read, wrapDegrees(angles), 1e-3f));
    EXPECT_TRUE(sameRotation(quatFromEuler(read), quatFromEuler(angles)));
}

// The pitches here stay less than 90° from level (271 is -89), so the same triple comes back. A
// pitch past vertical would return as a different triple for the same rotation.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(glm::vec3(10, 20, 30), glm::vec3(80, 200, 300),
                                           glm::vec3(-30, -90, 15), glm::vec3(271, 10, 20),
                                           glm::vec3(-89, 179, -179), glm::vec3(45, 45, 45),
                                           glm::vec3(0, 0, 1), glm::vec3(5, 720, -3),
                                           glm::vec3(359.5f, 0.25f, 180)));

TEST(Rotation, ReadbackIsWrappedIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    for (const Case& c : {Case{{-90, 0, 0}, {270, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                          Case{{0, 0, -90}, {0, 0, 270}}, Case{{0, 360, 0}, {0, 0, 0}},
                          Case{{0, 720.5f, 0}, {0, 0.5f, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        glm::vec3 read = eulerFromQuat(quatFromEuler(c.in));
        // Uses near and not sameAngles on purpose: an input of 360 must read back as about 0, and
        // 359.9999 would fail.
        EXPECT_TRUE(near(read, c.out, 1e-3f)) << glm::to_string(c.in);
        for (int i = 0; i < 3; ++i) EXPECT_LT(read[i], 360.0f);
    }
}

TEST(Rotation, PitchBeyondVerticalReadsBackAsTheSameRotation) {
    // (100, 0, 0) is the same rotation as (80, 180, 180); the readback keeps x within ±90.
    glm::quat q = quatFromEuler({100, 0, 0});
    glm::vec3 read = eulerFromQuat(q);
    EXPECT_TRUE(sameAngles(read, {80, 180, 180}, 1e-3f));
    EXPECT_TRUE(sameRotation(quatFromEuler(read), q));
}

TEST(Rotation, GimbalLockPutsTheWholeTurnInY) {
    for (glm::vec3 angles : {glm::vec3(90, 30, 20), glm::vec3(-90, 30, 20), glm::vec3(90, 0, 45)}) {
        glm::quat q = quatFromEuler(angles);
        glm::vec3 read = eulerFromQuat(q);
        // At a pitch of ±90°, yaw and roll turn about the same line, so y takes both and is left
        // out here. (90, 30, 20) becomes a yaw of 30 - 20 = 10, and (-90, 30, 20) a yaw of 30 + 20
        // = 50. The rotation check below covers y.
        EXPECT_TRUE(sameAngles({read.x, 0, read.z}, {angles.x, 0, 0}, 1e-2f))
            << glm::to_string(read);
        EXPECT_TRUE(sameRotation(quatFromEuler(read), q)) << glm::to_string(angles);
    }
}

TEST(Rotation, WrapDegrees) {
    struct Case {
        float in, out;
    };
    // The last case guards the open upper end: -1e-6f + 360 rounds to exactly 360 in float, yet
    // the result must be below 360.
    for (const Case& c :
         {Case{0, 0}, Case{-90, 270}, Case{360, 0}, Case{720, 0}, Case{-360, 0},
          Case{359.5f, 359.5f}, Case{-0.5f, 359.5f}, Case{1000, 280}, Case{-1e-6f, 0}}) {
        float w = wrapDegrees(c.in);
        EXPECT_NEAR(w, c.out, 1e-4f) << c.in;
        EXPECT_GE(w, 0.0f);
        EXPECT_LT(w, 360.0f);
    }
    EXPECT_TRUE(near(wrapDegrees(glm::vec3(-90, 450, 10)), {270, 90, 10}, 1e-4f));
}

TEST(Rotation, LookRotationMatchesEulerForPlainDirections) {
    struct Case {
        glm::vec3 forward, euler;
    };
    // Directions need not be unit length: {0, 0, -4} is a plain half turn, and {0, -1, 1} looks
    // down by 45°. The omitted up gives no roll in these cases.
    for (const Case& c : {Case{{0, 0, 1}, {0, 0, 0}}, Case{{1, 0, 0}, {0, 90, 0}},
                          Case{{0, 0, -4}, {0, 180, 0}}, Case{{0, -s30, c30}, {30, 0, 0}},
                          Case{{0, -1, 1}, {45, 0, 0}}, Case{{c30, -s30, 0}, {30, 90, 0}}}) {
        EXPECT_TRUE(sameRotation(lookRotation(c.forward), quatFromEuler(c.euler)))
            << glm::to_string(c.forward);
    }
}

TEST(Rotation, LookRotationKeepsUpAsCloseAsItCan) {
    struct Case {
        glm::vec3 forward, up;
    };
    // No row has up parallel to forward. The projection below would then be a zero vector, which
    // has no direction to normalize.
    for (const Case& c : {Case{{0.3f, -0.4f, 2.0f}, {0, 1, 0}}, Case{{-1, 2, -3}, {0, 1, 0}},
                          Case{{0, 0, 1}, {1, 0, 0}}, Case{{1, 1, 0}, {0, 0, 1}},
                          Case{{5, -1, 2}, {0.2f, 3, 0.1f}}}) {
        SCOPED_TRACE(glm::to_string(c.forward) + " up " + glm::to_string(c.up));
        glm::quat q = lookRotation(c.forward, c.up);
        glm::vec3 f = glm::normalize(c.forward);
        EXPECT_TRUE(near(forwardOf(q), f, kTolerance));
        // The best up is the wanted up with its forward part taken out.
        glm::vec3 best = glm::normalize(c.up - glm::dot(c.up, f) * f);
        EXPECT_TRUE(near(upOf(q), best, kTolerance));
        // Neither input is normalized in several rows, so this checks that their lengths do not
        // leak into the quaternion.
        EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
    }
    // Looking ahead with up along +x is a roll of −90°: right points down.
    EXPECT_TRUE(near(rightOf(lookRotation({0, 0, 1}, {1, 0, 0})), {0, -1, 0}, kTolerance));
}

TEST(Rotation, LookRotationDegenerateCases) {
    // Straight up, with up parallel: the shortest turn from +z, a pitch of −90°.
    glm::quat up = lookRotation({0, 3, 0});
    EXPECT_TRUE(near(forwardOf(up), {0, 1, 0}, kTolerance));
    EXPECT_TRUE(sameRotation(up, quatFromEuler({-90, 0, 0})));
    // Looking straight down is the mirror case, a pitch of +90°.
    EXPECT_TRUE(sameRotation(lookRotation({0, -1, 0}), quatFromEuler({90, 0, 0})));
    // Backwards, with up along the view: half a turn.
    EXPECT_TRUE(near(forwardOf(lookRotation({0, 0, -1}, {0, 0, 1})), {0, 0, -1}, kTolerance));
    // Zero forward, or zero up: still a rotation.
    EXPECT_TRUE(sameRotation(lookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    // With a zero up the roll is left open, so the test looks at the forward axis alone.
    EXPECT_TRUE(near(forwardOf(lookRotation({1, 0, 0}, {0, 0, 0})), {1, 0, 0}, kTolerance));
}

}  // namespace
}  // namespace kiln
