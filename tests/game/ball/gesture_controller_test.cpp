/*
 * Feeds scripted mouse and touch input to a gesture controller and checks which swipe steps it
 * raises, with their size and frame. The input pump hands the script to the engine frame by frame,
 * the controller raises the static onSwipe event, and the fixture's listener stores the step with
 * the current frame number. A step comes once the pointer has moved at least the threshold on one
 * axis since the press or the previous step, and its sign is opposite to the movement.
 */
#include "game/ball/gesture_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game_test_env.h"
#include "kiln/input/scripted_input.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared exactly, which works because the tests' pixel distances are whole numbers that a float
// holds without rounding.
struct Step {
    float x;
    float y;
    std::uint64_t frame;
    friend bool operator==(const Step&, const Step&) = default;
};

std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << "(" << step.x << ", " << step.y << " @" << step.frame << ")";
}

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // onSwipe outlives the fixture, so TearDown has to remove this listener; otherwise a later
        // swipe would call into a destroyed object.
        Orbel::GestureController::onSwipe.add(this, &GestureTest::record);
        engine->setInputPump([this](kiln::Input&, std::uint64_t frame) { script.feed(frame); });
        gesture = &engine->createObject("Gestures").addComponent<Orbel::GestureController>();
        gesture->threshold = 10.0f;
    }

    void TearDown() override {
        Orbel::GestureController::onSwipe.remove(this, &GestureTest::record);
    }

    void record(float x, float y) { steps.push_back({x, y, engine->time().frameCount}); }

    void press(std::uint64_t frame, glm::vec2 at) {
        script.at(frame, [at](kiln::Input& in) { in.pushMouseButton(0, true, at); });
    }
    void moveTo(std::uint64_t frame, glm::vec2 at) {
        script.at(frame, [at](kiln::Input& in) { in.pushMouseMove(at); });
    }
    void release(std::uint64_t frame, glm::vec2 at) {
        script.at(frame, [at](kiln::Input& in) { in.pushMouseButton(0, false, at); });
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
    // Bound to the engine's input, so it must be declared after engine, which in turn needs env:
    // members are initialised in this order.
    kiln::ScriptedInput script{engine->input()};
    Orbel::GestureController* gesture = nullptr;
    std::vector<Step> steps;
};

TEST_F(GestureTest, ATapWithoutMovementRaisesNothing) {
    script.tap(2, {300, 400});
    engine->runFrames(6);
    EXPECT_THAT(steps, IsEmpty());
}

// One drag within one frame, from (500, 500) by `move`; threshold 10.
struct OneMove {
    const char* what;
    glm::vec2 move;
    std::vector<Step> expected;  // frame 3 is the frame of the move
    friend void PrintTo(const OneMove& c, std::ostream* out) { *out << c.what; }
};

class GestureMoves : public GestureTest, public ::testing::WithParamInterface<OneMove> {};

// The button stays down until frame 8 with the pointer at rest, so a step that was repeated would
// add entries after frame 3. A move of (35, 0) gives one step of -35, not three of -10; (8, 8)
// gives none, although it is about 11.3 long, as neither axis reaches 10.
TEST_P(GestureMoves, AStepNeedsTheThresholdOnOneAxis) {
    const glm::vec2 from{500, 500};
    press(2, from);
    moveTo(3, from + GetParam().move);
    release(8, from + GetParam().move);
    engine->runFrames(10);
    EXPECT_EQ(steps, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GestureMoves,
    ::testing::Values(
        OneMove{"exactly the threshold to the right", {10, 0}, {{-10, 0, 3}}},
        OneMove{"exactly the threshold upwards", {0, 10}, {{0, -10, 3}}},
        OneMove{"the threshold to the left and down", {-10, -10}, {{10, 10, 3}}},
        OneMove{"one pixel short, held for frames", {9, 0}, {}},
        OneMove{"one pixel short on y", {0, -9}, {}},
        OneMove{"3.5 thresholds in one frame make one step", {35, 0}, {{-35, 0, 3}}},
        OneMove{"a diagonal longer than the threshold but short on both axes", {8, 8}, {}},
        OneMove{"one axis over, the other under", {3, 12}, {{-3, -12, 3}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GestureTest, ASlowDragAddsUpUntilItCrossesTheThreshold) {
    press(2, {100, 100});
    // Frame 5 stands at 9 px, and frame 9 again at 9 px past the new origin, both one short of the
    // threshold.
    for (int i = 1; i <= 8; ++i) moveTo(2 + i, {100.0f + 3.0f * i, 100});
    release(11, {124, 100});
    engine->runFrames(12);
    // 3 px a frame: 12 px by frame 6 makes a step there; the next starts at 112 and reaches 124
    // at frame 10.
    EXPECT_THAT(steps, ElementsAre(Step{-12, 0, 6}, Step{-12, 0, 10}));
}

TEST_F(GestureTest, ALongDragIsOneStepPerFrameMeasuredFromThePreviousStep) {
    script.drag(2, {100, 100}, {100, 160}, 3);  // 20 px upwards a frame at frames 3, 4, 5
    engine->runFrames(8);
    EXPECT_THAT(steps, ElementsAre(Step{0, -20, 3}, Step{0, -20, 4}, Step{0, -20, 5}));
}

TEST_F(GestureTest, AReleaseDropsTheLeftoverAndTheNextPressStartsAfresh) {
    press(2, {100, 100});
    // These 8 px must be forgotten: carried over, they would make 13 with the 5 px of frame 7 and
    // raise a step one frame early. An origin left at (100, 100) would show as a step on the press
    // at frame 6.
    moveTo(3, {108, 100});
    release(4, {108, 100});
    moveTo(5, {200, 200});  // moving without the button makes no step
    press(6, {200, 200});
    moveTo(7, {205, 200});
    moveTo(8, {210, 200});
    release(9, {210, 200});
    engine->runFrames(10);
    EXPECT_THAT(steps, ElementsAre(Step{-10, 0, 8}));
}

TEST_F(GestureTest, WithNoThresholdAHeldButtonStepsEveryFrame) {
    // Zero movement meets a threshold of zero, so steps of (0, 0) come from the press frame on and
    // end with the release at frame 5.
    gesture->threshold = 0.0f;
    press(2, {50, 50});
    release(5, {50, 50});
    engine->runFrames(6);
    EXPECT_THAT(steps, ElementsAre(Step{0, 0, 2}, Step{0, 0, 3}, Step{0, 0, 4}));
}

TEST_F(GestureTest, TheFirstTouchDrivesTheStepsToo) {
    // A finger moving 30 px to the left gives +30, the same reversed sign as for the mouse.
    script.touchDrag(2, 7, {400, 400}, {370, 400}, 1);
    engine->runFrames(5);
    EXPECT_THAT(steps, ElementsAre(Step{30, 0, 3}));
}

TEST_F(GestureTest, TheThresholdIsADesignerField) {
    // The loaded component is a second one, apart from the fixture's gesture with its threshold of
    // 10.
    env.assets().write("scenes/input.json", R"({"objects": [
        {"name": "Input", "components": [
            {"type": "Orbel.GestureController", "fields": {"threshold": 25}}]}]})");
    ASSERT_TRUE(engine->loadScene("input"));
    auto* loaded = engine->findObject("Input")->getComponent<Orbel::GestureController>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->threshold, 25.0f);
}

}  // namespace
