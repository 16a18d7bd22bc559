/*
 * Checks when a component's tasks and its calls by name run, measured in frames. `Stepper` notes
 * the frame number at each step of its coroutines, and the `Tasks` tests start, stop and pause
 * them while advancing the engine by hand. The `TimedCalls` tests schedule a `Probe` method with a
 * delay and look for it in the shared journal. The expected numbers rest on frames of 1/60 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "probe.h"

namespace kiln::testing {
namespace {

using ::testing::ElementsAre;

// Records the frame number at which each step of its tasks runs.
class Stepper : public Component {
public:
    std::vector<std::string> steps;

    // Suspends twice, once on game time and once on the next frame, so the three notes show when
    // each kind of wait ends.
    Task Waits(float seconds) {
        note("begin");
        co_await Wait{seconds};
        note("after wait");
        co_await NextFrame{};
        note("after frame");
    }
    // Never returns, so it runs until something stops it. Suspending once per turn gives one tick
    // a frame.
    Task Forever() {
        for (;;) {
            note("tick");
            co_await NextFrame{};
        }
    }
    // Waits a frame before using the empty reference, so the error arises when the engine resumes
    // the task and not inside `startTask`.
    Task Broken(Ref<SceneObject> empty) {
        co_await NextFrame{};
        empty->setActive(false);
        note("unreachable");
    }

    void note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(engine().time().frameCount));
    }
};

class Tasks : public ::testing::Test {
protected:
    void SetUp() override { Probe::registerType(); }
    Engine engine;
    // The initializer uses `engine`, so it must stay declared after it.
    Stepper& stepper = engine.createObject("stepper").addComponent<Stepper>();
};

TEST_F(Tasks, TheFirstStepRunsInsideStartAndWaitsEndInLaterFrames) {
    engine.frame();  // frame 1
    stepper.startTask("waits", stepper.Waits(0.1f));
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1"));
    engine.runFrames(8);
    // 0.1 s of 1/60 s frames is six frames after frame 1.
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1", "after wait@7", "after frame@8"));
    EXPECT_FALSE(stepper.isTaskRunning("waits"));
}

TEST_F(Tasks, AZeroWaitStillResumesOnTheNextFrame) {
    engine.frame();
    // The wait has no time to run out, yet it still costs a frame: the task starts in frame 1 and
    // resumes in frame 2, not within `startTask`.
    stepper.startTask(stepper.Waits(0.0f));
    engine.runFrames(2);
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1", "after wait@2", "after frame@3"));
}

TEST_F(Tasks, StoppingByNameEndsOnlyThatTaskAndItCanBeRestarted) {
    engine.frame();
    stepper.startTask("a", stepper.Forever());
    stepper.startTask("b", stepper.Waits(1.0f));
    engine.frame();
    stepper.stopTask("a");
    EXPECT_FALSE(stepper.isTaskRunning("a"));
    EXPECT_TRUE(stepper.isTaskRunning("b"));
    engine.frame();
    stepper.startTask("a", stepper.Forever());
    engine.frame();
    // "tick@3" comes from the restart itself, which runs the first step at once while the frame
    // count is still 3. The stopped task added nothing in frame 3. Task "b" waits a full second,
    // sixty frames, so it has noted just its beginning.
    EXPECT_THAT(stepper.steps, ElementsAre("tick@1", "begin@1", "tick@2", "tick@3", "tick@4"));
}

TEST_F(Tasks, DeactivatingTheObjectStopsItsTasksButDisablingDoesNot) {
    engine.frame();
    stepper.startTask("tick", stepper.Forever());
    stepper.setEnabled(false);
    engine.frame();
    EXPECT_TRUE(stepper.isTaskRunning("tick"));
    stepper.gameObject().setActive(false);
    EXPECT_FALSE(stepper.isTaskRunning("tick"));
    // Reactivating does not bring a stopped task back: two more frames run and no tick is added.
    stepper.gameObject().setActive(true);
    engine.runFrames(2);
    EXPECT_THAT(stepper.steps, ElementsAre("tick@1", "tick@2"));
}

TEST_F(Tasks, AnErrorInsideATaskEndsItWithOneLine) {
    stepper.startTask("broken", stepper.Broken({}));
    LogCapture capture;
    // Three frames, one log line: the error ends the task in the first of them and it is not
    // resumed later.
    engine.runFrames(3);
    EXPECT_TRUE(stepper.steps.empty());
    EXPECT_FALSE(stepper.isTaskRunning("broken"));
    EXPECT_EQ(capture.countContaining("Stepper on 'stepper': broken:"), 1u);
}

TEST_F(Tasks, ATaskCannotStartOnAnInactiveObject) {
    stepper.gameObject().setActive(false);
    LogCapture capture;
    // Even the first step, which normally runs inside `startTask`, is held back, so no tick is
    // noted.
    stepper.startTask("tick", stepper.Forever());
    EXPECT_TRUE(stepper.steps.empty());
    EXPECT_EQ(capture.countContaining("cannot start while the object is inactive"), 1u);
}

class TimedCalls : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::registerType();
        Probe::journal().clear();
        probe.tag = "p";
        // Frame 1 gets the probe's startup callbacks over with, so that the exact journal of a
        // later frame holds just its regular updates and the timed call.
        engine.frame();
        Probe::journal().clear();
    }
    // Clears the journal before each frame, so afterwards it holds the last frame alone. The count
    // is taken frame by frame for that reason.
    int pingsAfter(int frames) {
        int pings = 0;
        for (int i = 0; i < frames; ++i) {
            Probe::journal().clear();
            engine.frame();
            pings += static_cast<int>(std::count(Probe::journal().begin(), Probe::journal().end(),
                                                 std::string("p.Ping")));
        }
        return pings;
    }
    Engine engine;
    Probe& probe = engine.createObject("probe").addComponent<Probe>();
};

TEST_F(TimedCalls, ACallComesWhenItsTimeHasComeAfterTheUpdates) {
    probe.invoke("Ping", 0.05f);  // three frames of 1/60 s
    EXPECT_TRUE(probe.isInvoking("Ping"));
    EXPECT_EQ(pingsAfter(2), 0);
    Probe::journal().clear();
    engine.frame();
    // The call falls between Update and LateUpdate of the frame in which its time comes, so
    // LateUpdate already sees its effects.
    EXPECT_THAT(Probe::journal(),
                ElementsAre("p.FixedUpdate", "p.Update", "p.Ping", "p.LateUpdate"));
    EXPECT_FALSE(probe.isInvoking("Ping"));
}

TEST_F(TimedCalls, ACallSurvivesDisablingButNotDestruction) {
    // 0.02 s is longer than one frame of 0.0167 s and shorter than two, so the call is due in the
    // second frame.
    probe.invoke("Ping", 0.02f);
    probe.setEnabled(false);
    EXPECT_EQ(pingsAfter(2), 1);

    probe.invoke("Ping", 0.02f);
    engine.Destroy(probe);
    EXPECT_EQ(pingsAfter(3), 0);
}

TEST_F(TimedCalls, CancelledCallsNeverCome) {
    probe.invoke("Ping", 0.02f);
    probe.invoke("Ping", 0.04f);
    // One cancel drops both pending calls of that name. They would have come in the second and
    // third frames, so four frames are enough to show that neither does.
    probe.cancelInvoke("Ping");
    EXPECT_EQ(pingsAfter(4), 0);
}

TEST_F(TimedCalls, AnUnknownMethodNameIsAnErrorLine) {
    LogCapture capture;
    probe.invoke("Pong", 0.0f);
    EXPECT_EQ(capture.count("Probe on 'probe': no method 'Pong' can be called by name"), 1u);
    EXPECT_FALSE(probe.isInvoking("Pong"));
}

// A held pause stops game time, so waits do not run out, while frames (and next-frame steps) go on;
// each hold is let go on its own, and the game's time scale is left as it was.
TEST_F(Tasks, WaitsHoldWhileAnyPauseHoldIsSet) {
    engine.time().timeScale = 0.5f;
    engine.frame();  // frame 1
    stepper.startTask("waits", stepper.Waits(0.05f));
    engine.setPauseHold(PauseHold::Game, true);
    engine.setPauseHold(PauseHold::Background, true);
    engine.runFrames(20);
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1"));
    // Just frame 1 moved game time, by 1/60 s at half speed; the twenty held frames added nothing.
    EXPECT_NEAR(engine.time().time, 0.5 / 60.0, 1e-9);
    // Game time never comes while held: a timed run returns after one frame.
    engine.runFor(1.0f);
    // Frame 1, twenty held frames and the single one of the timed run make 22.
    EXPECT_EQ(engine.time().frameCount, 22u);

    engine.setPauseHold(PauseHold::Game, false);
    // The other hold is still set, so the engine stays paused and the five frames up to frame 27
    // do not shorten the wait.
    EXPECT_TRUE(engine.paused());
    EXPECT_FALSE(engine.pauseHeld(PauseHold::Game));
    engine.runFrames(5);
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1"));
    engine.setPauseHold(PauseHold::Background, false);
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    engine.runFrames(7);  // 0.05 s at half speed is six frames, then the next one
    // Each frame now adds 0.5/60 s, so 0.05 s takes six frames, 28 to 33, and the next-frame step
    // follows in 34.
    EXPECT_THAT(stepper.steps, ElementsAre("begin@1", "after wait@33", "after frame@34"));
}

}  // namespace
}  // namespace kiln::testing
