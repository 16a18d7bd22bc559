/*
 * Checks how an animation curve turns its keys into a value at a given time, and which events a
 * clip passes between two moments. Both are plain data with no engine behind them: small builders
 * fill in a curve or clip, and tables of cases ask for one result each. Curve cases compare a
 * single component; event cases compare the names of the events in the order they were passed.
 * Clip times wrap for a loop and stop at the end otherwise, and both the event spans and the local
 * time depend on that.
 */
#include "kiln/anim/animation_clip.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "anim_test_kit.h"

namespace kiln::testing {
namespace {

AnimationCurve curveOf(AnimatedProperty property, std::vector<Keyframe> keys) {
    AnimationCurve curve;
    curve.property = property;
    curve.keys = std::move(keys);
    return curve;
}

struct CurveCase {
    const char* what;
    AnimatedProperty property;
    std::vector<Keyframe> keys;
    float time;
    float expected;  // x of the value
};

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, EvaluateAsKeyed) {
    const CurveCase& c = GetParam();
    // Comparing x alone is enough, since the keys used here give all four components the same
    // value.
    EXPECT_NEAR(curveOf(c.property, c.keys).evaluate(c.time).x, c.expected, 1e-5f) << c.what;
}

// Starts at 0.5 rather than 0, so that a time before the first key exists. At 0.75 a quarter of
// the one-second gap has gone: 2 + 0.25 * 2 = 2.5.
const std::vector<Keyframe> kRamp{{0.5f, glm::vec4(2.0f)}, {1.5f, glm::vec4(4.0f)}};
// Two keys share the time 1, which makes the value leap from 1 to 5. A time of exactly 1 belongs
// to the later key, and blending after it starts from there: at 1.5, halfway from 5 to 7, the
// value is 6.
const std::vector<Keyframe> kJump{{0.0f, glm::vec4(0.0f)},
                                  {1.0f, glm::vec4(1.0f)},
                                  {1.0f, glm::vec4(5.0f)},
                                  {2.0f, glm::vec4(7.0f)}};
// Blending would give 0.98 at 0.49 and 0.02 at 0.99; a flag must keep its last key's value, 0 and
// 1.
const std::vector<Keyframe> kSwitch{
    {0.0f, glm::vec4(0.0f)}, {0.5f, glm::vec4(1.0f)}, {1.0f, glm::vec4(0.0f)}};

INSTANTIATE_TEST_SUITE_P(
    Keys, CurveValues,
    ::testing::Values(
        CurveCase{"before the first key holds it", AnimatedProperty::Position, kRamp, 0.1f, 2.0f},
        CurveCase{"on the first key", AnimatedProperty::Position, kRamp, 0.5f, 2.0f},
        CurveCase{"a quarter of the way", AnimatedProperty::Position, kRamp, 0.75f, 2.5f},
        CurveCase{"on the last key", AnimatedProperty::Position, kRamp, 1.5f, 4.0f},
        CurveCase{"after the last key holds it", AnimatedProperty::Scale, kRamp, 9.0f, 4.0f},
        CurveCase{"just before a jump", AnimatedProperty::Alpha, kJump, 0.99f, 0.99f},
        CurveCase{"at a jump, the later key", AnimatedProperty::Alpha, kJump, 1.0f, 5.0f},
        CurveCase{"after a jump", AnimatedProperty::Alpha, kJump, 1.5f, 6.0f},
        CurveCase{"the active flag steps, not blends", AnimatedProperty::Active, kSwitch, 0.49f,
                  0.0f},
        CurveCase{"the active flag on its key", AnimatedProperty::Active, kSwitch, 0.5f, 1.0f},
        CurveCase{"the active flag until the next key", AnimatedProperty::Active, kSwitch, 0.99f,
                  1.0f}),
    CaseNamer());

TEST(AnimationCurve, BlendsEveryChannel) {
    const auto curve =
        curveOf(AnimatedProperty::Color, {{0.0f, {1, 0, 0, 1}}, {2.0f, {0, 1, 0.5f, 0}}});
    const glm::vec4 half = curve.evaluate(1.0f);
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
    EXPECT_NEAR(half.g, 0.5f, 1e-6f);
    EXPECT_NEAR(half.b, 0.25f, 1e-6f);
    EXPECT_NEAR(half.a, 0.5f, 1e-6f);
}

// The events are set directly, so they must already be in time order here. "a" and "b" share a
// moment to make the order of ties visible.
AnimationClip clipWithEvents(float length, bool loop) {
    AnimationClip clip;
    clip.name = "c";
    clip.length = length;
    clip.loop = loop;
    clip.events = {{0.0f, "start", {}}, {0.25f, "a", {}}, {0.25f, "b", {}}, {1.0f, "end", {}}};
    return clip;
}

// Copies the names out while the temporary clip that the caller asked is still alive.
std::vector<std::string> namesOf(const std::vector<const AnimationEvent*>& events) {
    std::vector<std::string> names;
    for (const AnimationEvent* event : events) names.push_back(event->method);
    return names;
}

// The two times are running times, not positions in the clip, so in a loop they may exceed its
// length.
struct SpanCase {
    const char* what;
    bool loop;
    double from;
    double to;
    bool includeFrom;
    std::vector<std::string> expected;
};

class EventSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(EventSpans, ListTheEventsPassedInOrder) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(namesOf(clipWithEvents(1.0f, c.loop).eventsBetween(c.from, c.to, c.includeFrom)),
              c.expected)
        << c.what;
}

// A span leaves out its start and includes its end, so neighbouring spans never pass an event
// twice; includeFrom is for the first span, which would otherwise miss an event at 0. In the loop
// case, 0.5 to 2.3 crosses the wrap at 1 and at 2, and each time "end" comes before the "start" of
// the next pass.
INSTANTIATE_TEST_SUITE_P(
    Spans, EventSpans,
    ::testing::Values(
        SpanCase{"a first span includes moment 0", false, 0.0, 0.1, true, {"start"}},
        SpanCase{"a later span excludes its start", false, 0.0, 0.1, false, {}},
        SpanCase{"equal moments keep listing order", false, 0.1, 0.3, false, {"a", "b"}},
        SpanCase{"a span ending on an event includes it", false, 0.1, 0.25, false, {"a", "b"}},
        SpanCase{"a span starting on an event excludes it", false, 0.25, 0.5, false, {}},
        SpanCase{"the end of a clip", false, 0.5, 1.0, false, {"end"}},
        SpanCase{"a played-out clip passes nothing more", false, 1.0, 3.0, false, {}},
        SpanCase{"a loop passes every pass",
                 true,
                 0.5,
                 2.3,
                 false,
                 {"end", "start", "a", "b", "end", "start", "a", "b"}},
        SpanCase{"a whole clip in one span", false, 0.0, 1.0, true, {"start", "a", "b", "end"}}),
    CaseNamer());

TEST(AnimationClip, LocalTimeWrapsALoopAndHoldsTheEndOtherwise) {
    AnimationClip once = clipWithEvents(2.0f, false);
    AnimationClip loop = clipWithEvents(2.0f, true);
    EXPECT_FLOAT_EQ(once.localTime(0.5), 0.5f);
    EXPECT_FLOAT_EQ(once.localTime(5.0), 2.0f);
    EXPECT_FLOAT_EQ(loop.localTime(5.0), 1.0f);
    // A negative time gives 0 even in a loop; wrapping it would give 1.
    EXPECT_FLOAT_EQ(loop.localTime(-1.0), 0.0f);
}

}  // namespace
}  // namespace kiln::testing
