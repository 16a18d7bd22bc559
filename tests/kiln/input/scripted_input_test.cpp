/*
 * Checks a script of input steps tied to frame numbers. Calls such as tap(), drag() and key() add
 * steps; feed(frame) pushes those that are due into the Input, and beginFrame() then makes them
 * readable. The tests follow that order in each frame and compare what the game would see.
 * finished() is asked separately and goes by the frame number it is given.
 */
#include "kiln/input/scripted_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiln {
namespace {

using ::testing::ElementsAre;

// What the game saw of the primary pointer in one frame.
struct PointerFrame {
    bool down, held, up;
    glm::vec2 position;
    // Positions are compared exactly, so the coordinates in these tests are chosen to divide into
    // whole steps.
    bool operator==(const PointerFrame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PointerFrame& f) {
    return out << "{" << f.down << f.held << f.up << " (" << f.position.x << ", " << f.position.y
               << ")}";
}

// Steps frames first..last the way the engine does: feed, then beginFrame, then read.
class ScriptedInputTest : public ::testing::Test {
protected:
    // Both ends are included: run(0, 3) gives four entries, the first one for frame 0.
    std::vector<PointerFrame> run(std::uint64_t first, std::uint64_t last) {
        std::vector<PointerFrame> frames;
        for (std::uint64_t frame = first; frame <= last; ++frame) {
            script.feed(frame);
            input.beginFrame();
            frames.push_back({input.getMouseButtonDown(0), input.getMouseButton(0),
                              input.getMouseButtonUp(0), input.mousePosition()});
        }
        return frames;
    }

    // Has to stay above script: members are constructed in the order they are declared, and script
    // is built from input.
    Input input;
    ScriptedInput script{input};
};

TEST_F(ScriptedInputTest, TapPressesThenReleasesTheNextFrame) {
    script.tap(1, {40, 50});
    // Starting one frame before the tap shows that nothing is pushed early.
    EXPECT_THAT(run(0, 3), ElementsAre(PointerFrame{false, false, false, {0, 0}},
                                       PointerFrame{true, true, false, {40, 50}},
                                       PointerFrame{false, false, true, {40, 50}},
                                       PointerFrame{false, false, false, {40, 50}}));
    EXPECT_TRUE(script.finished(3));
}

TEST_F(ScriptedInputTest, DragMovesEvenlyWhileHeldAndReleasesAtTheEnd) {
    // The press comes in frame 2, then three moves of (10, 20) in frames 3 to 5, and the release
    // in frame 6, one frame after the last move. That is why the script is not finished at 5.
    script.drag(2, {0, 0}, {30, 60}, 3);
    EXPECT_FALSE(script.finished(5));
    EXPECT_TRUE(script.finished(6));
    EXPECT_THAT(run(2, 7), ElementsAre(PointerFrame{true, true, false, {0, 0}},
                                       PointerFrame{false, true, false, {10, 20}},
                                       PointerFrame{false, true, false, {20, 40}},
                                       PointerFrame{false, true, false, {30, 60}},
                                       PointerFrame{false, false, true, {30, 60}},
                                       PointerFrame{false, false, false, {30, 60}}));
}

// A tap while an earlier drag still holds the button: the drag ends there and the tap is a
// press and a release of its own, at its own place.
TEST_F(ScriptedInputTest, ATapDuringAHeldDragLiftsTheDragAndStillPresses) {
    // The drag moves 10 units a frame, so its own place in frame 3 would be (0, 20). The tap's
    // steps were added later and run after the drag's, so its position wins in frames 3 and 4. In
    // frame 5 only the drag still pushes: the pointer jumps to (0, 40), but the button stays up.
    script.drag(1, {0, 0}, {0, 90}, 9);
    script.tap(3, {40, 50});
    EXPECT_THAT(run(1, 5), ElementsAre(PointerFrame{true, true, false, {0, 0}},
                                       PointerFrame{false, true, false, {0, 10}},
                                       PointerFrame{true, true, true, {40, 50}},
                                       PointerFrame{false, false, true, {40, 50}},
                                       PointerFrame{false, false, false, {0, 40}}));
}

TEST_F(ScriptedInputTest, DragOfZeroFramesStillMovesOnce) {
    // Zero frames are treated as one: press in frame 0, the whole move in frame 1, release in
    // frame 2.
    script.drag(0, {0, 0}, {8, 0}, 0);
    EXPECT_THAT(run(0, 2), ElementsAre(PointerFrame{true, true, false, {0, 0}},
                                       PointerFrame{false, true, false, {8, 0}},
                                       PointerFrame{false, false, true, {8, 0}}));
}

TEST_F(ScriptedInputTest, TouchDragReportsPhasesDeltasAndThePrimaryPointer) {
    // Finger 6 lands in frame 1, moves 30 units in each of frames 2 to 4 and lifts in frame 5.
    script.touchDrag(1, 6, {100, 0}, {100, 90}, 3);
    std::vector<TouchPhase> phases;
    std::vector<glm::vec2> deltas;
    for (std::uint64_t frame = 1; frame <= 6; ++frame) {
        script.feed(frame);
        input.beginFrame();
        // Frame 6 comes after the touch has gone and adds nothing to the lists.
        if (input.touchCount() == 0) continue;
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.getTouch(0).fingerId, 6);
        phases.push_back(input.getTouch(0).phase);
        deltas.push_back(input.getTouch(0).deltaPosition);
        if (frame == 3) {
            // Frame 3 holds the second of three moves: 90 x 2 / 3 = 60.
            EXPECT_EQ(input.getTouch(0).position, glm::vec2(100, 60));
            EXPECT_EQ(input.mousePosition(), glm::vec2(100, 60));
            EXPECT_TRUE(input.getMouseButton(0));
        }
        if (frame == 5) {
            EXPECT_TRUE(input.getMouseButtonUp(0));
        }
    }
    EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                    TouchPhase::Moved, TouchPhase::Ended));
    // The finger lifts where the last move left it, so the final delta is zero.
    EXPECT_THAT(deltas, ElementsAre(glm::vec2(0, 0), glm::vec2(0, 30), glm::vec2(0, 30),
                                    glm::vec2(0, 30), glm::vec2(0, 0)));
}

TEST_F(ScriptedInputTest, KeyIsHeldForItsFrames) {
    // Held for two frames means down in frames 1 and 2, with the release seen in frame 3.
    script.key(1, Key::Space, 2);
    std::vector<std::string> seen;
    for (std::uint64_t frame = 0; frame <= 4; ++frame) {
        script.feed(frame);
        input.beginFrame();
        seen.push_back(std::string(input.getKeyDown(Key::Space) ? "D" : "") +
                       (input.getKey(Key::Space) ? "H" : "") +
                       (input.getKeyUp(Key::Space) ? "U" : ""));
    }
    EXPECT_THAT(seen, ElementsAre("", "DH", "H", "U", ""));
}

TEST_F(ScriptedInputTest, StepsOfOneFrameRunInTheOrderAdded) {
    std::vector<int> order;
    // The step for frame 3 is added before the one for frame 2, so feed() has to go by frame first
    // and by order of adding only within a frame.
    script.at(3, [&](Input&) { order.push_back(1); });
    script.at(2, [&](Input&) { order.push_back(0); });
    script.at(3, [&](Input&) { order.push_back(2); });
    script.at(3, [&](Input& in) {
        order.push_back(3);
        in.pushKey(Key::A, true);
    });
    script.feed(2);
    EXPECT_THAT(order, ElementsAre(0));
    script.feed(3);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3));
    // The key was pushed from inside a step and still needs beginFrame() to become visible, like
    // any other event.
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown(Key::A));
    script.feed(3);  // fed steps are gone
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(ScriptedInputTest, FeedCatchesUpOnFramesThatWereSkipped) {
    std::vector<int> order;
    script.at(1, [&](Input&) { order.push_back(1); });
    script.at(2, [&](Input&) { order.push_back(2); });
    script.at(9, [&](Input&) { order.push_back(9); });
    // Runs every step due up to frame 5, oldest first, and leaves the one for frame 9 waiting.
    script.feed(5);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_FALSE(script.finished(5));
    // True although the step for frame 9 has not been fed: the answer depends on the frame asked
    // about, not on what has run.
    EXPECT_TRUE(script.finished(9));
}

TEST_F(ScriptedInputTest, AStepMayScheduleMoreSteps) {
    std::vector<int> order;
    // Adds steps while feed() is running this one, so feed() must cope with its list growing. The
    // new step for frame 1 is already due and runs in the same call; the one for frame 4 waits.
    script.at(1, [&](Input&) {
        order.push_back(1);
        script.at(1, [&](Input&) { order.push_back(2); });
        script.at(4, [&](Input&) { order.push_back(4); });
    });
    script.feed(1);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_FALSE(script.finished(3));
    script.feed(4);
    EXPECT_THAT(order, ElementsAre(1, 2, 4));
}

TEST_F(ScriptedInputTest, AnEmptyScriptIsFinished) {
    // With no steps at all there is nothing to wait for, and feeding such a script pushes nothing.
    EXPECT_TRUE(script.finished(0));
    script.feed(0);
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButton(0));
}

}  // namespace
}  // namespace kiln
