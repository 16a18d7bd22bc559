/*
 * Checks the tweens that animate nodes, faders and plain values over engine frames. A test starts
 * tweens through the tween functions, runs a set number of frames of 1/60 s, then compares the
 * property, the count of completions and the frame they came in. Stage supplies the engine with
 * its targets and the counting callback, and LogCapture shows which failures are reported. The
 * expectations rest on a few rules: a tween first advances in the frame after it was made, tweens
 * advance in the order made, the exact end value is set before the completion callback, and a
 * cancelled or ownerless tween calls nothing more.
 */
#include "kiln/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/tween/tweens.h"

namespace kiln {
namespace {

// A fadeable component, as UI images and canvas groups will be.
class Fader : public Component, public AlphaTarget {
public:
    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override { alpha_ = alpha; }
    float alpha_ = 1.0f;
};

// A fadeable thing that is not an engine object, such as a colour held by a component.
struct Tint : AlphaTarget {
    // Tint is not an Object, so a tween cannot tell from it alone when it dies; it needs an owner
    // given beside it.
    float alpha() const override { return value; }
    void setAlpha(float alpha) override { value = alpha; }
    float value = 1.0f;
};

// Runs a test's code inside its Update.
class Driver : public Component {
public:
    std::function<void(Driver&)> onUpdate;
    void Update() override {
        // Calling an empty std::function throws, so a driver with nothing set simply does nothing.
        if (onUpdate) onUpdate(*this);
    }
};

// An engine object outside any scene.
class Token : public Object {};

constexpr float kSecond = 1.0f;  // 60 frames of the deterministic 1/60 s
constexpr int kFramesPerSecond = 60;

// For values that come out of easing or of a parent's transform, where rounding makes an exact
// comparison too strict. Tests of a local end value use EXPECT_EQ instead.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A small scene: a mover under a scaled, offset parent, a fader and a plain value.
struct Stage {
    // Must stay the first member: the references below are initialised from it in order of
    // declaration, and it is destroyed after the other members.
    Engine engine;
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& mover = engine.createObject("Mover", &parent.node());
    SceneObject& faderObject = engine.createObject("Fader");
    Fader& fader = faderObject.addComponent<Fader>();
    SceneObject& owner = engine.createObject("Owner");
    float value = 0.0f;
    int completions = 0;
    // The frame of the latest completion; it stays 0 until one happens.
    std::uint64_t completedInFrame = 0;

    Stage() {
        // The offset and the scale make world and local positions differ: the world point (14, 4,
        // -2) is (2, 2, -1) for the mover. Mixing up the two spaces therefore shows in the
        // numbers.
        parent.node().setLocalPosition({10.0f, 0.0f, 0.0f});
        parent.node().setLocalScale(glm::vec3(2.0f));
    }
    SceneNode& node() { return mover.node(); }
    std::uint64_t frame() { return engine.time().frameCount; }
    std::function<void()> countCompletion() {
        // Holds a pointer to this Stage, so the stage must neither move nor die while a tween
        // still keeps the callback.
        return [this] {
            ++completions;
            completedInFrame = frame();
        };
    }
};

// --- One table for every kind of tween ---------------------------------------------------------

struct PropertyCase {
    const char* name;
    // Returns the handle so that the test can attach its completion callback to whichever kind of
    // tween it is.
    std::function<Tween(Stage&, float seconds)> start;
    // The tweened property as four numbers (a quaternion's w, x, y, z; a float in x).
    std::function<glm::vec4(Stage&)> read;
    // Expected after 30 of 60 frames, starting from the state of a fresh Stage.
    glm::vec4 halfway;  // with linear easing
    glm::vec4 end;
};

glm::vec4 asVec4(glm::vec3 v) {
    return {v, 0.0f};
}
glm::vec4 asVec4(glm::quat q) {
    // Spelled out by component, w first, so that the result does not depend on how glm lays out a
    // quaternion in memory.
    return {q.w, q.x, q.y, q.z};
}

// Less than a half turn, so the slerp has one short way and passes 60 degrees at its midpoint.
const glm::quat kTurned = glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0));

std::vector<PropertyCase> propertyCases() {
    return {
        {"move (world position under a scaled parent)",
         [](Stage& s, float t) {
             // The mover begins at its parent's origin, (10, 0, 0) in the world, so the midpoint
             // is (12, 2, -1).
             return tween::move(s.node(), {14.0f, 4.0f, -2.0f}, t);
         },
         [](Stage& s) { return asVec4(s.node().position()); },
         {12.0f, 2.0f, -1.0f, 0.0f},
         {14.0f, 4.0f, -2.0f, 0.0f}},
        {"moveLocal",
         [](Stage& s, float t) {
             return tween::moveLocal(s.node(), {3.0f, -6.0f, 1.5f}, t);
         },
         [](Stage& s) { return asVec4(s.node().localPosition()); },
         {1.5f, -3.0f, 0.75f, 0.0f},
         {3.0f, -6.0f, 1.5f, 0.0f}},
        {"scale",
         [](Stage& s, float t) {
             // From a scale of 1 on each axis: halfway to 3 is 2, halfway to 0.5 is 0.75, and an
             // axis that goes from 1 to 1 stays put.
             return tween::scale(s.node(), {3.0f, 0.5f, 1.0f}, t);
         },
         [](Stage& s) { return asVec4(s.node().localScale()); },
         {2.0f, 0.75f, 1.0f, 0.0f},
         {3.0f, 0.5f, 1.0f, 0.0f}},
        {"rotateLocal to a quaternion (slerp)",
         [](Stage& s, float t) { return tween::rotateLocal(s.node(), kTurned, t); },
         [](Stage& s) { return asVec4(s.node().localRotation()); },
         asVec4(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0))), asVec4(kTurned)},
        // A slerp would take the short way, through 315; Euler angles go through 135.
        {"rotateLocal to Euler angles",
         [](Stage& s, float t) { return tween::rotateLocal(s.node(), glm::vec3(0, 270, 0), t); },
         [](Stage& s) { return asVec4(s.node().localEulerAngles()); },
         {0.0f, 135.0f, 0.0f, 0.0f},
         {0.0f, 270.0f, 0.0f, 0.0f}},
        {"alpha of a component",
         [](Stage& s, float t) { return tween::alpha(s.fader, 0.2f, t); },
         [](Stage& s) { return glm::vec4(s.fader.alpha(), 0, 0, 0); },
         {0.6f, 0, 0, 0},
         {0.2f, 0, 0, 0}},
        {"value",
         [](Stage& s, float t) {
             // The start is given here rather than read from the target: halfway from -4 to 8 is
             // 2, whatever s.value held before.
             return tween::value(s.owner, -4.0f, 8.0f, t, [&s](float v) { s.value = v; });
         },
         [](Stage& s) { return glm::vec4(s.value, 0, 0, 0); },
         {2.0f, 0, 0, 0},
         {8.0f, 0, 0, 0}},
    };
}

// Runs each case on its own Stage through the same checkpoints: before the first frame, frame 30,
// frame 59, frame 60, and ten frames beyond.
TEST(TweenProperties, EachKindPassesItsMidpointAndEndsExactlyOnItsLastFrame) {
    for (const PropertyCase& c : propertyCases()) {
        SCOPED_TRACE(c.name);
        Stage stage;
        const glm::vec4 before = c.read(stage);
        c.start(stage, kSecond).setOnComplete(stage.countCompletion());
        // For the "value" case this also means the setter is not called at the start: the value is
        // still 0, not the tween's starting -4.
        EXPECT_EQ(c.read(stage), before) << "nothing moves before the first frame";

        stage.engine.runFrames(kFramesPerSecond / 2);
        const glm::vec4 halfway = c.read(stage);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(halfway[i], c.halfway[i], 1e-4f) << "component " << i;

        // Brings the run to frame 59, where the progress is 59/60 and neither the end value nor
        // the callback may have come.
        stage.engine.runFrames(kFramesPerSecond / 2 - 1);
        EXPECT_NE(c.read(stage), c.end) << "one frame early";
        EXPECT_EQ(stage.completions, 0);

        stage.engine.runFrames(1);
        const glm::vec4 end = c.read(stage);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(end[i], c.end[i], 1e-4f) << "component " << i;
        EXPECT_EQ(stage.completions, 1);
        EXPECT_EQ(stage.completedInFrame, static_cast<std::uint64_t>(kFramesPerSecond));

        stage.engine.runFrames(10);
        // Compared exactly with the value read at frame 60: even a rewrite that differed by
        // rounding would fail.
        EXPECT_EQ(c.read(stage), end) << "a finished tween leaves its target alone";
        EXPECT_EQ(stage.completions, 1);
    }
}

// Uses easings that overshoot or bounce and targets that floats cannot hold exactly, so that an
// end computed as start plus difference could miss by a rounding error. World positions are left
// out, since they pass through the parent's transform.
TEST(TweenProperties, LocalValuesEndBitForBit) {
    // The exact end matters to the game: a gate that must close, a fade that must reach zero.
    Stage stage;
    const glm::vec3 to{0.1f, 0.2f, 0.3f};
    tween::moveLocal(stage.node(), to, 0.7f).setEase(Ease::OutElastic);
    tween::scale(stage.node(), to, 0.7f).setEase(Ease::InBack);
    tween::alpha(stage.fader, 0.3f, 0.7f).setEase(Ease::OutBounce);
    // 0.7 s is 42 frames of 1/60 s, the last of which must write the targets themselves.
    stage.engine.runFor(0.7f);
    EXPECT_EQ(stage.node().localPosition(), to);
    EXPECT_EQ(stage.node().localScale(), to);
    EXPECT_EQ(stage.fader.alpha(), 0.3f);
}

// --- Timing -------------------------------------------------------------------------------------

TEST(TweenTiming, EasingShapesTheWayAndTheEndComesExactlyOnTime) {
    Stage stage;
    SceneNode& node = stage.node();
    node.setLocalPosition({1.0f, 2.0f, 3.0f});
    const glm::vec3 to{7.0f, 2.0f, -3.0f};
    const Tween tween = tween::moveLocal(node, to, kSecond)
                            .setEase(Ease::OutBounce)
                            .setOnComplete(stage.countCompletion());

    stage.engine.runFrames(30);
    // The bounce at half time: 7.5625 x (0.5 - 1.5/2.75)² + 0.75 = 0.765625. For x that gives 1 +
    // 6 x 0.765625 = 5.59375.
    expectNear(node.localPosition(), glm::vec3(1, 2, 3) + (to - glm::vec3(1, 2, 3)) * 0.765625f);
    EXPECT_TRUE(tween.running());
    EXPECT_TRUE(tween::isTweening(stage.mover));

    stage.engine.runFrames(29);
    // The bounce touches its end value before the time is up, so only the last frame may land on
    // it exactly and complete.
    EXPECT_NE(node.localPosition(), to);
    EXPECT_EQ(stage.completions, 0);

    stage.engine.runFrames(1);
    EXPECT_EQ(node.localPosition(), to);
    EXPECT_EQ(stage.completions, 1);
    EXPECT_EQ(stage.completedInFrame, 60u);
    // The handle asks for the tween's present state, so the copy taken at the start sees that it
    // has ended.
    EXPECT_FALSE(tween.running());
    EXPECT_FALSE(tween::isTweening(stage.mover));
}

TEST(TweenTiming, DelayHoldsTheTargetAndTheStartIsReadWhenItEnds) {
    Stage stage;
    SceneNode& node = stage.node();
    Tween tween = tween::moveLocal(node, {10.0f, 0.0f, 0.0f}, kSecond)
                      .setDelay(0.5f)
                      .setOnComplete(stage.countCompletion());

    stage.engine.runFrames(15);
    EXPECT_EQ(node.localPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(tween::isTweening(stage.mover)) << "a waiting tween counts as tweening";
    // Something else moves the node while the tween waits: the tween starts from there.
    node.setLocalPosition({4.0f, 0.0f, 0.0f});
    // Frame 29, one before the delay of 30 frames ends: the tween has not touched the position set
    // above.
    stage.engine.runFrames(14);
    EXPECT_EQ(node.localPosition(), glm::vec3(4.0f, 0.0f, 0.0f));

    // One frame ends the delay at frame 30, then 30 of the tween's 60 frames follow: halfway from
    // 4 to 10 is 7.
    stage.engine.runFrames(1 + 30);
    expectNear(node.localPosition(), {7.0f, 0.0f, 0.0f});
    tween.setDelay(5.0f);  // too late: the tween has begun and keeps its timing

    stage.engine.runFrames(29);
    EXPECT_EQ(stage.completions, 0);
    stage.engine.runFrames(1);
    EXPECT_EQ(node.localPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
    // 30 frames of delay and 60 of movement. The late setDelay added nothing.
    EXPECT_EQ(stage.completedInFrame, 90u);
}

TEST(TweenTiming, ZeroDurationCompletesOnTheFirstAdvance) {
    struct Case {
        float delay;
        std::uint64_t completesInFrame;
    };
    // Without a delay the tween ends in frame 1; a delay of 0.25 s is 15 frames, and a zero
    // duration adds none to it.
    for (const Case c : {Case{0.0f, 1}, Case{0.25f, 15}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Stage stage;
        tween::moveLocal(stage.node(), {0.0f, 3.0f, 0.0f}, 0.0f)
            .setDelay(c.delay)
            .setOnComplete(stage.countCompletion());
        // Stops one frame short of the end, which for the first case means running no frames at
        // all.
        stage.engine.runFrames(static_cast<int>(c.completesInFrame) - 1);
        EXPECT_EQ(stage.node().localPosition(), glm::vec3(0.0f));
        stage.engine.runFrames(1);
        EXPECT_EQ(stage.node().localPosition(), glm::vec3(0.0f, 3.0f, 0.0f));
        stage.engine.runFrames(5);
        EXPECT_EQ(stage.completions, 1);
        EXPECT_EQ(stage.completedInFrame, c.completesInFrame);
    }
}

TEST(TweenTiming, ATweenStartedDuringAFrameBeginsWithTheNextOne) {
    // Consistent with the engine's timed calls: a tween of d seconds made in an Update ends d
    // seconds of frames later, not one frame sooner.
    Stage stage;
    Driver& driver = stage.owner.addComponent<Driver>();
    std::uint64_t startedInFrame = 0;
    driver.onUpdate = [&](Driver& self) {
        // Acts in frame 3 only; starting in the middle of a run is what sets this test apart from
        // tweens made between frames.
        if (stage.frame() != 3) return;
        startedInFrame = stage.frame();
        tween::moveLocal(stage.node(), {6.0f, 0.0f, 0.0f}, 0.5f)
            .setOnComplete(stage.countCompletion());
        self.setEnabled(false);
    };
    stage.engine.runFrames(3);
    ASSERT_EQ(startedInFrame, 3u);
    // Frame 3 has finished, yet the tween made in it has not advanced.
    EXPECT_EQ(stage.node().localPosition(), glm::vec3(0.0f));
    stage.engine.runFrames(15);
    expectNear(stage.node().localPosition(), {3.0f, 0.0f, 0.0f});
    stage.engine.runFrames(15);
    // 0.5 s is 30 frames, counted from the frame after the start: begun in frame 3, it ends in
    // frame 33.
    EXPECT_EQ(stage.completedInFrame, startedInFrame + 30);
}

TEST(TweenTiming, PausedGameTimeHoldsTweens) {
    Stage stage;
    tween::moveLocal(stage.node(), {6.0f, 0.0f, 0.0f}, 0.5f);
    stage.engine.runFrames(15);
    stage.engine.time().timeScale = 0.0f;
    // The frames go on but add no game time, so the tween stays at 15 of its 30 frames.
    stage.engine.runFrames(100);
    expectNear(stage.node().localPosition(), {3.0f, 0.0f, 0.0f});
    stage.engine.time().timeScale = 1.0f;
    stage.engine.runFrames(15);
    EXPECT_EQ(stage.node().localPosition(), glm::vec3(6.0f, 0.0f, 0.0f));
}

TEST(TweenTiming, InvalidSecondsAreLoggedAndCountAsZero) {
    // NaN is tried beside a negative number because a comparison such as seconds < 0 is false for
    // it and would let it through.
    for (float bad : {-1.0f, std::nanf("")}) {
        SCOPED_TRACE(std::to_string(bad));
        Stage stage;
        LogCapture log;
        tween::alpha(stage.fader, 0.0f, bad).setOnComplete(stage.countCompletion());
        tween::alpha(stage.fader, 0.5f, 0.0f).setDelay(bad);
        // One error for the duration of the first tween and one for the delay of the second.
        EXPECT_EQ(log.countLevel(LogLevel::Error), 2u);
        stage.engine.runFrames(1);
        EXPECT_EQ(stage.completions, 1);
        EXPECT_EQ(stage.fader.alpha(), 0.5f) << "both ended in frame 1, in the order made";
    }
}

// --- Cancelling --------------------------------------------------------------------------------

TEST(TweenCancel, ByTargetStopsEveryTweenOfItWhereItIsAndCallsNothing) {
    Stage stage;
    SceneNode& node = stage.node();
    tween::moveLocal(node, {6.0f, 0.0f, 0.0f}, kSecond).setOnComplete(stage.countCompletion());
    tween::scale(node, glm::vec3(3.0f), kSecond).setOnComplete(stage.countCompletion());
    // Delayed so that it is still waiting at the cancel in frame 30: cancelling must reach waiting
    // tweens as well as moving ones.
    tween::rotateLocal(node, kTurned, kSecond)
        .setDelay(2.0f)
        .setOnComplete(stage.countCompletion());
    bool otherCompleted = false;
    tween::value(stage.owner, 0.0f, 1.0f, kSecond, [&](float v) {
        stage.value = v;
    }).setOnComplete([&] { otherCompleted = true; });

    stage.engine.runFrames(30);
    tween::cancel(stage.mover);
    EXPECT_FALSE(tween::isTweening(stage.mover));
    EXPECT_TRUE(tween::isTweening(stage.owner));
    const glm::vec3 position = node.localPosition();
    const glm::vec3 scale = node.localScale();
    expectNear(position, {3.0f, 0.0f, 0.0f});

    // Well past the 180 frames in which the delayed rotation would have waited and finished, so a
    // surviving tween would show.
    stage.engine.runFrames(200);
    EXPECT_EQ(node.localPosition(), position);
    EXPECT_EQ(node.localScale(), scale);
    // The identity, w first: the rotation never began.
    EXPECT_EQ(node.localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(stage.completions, 0);
    EXPECT_TRUE(otherCompleted) << "tweens of other targets go on";
    EXPECT_EQ(stage.value, 1.0f);
}

// The tween is bound to the Fader component, but asking about or cancelling its scene object finds
// it too; other objects are not affected.
TEST(TweenCancel, AnObjectReachesTheTweensOfItsComponents) {
    Stage stage;
    tween::alpha(stage.fader, 0.0f, kSecond).setOnComplete(stage.countCompletion());
    stage.engine.runFrames(30);
    EXPECT_TRUE(tween::isTweening(stage.faderObject));
    EXPECT_TRUE(tween::isTweening(stage.fader));
    EXPECT_FALSE(tween::isTweening(stage.mover));

    tween::cancel(stage.faderObject);
    EXPECT_FALSE(tween::isTweening(stage.fader));
    stage.engine.runFrames(60);
    // Halfway from 1 to 0, where the cancel left it; cancelling neither finishes the fade nor puts
    // it back.
    EXPECT_NEAR(stage.fader.alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(stage.completions, 0);
}

TEST(TweenCancel, OneHandleStopsOnlyItsTween) {
    Stage stage;
    Tween position = tween::moveLocal(stage.node(), {6.0f, 0.0f, 0.0f}, kSecond)
                         .setOnComplete(stage.countCompletion());
    Tween scale =
        tween::scale(stage.node(), glm::vec3(2.0f), kSecond).setOnComplete(stage.countCompletion());
    ASSERT_NE(position.id(), scale.id());
    ASSERT_NE(position.id(), 0u);

    stage.engine.runFrames(30);
    // cancel() tells whether it stopped something: true once, then false, and false as well for a
    // tween that has finished.
    EXPECT_TRUE(position.cancel());
    EXPECT_FALSE(position.cancel()) << "already cancelled";
    EXPECT_FALSE(position.running());
    EXPECT_TRUE(scale.running());
    EXPECT_TRUE(tween::isTweening(stage.mover));

    stage.engine.runFrames(30);
    expectNear(stage.node().localPosition(), {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(stage.node().localScale(), glm::vec3(2.0f));
    // Both tweens share the counting callback, so 1 means that only the scale completed.
    EXPECT_EQ(stage.completions, 1);
    EXPECT_FALSE(scale.cancel()) << "finished";
}

TEST(TweenCancel, FromTheHandleAndInsideACallbackOfTheSameFrame) {
    Stage stage;
    Tween handle = tween::alpha(stage.fader, 0.0f, kSecond).setOnComplete(stage.countCompletion());
    // Cancelled before its first frame, so the alpha must still be 1 after 60 frames.
    handle.cancel();
    // Two tweens end in the same frame; the first one's callback cancels the second's target.
    tween::value(stage.owner, 0.0f, 1.0f, 0.5f, [](float) {}).setOnComplete([&] {
        tween::cancel(stage.mover);
    });
    // Must be made after the value tween: they advance in the order made, so the cancel arrives
    // before this one completes in the same frame.
    tween::moveLocal(stage.node(), {1.0f, 0.0f, 0.0f}, 0.5f).setOnComplete(stage.countCompletion());

    stage.engine.runFrames(60);
    EXPECT_EQ(stage.fader.alpha(), 1.0f);
    EXPECT_EQ(stage.completions, 0);
    EXPECT_FALSE(tween::isTweening(stage.mover));
}

// --- Destroyed targets -------------------------------------------------------------------------

TEST(TweenLiveness, ATweenOfADestroyedTargetStopsSilently) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> destroy;
        // Set for the one case in which the counted setter itself has to fall silent.
        bool valueOwnerDies = false;
    };
    const Case cases[] = {
        {"the object, at the end of the frame", [](Stage& s) { s.engine.Destroy(s.mover); }},
        {"the object, at once", [](Stage& s) { s.engine.DestroyImmediate(s.mover); }},
        {"its parent", [](Stage& s) { s.engine.DestroyImmediate(s.parent); }},
        {"the faded component", [](Stage& s) { s.engine.DestroyImmediate(s.fader); }},
        {"the value's owner", [](Stage& s) { s.engine.Destroy(s.owner); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        LogCapture log;
        int steps = 0;
        tween::moveLocal(stage.node(), {6.0f, 0.0f, 0.0f}, kSecond)
            .setOnComplete(stage.countCompletion());
        tween::alpha(stage.fader, 0.0f, kSecond).setOnComplete(stage.countCompletion());
        tween::value(stage.owner, 0.0f, 1.0f, kSecond, [&](float) {
            ++steps;
        }).setOnComplete(stage.countCompletion());

        stage.engine.runFrames(20);
        c.destroy(stage);
        // Destroy takes effect at the end of a frame, so one more frame passes before the steps
        // are counted as final.
        stage.engine.runFrames(1);
        const int stepsAfterDeath = steps;
        stage.engine.runFrames(60);

        // The message is evaluated only if the check fails, that is when there is a line for
        // front() to return.
        EXPECT_TRUE(log.lines().empty()) << log.texts().front();
        EXPECT_EQ(stage.completions, 2) << "only the two live targets complete";
        if (c.valueOwnerDies) {
            EXPECT_EQ(steps, stepsAfterDeath) << "no setter call once its owner is gone";
            EXPECT_LT(steps, kFramesPerSecond);
        } else {
            // One setter call per frame, the last one included: 60 calls, although 81 frames were
            // run.
            EXPECT_EQ(steps, kFramesPerSecond);
        }
    }
}

TEST(TweenLiveness, ATargetThatIsNotAnObjectLivesAsLongAsItsOwner) {
    Stage stage;
    Tint tint;
    LogCapture log;
    // An id of 0 marks a handle to no tween.
    EXPECT_EQ(tween::alpha(tint, 0.0f, kSecond).id(), 0u) << "no owner to watch";
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1u);

    tween::alpha(tint, stage.owner, 0.0f, kSecond).setOnComplete(stage.countCompletion());
    stage.engine.runFrames(30);
    EXPECT_NEAR(tint.value, 0.5f, 1e-4f);
    EXPECT_TRUE(tween::isTweening(stage.owner));
    stage.engine.DestroyImmediate(stage.owner);
    // A marker: a step made after the owner's death would overwrite 0.9.
    tint.value = 0.9f;
    stage.engine.runFrames(60);
    EXPECT_EQ(tint.value, 0.9f);
    EXPECT_EQ(stage.completions, 0);
}

TEST(TweenLiveness, AHandleOutlivesItsEngine) {
    // Declared outside the block so that it is still there after the Stage, and with it the
    // engine, is destroyed.
    Tween handle;
    {
        Stage stage;
        handle = tween::moveLocal(stage.node(), glm::vec3(1.0f), kSecond);
        EXPECT_TRUE(handle.running());
    }
    EXPECT_FALSE(handle.running());
    // On a dead tween the setters do nothing but still return a handle, so a chain of calls needs
    // no check first.
    handle.setDelay(1.0f).setEase(Ease::InQuad).setOnComplete([] {});
    handle.cancel();
    // The id stays as it was; only running() tells that the tween is gone.
    EXPECT_NE(handle.id(), 0u);
}

TEST(TweenLiveness, WithoutAnEngineNothingStarts) {
    // Belongs to no engine, so there is nothing that could advance the tween: it is refused with
    // one error and a handle of id 0.
    Token token;
    LogCapture log;
    float value = 0.0f;
    Tween handle = tween::value(token, 0.0f, 1.0f, kSecond, [&](float v) { value = v; });
    EXPECT_EQ(handle.id(), 0u);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1u);
    EXPECT_FALSE(tween::isTweening(token));
    EXPECT_FALSE(handle.cancel());
}

// --- Callbacks ----------------------------------------------------------------------------------

TEST(TweenCallbacks, ACompletionCallbackChainsTheNextTweenOfTheSameTarget) {
    Stage stage;
    std::vector<std::uint64_t> ends;
    tween::alpha(stage.fader, 0.0f, 0.5f).setOnComplete([&] {
        ends.push_back(stage.frame());
        EXPECT_EQ(stage.fader.alpha(), 0.0f) << "the end value is set before the callback";
        // Started from inside the callback of a tween on the same target: the finished one must
        // not block or end its successor.
        tween::alpha(stage.fader, 1.0f, 0.5f).setEase(Ease::InQuad).setOnComplete([&] {
            ends.push_back(stage.frame());
        });
    });

    stage.engine.runFrames(30);
    EXPECT_EQ(stage.fader.alpha(), 0.0f);
    // Frame 30 has ended the first fade, and the one made in its callback already counts although
    // it has not advanced.
    EXPECT_TRUE(tween::isTweening(stage.fader));
    stage.engine.runFrames(15);
    // Half of the second fade with InQuad: 0.5² = 0.25.
    EXPECT_NEAR(stage.fader.alpha(), 0.25f, 1e-4f);
    stage.engine.runFrames(15);
    EXPECT_EQ(stage.fader.alpha(), 1.0f);
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{30, 60}));
    EXPECT_FALSE(tween::isTweening(stage.fader));
}

TEST(TweenCallbacks, ManyCallbacksAddingTweensDuringOneAdvance) {
    // Enough additions to make the tween list grow while it is being walked.
    Stage stage;
    constexpr int kCount = 100;
    // Sized in full beforehand, since the setters write to it by index.
    std::vector<float> values(kCount, 0.0f);
    int chainedEnds = 0;
    for (int i = 0; i < kCount; ++i) {
        // The index is captured by value because the loop variable is gone by the time the setter
        // runs.
        tween::value(stage.owner, 0.0f, 1.0f, 0.1f, [&values, i](float v) {
            values[i] = v;
        }).setOnComplete([&, i] {
            // A zero-length tween made now still waits for the next frame.
            tween::value(stage.owner, 1.0f, 2.0f, 0.0f, [&values, i](float v) {
                values[i] = v;
            }).setOnComplete([&] { ++chainedEnds; });
        });
    }
    // 0.1 s is 6 frames: the first hundred tweens all end in frame 6, and each adds another while
    // the advance is under way.
    stage.engine.runFrames(6);
    EXPECT_EQ(values.front(), 1.0f);
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(chainedEnds, 0);
    stage.engine.runFrames(1);
    EXPECT_EQ(chainedEnds, kCount);
    // Every chained tween has run once, in frame 7, so none was lost or skipped as the list grew.
    EXPECT_EQ(values, std::vector<float>(kCount, 2.0f));
}

// Three tweens end in the same frame and the first two callbacks throw. Each exception must be
// caught on its own, or the third callback would not run.
TEST(TweenCallbacks, AFailingCallbackLogsOneLineAndTheOthersGoOn) {
    Stage stage;
    LogCapture log;
    tween::alpha(stage.fader, 0.0f, 0.5f).setOnComplete([] { throw std::runtime_error("boom"); });
    tween::moveLocal(stage.node(), glm::vec3(1.0f), 0.5f).setOnComplete([] {
        throw std::runtime_error("bang");
    });
    tween::value(stage.owner, 0.0f, 1.0f, 0.5f, [](float) {
    }).setOnComplete(stage.countCompletion());
    stage.engine.runFrames(60);

    ASSERT_EQ(log.countLevel(LogLevel::Error), 2u);
    const std::vector<std::string> lines = log.texts();
    // The line names the tween's target as well as the exception's text; for an object with a
    // parent it gives the whole path.
    EXPECT_NE(lines[0].find("'Fader'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("boom"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'Parent/Mover'"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("bang"), std::string::npos) << lines[1];
    EXPECT_EQ(stage.completions, 1);
}

TEST(TweenCallbacks, AFailingSetterEndsItsTweenWithOneLine) {
    Stage stage;
    LogCapture log;
    int calls = 0;
    tween::value(stage.owner, 0.0f, 1.0f, kSecond, [&](float) {
        ++calls;
        throw std::runtime_error("no such widget");
    }).setOnComplete(stage.countCompletion());
    stage.engine.runFrames(120);
    // The first step throws and ends the tween, so the remaining 119 frames bring neither another
    // call nor another log line.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.countContaining("no such widget"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(stage.completions, 0);
    EXPECT_FALSE(tween::isTweening(stage.owner));
}

// The last step runs before the completion callback. If it cancels the tween or destroys the
// owner, the tween has to notice after the setter returns and leave the callback out.
TEST(TweenCallbacks, AStepThatEndsItsOwnTweenSkipsTheCallback) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> onLastStep;
    };
    const Case cases[] = {
        {"cancelling its owner", [](Stage& s) { tween::cancel(s.owner); }},
        {"destroying its owner", [](Stage& s) { s.engine.DestroyImmediate(s.owner); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        LogCapture log;
        tween::value(stage.owner, 0.0f, 1.0f, 0.5f, [&](float v) {
            // The last step passes exactly 1, so comparing floats for equality picks out that one
            // call.
            if (v == 1.0f) c.onLastStep(stage);
        }).setOnComplete(stage.countCompletion());
        stage.engine.runFrames(60);
        EXPECT_EQ(stage.completions, 0);
        EXPECT_TRUE(log.lines().empty());
    }
}

// --- Extending ---------------------------------------------------------------------------------

TEST(TweenSystem, OneSystemPerEngineTweensAnyProperty) {
    Stage stage;
    EXPECT_EQ(Tweens::find(stage.engine), nullptr) << "made on first use only";
    // The first call creates the engine's system; later ones, and find(), return the same object.
    Tweens& tweens = Tweens::of(stage.engine);
    EXPECT_EQ(&Tweens::of(stage.engine), &tweens);

    // A property of another module: the field of view of a camera, say.
    float fieldOfView = 60.0f;
    int reads = 0;
    // The outer function runs once, when the tween begins, to read the start; the Step it returns
    // is then called for each advance.
    tweens.start(stage.owner, 0.5f, [&]() -> Tweens::Step {
        ++reads;
        const float from = fieldOfView;
        return [&, from](float eased, bool end) {
            // On the last call the end value is assigned directly, since computing it from the
            // start could be off by rounding.
            fieldOfView = end ? 40.0f : from + (40.0f - from) * eased;
        };
    });
    fieldOfView = 50.0f;  // changed before the tween begins: it starts from here
    stage.engine.runFrames(15);
    // Halfway from 50, not from the 60 that held when start() was called: 50 - 10 x 0.5 = 45.
    EXPECT_NEAR(fieldOfView, 45.0f, 1e-4f);
    stage.engine.runFrames(15);
    EXPECT_EQ(fieldOfView, 40.0f);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(&Tweens::of(stage.engine), Tweens::find(stage.engine));
}

}  // namespace
}  // namespace kiln
