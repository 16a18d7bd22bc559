/*
 * Drives an Animator through whole engine frames and checks the state it is in, the pose it leaves
 * on the objects below it and the events it sends. Most tests give the coin's animator a
 * controller from inline JSON, run frames of a fixed length, and then look at the nodes and at the
 * list of calls kept by Listener. A frame's time is spent along the way: it plays the current
 * clip, fires the events passed, takes a transition and carries what is left into the next state.
 * Further tests cover wiring faults, objects destroyed during play, disabling, copies and paused
 * time.
 */
#include "kiln/anim/animator.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "anim_test_kit.h"
#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"

namespace kiln::testing {
namespace {

using Names = std::vector<std::string>;

// A coin with a mesh and a label below it, an animator and an event listener on the coin.
class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimTypes();
        Listener::registerType();
        // The list of calls is shared by all tests in the process, so the calls of an earlier test
        // must go first.
        Listener::calls().clear();
        // Room for the long frames some tests need.
        engine.time().maximumDeltaTime = 5.0f;
    }

    // May be called again in the middle of a test to replace the controller.
    void use(const std::string& json) { animator.controller = controllerFrom(engine, json); }
    void frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine.frame(seconds);
    }

    // The order matters: the engine makes the objects, and the coin must exist before its children
    // and components. The members below are references, so a test that destroys one of these
    // objects must not use it afterwards.
    Engine engine;
    SceneObject& coin = engine.createObject("Coin");
    SceneObject& mesh = engine.createObject("Mesh", &coin.node());
    SceneObject& label = engine.createObject("Label", &coin.node());
    Animator& animator = coin.addComponent<Animator>();
    Listener& listener = coin.addComponent<Listener>();
};

// The mesh rises 2 units in 1 s, so its height is twice the time in the clip. The events are
// deliberately listed out of time order, and Idle has no clip, so it moves nothing.
constexpr const char* kShow = R"({
    "triggers": ["go"],
    "states": [{"name": "Idle"}, {"name": "Show", "clip": "show"}],
    "transitions": [{"from": "Idle", "to": "Show", "trigger": "go"},
                    {"from": "Show", "to": "Idle", "atEnd": true}],
    "clips": [{"name": "show", "length": 1,
               "tracks": [{"path": "Mesh", "position": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}],
               "events": [[0.75, "OnC"], [0.25, "OnA"], [0.5, "OnB"]]}]})";

TEST_F(Animators, ATriggerStartsAClipWhoseEventsFireInOrderOncePerPass) {
    use(kShow);
    frames(3, 0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(Listener::calls().empty());
    expectNear(mesh.node().localPosition(), {0, 0, 0});

    // Only marks the trigger; the state changes in the next frame.
    animator.setTrigger("go");
    EXPECT_TRUE(animator.isTriggerSet("go"));
    engine.frame(0.1f);  // frame 4: the transition is taken and the clip plays its first 0.1 s
    EXPECT_EQ(animator.currentState(), "Show");
    EXPECT_FALSE(animator.isTriggerSet("go"));
    // Idle has no clip to spend time on, so the whole frame goes to Show.
    EXPECT_NEAR(animator.stateTime(), 0.1, 1e-6);
    expectNear(mesh.node().localPosition(), {0, 0.2f, 0});

    frames(8, 0.1f);  // up to frame 12, 0.9 s into the clip
    EXPECT_EQ(animator.currentState(), "Show");
    expectNear(mesh.node().localPosition(), {0, 1.8f, 0});
    engine.frame(0.1f);  // frame 13 reaches the end: final pose, then back to Idle
    EXPECT_EQ(animator.currentState(), "Idle");
    // Idle has no clip to overwrite the pose, so the mesh stays where the clip left it.
    expectNear(mesh.node().localPosition(), {0, 2, 0});
    frames(10, 0.1f);

    ASSERT_EQ(Listener::names(), (Names{"OnA", "OnB", "OnC"}));
    // Each in the frame whose time first reaches its moment (frame 3 + tenths).
    EXPECT_EQ(Listener::calls()[0].frame, 6u);
    // The clip starts with frame 4, so n tenths into it is frame 3 + n. 0.5 s takes five tenths,
    // hence frame 8; 0.25 s is first reached after three, hence frame 6, and 0.75 s after eight,
    // hence frame 11.
    EXPECT_EQ(Listener::calls()[1].frame, 8u);
    EXPECT_EQ(Listener::calls()[2].frame, 11u);

    // A second pass fires every event once more.
    animator.setTrigger("go");
    // Ten frames play the clip and two more show that nothing fires after it.
    frames(12, 0.1f);
    EXPECT_EQ(Listener::names(), (Names{"OnA", "OnB", "OnC", "OnA", "OnB", "OnC"}));
}

struct LongFrame {
    const char* what;
    float frameSeconds;
};

// Repeats one check for frames shorter than, equal to and longer than the clip, since the cutting
// into frames must not change which events fire.
class EveryPass : public Animators, public ::testing::WithParamInterface<LongFrame> {};

// Events at 0.1 and 0.3 of a 0.4 s loop, over 4 s cut into frames of one length.
TEST_P(EveryPass, FiresEachEventOnceInTheFrameThatReachesIt) {
    use(R"({"states": [{"name": "Spin", "clip": "spin"}],
            "clips": [{"name": "spin", "length": 0.4, "loop": true,
                       "events": [[0.3, "OnB"], [0.1, "OnA"]]}]})");
    // Frame number to the time at which it ended. Frame 0 is entered by hand, so that the first
    // frame also has a predecessor to compare with.
    std::map<std::uint64_t, double> frameEnds{{0, 0.0}};
    const double total = 4.0;
    while (engine.time().time < total - 1e-6) {
        // Shortens the last frame so that each case covers the same 4 s. The small tolerance in
        // the loop condition prevents one more tiny frame from rounding.
        const double left = total - engine.time().time;
        engine.frame(static_cast<float>(std::min<double>(GetParam().frameSeconds, left)));
        frameEnds[engine.time().frameCount] = engine.time().time;
    }
    const auto& calls = Listener::calls();
    // 4 s hold ten passes of 0.4 s with two events each.
    ASSERT_EQ(calls.size(), 20u) << GetParam().what;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Calls come in pairs, one pair per pass. For i = 5 the pass is 2 and the event is the
        // second one: 0.8 + 0.3 = 1.1 s.
        const double moment = 0.4 * static_cast<double>(i / 2) + (i % 2 == 0 ? 0.1 : 0.3);
        EXPECT_EQ(calls[i].method, i % 2 == 0 ? "OnA" : "OnB") << i;
        // The frame before must have ended too early and this one must reach the moment, up to
        // rounding. With frames of 0.9 s, the event at 1.1 s belongs to frame 2, which runs from
        // 0.9 to 1.8.
        EXPECT_LT(frameEnds[calls[i].frame - 1], moment) << i;
        EXPECT_GE(frameEnds[calls[i].frame] + 1e-6, moment) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, EveryPass,
                         ::testing::Values(LongFrame{"1/60 s", 1.0f / 60.0f},
                                           LongFrame{"0.05 s", 0.05f}, LongFrame{"0.1 s", 0.1f},
                                           LongFrame{"just under a pass", 0.37f},
                                           LongFrame{"one pass", 0.4f},
                                           LongFrame{"over two passes", 0.9f},
                                           LongFrame{"four passes and more", 1.7f}),
                         CaseNamer());

// Neither the rest of a frame nor the events in it may be lost when a clip ends partway through.
TEST_F(Animators, AFrameLongerThanAClipCarriesTheRestIntoTheNextState) {
    use(R"({"states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}],
            "transitions": [{"from": "A", "to": "B", "atEnd": true}],
            "clips": [{"name": "a", "length": 0.3, "events": [[0.2, "OnB"], [0.1, "OnA"]]},
                      {"name": "b", "length": 0.4, "loop": true,
                       "tracks": [{"path": "Mesh", "position": [[0, [0, 0, 0]], [0.4, [4, 0, 0]]]}],
                       "events": [[0, "OnC"], [0.1, "OnA"]]}]})");
    engine.frame(1.0f);
    // 0.3 s of A, then 0.7 s of B: two passes' worth of B's events up to 0.5.
    EXPECT_EQ(Listener::names(), (Names{"OnA", "OnB", "OnC", "OnA", "OnC", "OnA"}));
    EXPECT_EQ(animator.currentState(), "B");
    // The state's time counts on from its entry and does not wrap with the loop. The pose does
    // wrap: 0.7 s is 0.3 s into the second pass, three quarters of the way to x = 4.
    EXPECT_NEAR(animator.stateTime(), 0.7, 1e-5);
    expectNear(mesh.node().localPosition(), {3, 0, 0});
}

// The two cases differ only in whether the waiting trigger is reset before the state that needs it
// is reached.
struct KeptTrigger {
    const char* what;
    bool resetBeforeUse;
    const char* finalState;
};

class Triggers : public Animators, public ::testing::WithParamInterface<KeptTrigger> {};

TEST_P(Triggers, StaySetWhileNoTransitionUsesThemUntilTakenOrReset) {
    use(R"({"triggers": ["go"],
            "states": [{"name": "Intro", "clip": "intro"}, {"name": "Wait"}, {"name": "Done"}],
            "transitions": [{"from": "Intro", "to": "Wait", "atEnd": true},
                            {"from": "Wait", "to": "Done", "trigger": "go"}],
            "clips": [{"name": "intro", "length": 0.5}]})");
    engine.frame(0.1f);
    animator.setTrigger("go");
    // Brings the clip to 0.4 of its 0.5 s. Intro has no transition that uses "go", so the trigger
    // has to wait.
    frames(3, 0.1f);
    EXPECT_EQ(animator.currentState(), "Intro");
    EXPECT_TRUE(animator.isTriggerSet("go"));
    if (GetParam().resetBeforeUse) animator.resetTrigger("go");
    engine.frame(0.1f);  // Intro ends; Wait takes the trigger at once if it is still set
    EXPECT_EQ(animator.currentState(), GetParam().finalState) << GetParam().what;
    // Holds in both cases: taking a trigger clears it just as a reset does.
    EXPECT_FALSE(animator.isTriggerSet("go"));
    // No later frame may move the animator on, as the trigger works only once.
    frames(5, 0.1f);
    EXPECT_EQ(animator.currentState(), GetParam().finalState) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Kept, Triggers,
                         ::testing::Values(KeptTrigger{"taken later", false, "Done"},
                                           KeptTrigger{"reset first", true, "Wait"}),
                         CaseNamer());

// With both conditions on one transition, both must hold. In a looping clip, the end means the end
// of a pass.
TEST_F(Animators, ATriggerWithAnEndTransitionWaitsForTheEnd) {
    use(R"({"triggers": ["go"],
            "states": [{"name": "Loop", "clip": "loop"}, {"name": "Out"}],
            "transitions": [{"from": "Loop", "to": "Out", "trigger": "go", "atEnd": true}],
            "clips": [{"name": "loop", "length": 0.5, "loop": true}]})");
    engine.frame(0.1f);
    animator.setTrigger("go");
    // At 0.4 s the trigger is set but the pass is not over; the next frame reaches 0.5 s and meets
    // both conditions.
    frames(3, 0.1f);
    EXPECT_EQ(animator.currentState(), "Loop");
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "Out");
}

TEST_F(Animators, AnAnyStateTransitionLeavesWhateverPlays) {
    use(R"({"triggers": ["hit", "next"],
            "states": [{"name": "A"}, {"name": "B"}, {"name": "Hit"}],
            "transitions": [{"from": "A", "to": "B", "trigger": "next"},
                            {"from": "*", "to": "Hit", "trigger": "hit"}]})");
    animator.setTrigger("next");
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "B");
    // Nothing leads from B by name, so only the "*" transition can take this trigger.
    animator.setTrigger("hit");
    engine.frame(0.1f);
    EXPECT_EQ(animator.currentState(), "Hit");
}

TEST_F(Animators, AnEventSettingATriggerIsTakenInTheSameFrame) {
    use(R"({"triggers": ["go"],
            "states": [{"name": "Show", "clip": "show"}, {"name": "Next"}],
            "transitions": [{"from": "Show", "to": "Next", "trigger": "go"}],
            "clips": [{"name": "show", "length": 1, "events": [[0.5, "Retrigger"]]}]})");
    engine.frame(0.3f);
    EXPECT_EQ(animator.currentState(), "Show");
    // Runs from 0.3 to 0.6 s and so passes the event at 0.5. Transitions have to be looked at
    // after the events; if they were checked only before, Next would come a frame late.
    engine.frame(0.3f);
    EXPECT_EQ(Listener::names(), (Names{"Retrigger"}));
    EXPECT_EQ(animator.currentState(), "Next");
}

// Sparkle starts active, Hidden inactive; Tint has a colour, Fade an alpha, Text only a
// colour whose alpha the clip drives.
TEST_F(Animators, ClipsDriveNodePropertiesActiveFlagsColourAndAlpha) {
    SceneObject& sparkle = engine.createObject("Sparkle", &coin.node());
    // Sits below Mesh, so the clip reaches it by the path "Mesh/Hidden", counted from the coin.
    SceneObject& hidden = engine.createObject("Hidden", &mesh.node());
    // An inactive object must still be found as a target, or a clip could never switch it on.
    hidden.setActive(false);
    auto& tint = engine.createObject("Tint", &coin.node()).addComponent<ColourWidget>();
    auto& fade = engine.createObject("Fade", &coin.node()).addComponent<FadeWidget>();
    auto& text = engine.createObject("Text", &coin.node()).addComponent<ColourWidget>();
    text.colour = {0.2f, 0.4f, 0.6f, 1.0f};
    use(R"({"states": [{"name": "All", "clip": "all"}],
            "clips": [{"name": "all", "length": 1, "tracks": [
                {"path": "Mesh", "position": [[0, [0, 0, 0]], [1, [2, 4, 6]]],
                                 "rotation": [[0, [0, 0, 0]], [1, [0, 180, 0]]],
                                 "scale": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
                {"path": "Sparkle", "active": [[0, true], [0.4, false]]},
                {"path": "Mesh/Hidden", "active": [[0, false], [0.3, true]]},
                {"path": "Tint", "color": [[0, "#ffffff"], [1, [0, 0, 0, 0]]]},
                {"path": "Fade", "alpha": [[0, 1], [1, 0]]},
                {"path": "Text", "alpha": [[0, 1], [1, 0.5]]},
                {"scale": [[0, [2, 2, 2]]]}]}]})");
    // Half of the 1 s clip, so blended values below are halfway between their two keys.
    frames(5, 0.1f);
    expectNear(mesh.node().localPosition(), {1, 2, 3});
    EXPECT_NEAR(mesh.node().localEulerAngles().y, 90.0f, 1e-3f);
    expectNear(mesh.node().localScale(), {2, 2, 2});
    // The flags have stepped by now: Sparkle went off at 0.4 s and Hidden came on at 0.3 s.
    EXPECT_FALSE(sparkle.activeSelf());
    EXPECT_TRUE(hidden.activeInHierarchy());
    EXPECT_NEAR(tint.colour.r, 0.5f, 1e-5f);
    // "#ffffff" has no alpha of its own and counts as opaque, so the blend runs from 1 to 0.
    EXPECT_NEAR(tint.colour.a, 0.5f, 1e-5f);
    EXPECT_NEAR(fade.value, 0.5f, 1e-5f);
    EXPECT_NEAR(text.colour.a, 0.75f, 1e-5f);
    EXPECT_NEAR(text.colour.g, 0.4f, 1e-6f);  // the colour itself is left alone
    // The track without a path applies to the coin itself, and its single key holds for the whole
    // clip.
    expectNear(coin.node().localScale(), {2, 2, 2});
}

TEST_F(Animators, ADestroyedTargetMidClipIsSkippedSilently) {
    auto& tint = engine.createObject("Tint", &coin.node()).addComponent<ColourWidget>();
    use(R"({"states": [{"name": "Pop", "clip": "pop"}],
            "clips": [{"name": "pop", "length": 1, "tracks": [
                {"path": "Mesh", "position": [[0, [0, 0, 0]], [1, [0, 1, 0]]]},
                {"path": "Tint", "color": [[0, [1, 1, 1, 1]], [1, [0, 0, 0, 1]]]},
                {"path": "Label", "scale": [[0, [1, 1, 1]], [1, [3, 3, 3]]]}],
                "events": [[0.9, "OnA"]]}]})");
    LogCapture capture;
    frames(3, 0.1f);
    // Removes a whole object, while the call on tint further down removes just the component that
    // holds the colour and leaves its object in place. The clip must cope with both kinds of loss.
    engine.DestroyImmediate(mesh);
    frames(2, 0.1f);
    engine.Destroy(tint);
    // Goes past the end of the clip, so the label must reach its last key and the event at 0.9 s
    // must fire despite the lost targets.
    frames(10, 0.1f);
    // A target that was there and went is normal in a game. One that is missing from the start
    // gets a warning instead, as a later test shows.
    EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.texts());
    expectNear(label.node().localScale(), {3, 3, 3});
    EXPECT_EQ(Listener::names(), (Names{"OnA"}));
}

// Three events share the moment 0.2, so the destruction falls between two events of one frame.
TEST_F(Animators, AnEventThatDestroysTheAnimatorEndsItsFrame) {
    use(R"({"states": [{"name": "Pop", "clip": "pop"}],
            "clips": [{"name": "pop", "length": 1,
                       "tracks": [{"path": "Mesh", "scale": [[0, [1, 1, 1]], [1, [2, 2, 2]]]}],
                       "events": [[0.2, "OnA"], [0.2, "Vanish"], [0.2, "OnB"], [0.5, "OnC"]]}]})");
    LogCapture capture;
    engine.frame(0.3f);
    // OnB was due in the same frame, but nothing more may run for an animator that is gone.
    EXPECT_EQ(Listener::names(), (Names{"OnA", "Vanish"}));
    // The coin no longer exists, so from here on the test uses only the engine and the recorded
    // calls, not the fixture's references to it or its components.
    frames(5, 0.3f);
    EXPECT_EQ(Listener::names(), (Names{"OnA", "Vanish"}));
    EXPECT_EQ(engine.findObject("Coin"), nullptr);
    EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.texts());
}

TEST_F(Animators, AnEventWithoutAReceiverIsReportedOnce) {
    use(R"({"states": [{"name": "Spin", "clip": "spin"}],
            "clips": [{"name": "spin", "length": 0.2, "loop": true,
                       "events": [[0.1, "Nobody"], [0.15, "OnA"]]}]})");
    LogCapture capture;
    // 1 s is five passes of the 0.2 s clip. "Nobody" comes up in each of them but is reported
    // once, and OnA still fires all five times.
    frames(10, 0.1f);
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
    EXPECT_EQ(capture.countContaining("animation event 'Nobody' at 0.1 s of clip 'spin' has no "
                                      "receiver"),
              1u)
        << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(Listener::calls().size(), 5u);
}

TEST_F(Animators, AnEventMayCarryOneArgumentForAMethodThatTakesIt) {
    use(R"({"states": [{"name": "Once", "clip": "once"}],
            "clips": [{"name": "once", "length": 0.3,
                       "events": [[0.1, "Count", 3], [0.2, "Say", "hi"], [0.25, "Count", "x"]]}]})");
    LogCapture capture;
    frames(5, 0.1f);
    // Listener records the argument after the method name, so this shows that each value arrived.
    // The third event must not add a call.
    EXPECT_EQ(Listener::names(), (std::vector<std::string>{"Count 3", "Say hi"}));
    EXPECT_EQ(capture.countContaining("animation event 'Count' at 0.25 s"), 1u)
        << "a string does not go to a method that takes an int";
}

// The two faults differ: Nowhere names no object at all, while Label exists but has nothing that
// shows a colour.
TEST_F(Animators, AMissingTargetIsReportedOnceAndTheRestPlays) {
    use(R"({"states": [{"name": "Spin", "clip": "spin"}],
            "clips": [{"name": "spin", "length": 0.2, "loop": true, "tracks": [
                {"path": "Nowhere", "position": [[0, [0, 0, 0]], [0.2, [0, 1, 0]]]},
                {"path": "Label", "color": [[0, [1, 1, 1, 1]]]},
                {"path": "Mesh", "position": [[0, [0, 0, 0]], [0.2, [2, 0, 0]]]}]}]})");
    LogCapture capture;
    frames(3, 0.05f);
    // One warning for each faulty track, not one for each frame.
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 2u)
        << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.countContaining("animates 'Nowhere', but there is no such object"), 1u);
    EXPECT_EQ(capture.countContaining("animates the colour of 'Coin/Label'"), 1u)
        << ::testing::PrintToString(capture.texts());
    // 0.15 of 0.2 s is three quarters of the way to x = 2.
    expectNear(mesh.node().localPosition(), {1.5f, 0, 0});
}

TEST_F(Animators, WiringFaultsLogOneLineEach) {
    LogCapture capture;
    frames(3, 0.1f);  // no controller yet
    EXPECT_EQ(capture.countContaining("Animator on 'Coin': field 'controller' is not set"), 1u)
        << ::testing::PrintToString(capture.texts());
    animator.setTrigger("go");
    EXPECT_EQ(capture.countContaining("SetTrigger('go'): the animator has no controller"), 1u);

    use(kShow);
    // Drops the lines from the part without a controller, so that the next check can compare the
    // complete log.
    capture.clear();
    animator.setTrigger("trigPickUp");
    animator.play("Hidden");
    // Unknown names are reported and otherwise ignored; neither call changes the state.
    EXPECT_EQ(capture.texts(),
              (Names{"Animator on 'Coin': SetTrigger: its controller has no trigger 'trigPickUp'",
                     "Animator on 'Coin': Play: its controller has no state 'Hidden'"}));
    frames(2, 0.1f);
    // Also shows that the "go" set while there was no controller was not kept, since Idle would
    // have taken it here.
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(Animators, PlayJumpsToAStateAtTheStartOfItsClip) {
    use(kShow);
    engine.frame(0.1f);
    animator.play("Show");
    // The jump takes effect within the call, without a frame in between and without any
    // transition.
    EXPECT_EQ(animator.currentState(), "Show");
    engine.frame(0.3f);
    EXPECT_NEAR(animator.stateTime(), 0.3, 1e-6);
    // 0.3 s into the clip only the event at 0.25 s has been passed.
    EXPECT_EQ(Listener::names(), (Names{"OnA"}));
}

TEST_F(Animators, DisablingForgetsTheStateButKeepsTriggers) {
    use(kShow);
    // Set before the first frame and kept when the animator starts, so Idle takes it at once.
    animator.setTrigger("go");
    frames(2, 0.1f);
    EXPECT_EQ(animator.currentState(), "Show");
    coin.setActive(false);
    // The state is forgotten as soon as the object goes inactive, not at the next frame.
    EXPECT_EQ(animator.currentState(), "");
    // A trigger may also be set while the animator is disabled, and it waits there.
    animator.setTrigger("go");
    frames(2, 0.1f);
    coin.setActive(true);
    engine.frame(0.1f);  // starts again in Idle, which takes the waiting trigger at once
    EXPECT_EQ(animator.currentState(), "Show");
    // Show starts from the beginning; the 0.2 s played before the object was disabled do not
    // count.
    EXPECT_NEAR(animator.stateTime(), 0.1, 1e-6);
}

TEST_F(Animators, ANewControllerStartsAfreshWithNoTriggerSet) {
    use(kShow);
    animator.setTrigger("go");
    engine.frame(0.1f);
    animator.setTrigger("go");  // waits in Show
    use(kShow);
    // True straight after the controller is replaced, before any frame has run.
    EXPECT_FALSE(animator.isTriggerSet("go"));
    engine.frame(0.1f);
    // Had the old trigger survived, Idle would have gone to Show in this frame.
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(Animators, CopiesShareTheControllerAndPlayOnTheirOwn) {
    use(kShow);
    engine.frame(0.1f);
    // Copies the children as well, so the copy has a Mesh of its own to animate.
    SceneObject& copy = engine.instantiate(coin);
    Animator* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The controller is shared, while state, time and triggers belong to each animator: setting
    // "go" on the copy leaves the original in Idle.
    EXPECT_EQ(copied->controller, animator.controller);
    copied->setTrigger("go");
    frames(3, 0.1f);
    EXPECT_EQ(copied->currentState(), "Show");
    EXPECT_EQ(animator.currentState(), "Idle");
    // Three frames in Show give 0.3 s, hence a height of 0.6 on the copy's own mesh; the
    // original's stays at 0.
    expectNear(copy.node().find("Mesh")->localPosition(), {0, 0.6f, 0});
    expectNear(mesh.node().localPosition(), {0, 0, 0});
}

TEST_F(Animators, PausedTimeHoldsTheClip) {
    use(kShow);
    animator.setTrigger("go");
    frames(3, 0.1f);
    // Frames still run but take no game time, so the clip stands still at 0.3 s.
    engine.time().timeScale = 0.0f;
    frames(10, 0.1f);
    EXPECT_NEAR(animator.stateTime(), 0.3, 1e-6);
    // Passed at 0.25 s before the pause; the frames without time must not fire it again.
    EXPECT_EQ(Listener::names(), (Names{"OnA"}));
}

}  // namespace
}  // namespace kiln::testing
