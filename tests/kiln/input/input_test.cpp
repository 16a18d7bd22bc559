/*
 * Pushes raw mouse, key and touch events into an Input and checks what its getters report after
 * each beginFrame. Pushes wait in a queue; beginFrame applies them in order and works out the down
 * and up edges, which last for that one frame, while held state and the pointer position persist.
 * Touches have their own list and phases, and the first finger also drives the mouse position and
 * button 0. The screen size bypasses the queue. The tests compare buttons and keys as a triple of
 * down, held and up.
 */
#include "kiln/input/input.h"

#include <gtest/gtest.h>

#include "kiln/base/errors.h"

namespace kiln {
namespace {

// The three answers of one button or key in one frame, kept together so that a single comparison
// covers them all.
struct ButtonFrame {
    bool down, held, up;
};

// Takes the index unchecked, so tests can also ask for buttons out of range.
ButtonFrame mouse(const Input& input, int button = 0) {
    return {input.getMouseButtonDown(button), input.getMouseButton(button),
            input.getMouseButtonUp(button)};
}

ButtonFrame key(const Input& input, Key k) {
    return {input.getKeyDown(k), input.getKey(k), input.getKeyUp(k)};
}

// EXPECT_EQ needs this to compare two frames; an aggregate has no equality of its own.
bool operator==(const ButtonFrame& a, const ButtonFrame& b) {
    return a.down == b.down && a.held == b.held && a.up == b.up;
}

// Lets a failed EXPECT_EQ print the three flags by name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ButtonFrame& f) {
    return out << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

// The usual results of a frame, as down, held, up. Down and up are edges and tell what happened
// during the frame; held is the state at its end. A tap therefore has both edges but is not held.
constexpr ButtonFrame kIdle{false, false, false};
constexpr ButtonFrame kPressed{true, true, false};
constexpr ButtonFrame kHeld{false, true, false};
constexpr ButtonFrame kReleased{false, false, true};
constexpr ButtonFrame kTapped{true, false, true};

TEST(InputMouse, EventsShowOnlyAfterBeginFrame) {
    Input input;
    input.pushMouseButton(0, true, {5, 6});
    // The push alone changes nothing, not even the pointer position that came with it.
    EXPECT_EQ(mouse(input), kIdle);
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));
    input.beginFrame();
    EXPECT_EQ(mouse(input), kPressed);
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 6));
}

TEST(InputMouse, PressHoldRelease) {
    Input input;
    input.pushMouseButton(1, true, {1, 1});
    input.beginFrame();
    EXPECT_EQ(mouse(input, 1), kPressed);
    EXPECT_EQ(mouse(input, 0), kIdle);
    // A beginFrame with nothing queued still clears the edges, which turns pressed into held.
    input.beginFrame();
    EXPECT_EQ(mouse(input, 1), kHeld);
    input.pushMouseButton(1, false, {2, 2});
    input.beginFrame();
    EXPECT_EQ(mouse(input, 1), kReleased);
    input.beginFrame();
    EXPECT_EQ(mouse(input, 1), kIdle);
}

TEST(InputMouse, PressAndReleaseInOneFrameGiveBothEdges) {
    Input input;
    input.pushMouseButton(0, true, {1, 1});
    input.pushMouseButton(0, false, {1, 1});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kTapped);
    input.beginFrame();
    EXPECT_EQ(mouse(input), kIdle);
}

TEST(InputMouse, ReleaseAndPressAgainInOneFrameGiveBothEdgesAndStayHeld) {
    Input input;
    input.pushMouseButton(0, true, {1, 1});
    input.beginFrame();
    input.pushMouseButton(0, false, {1, 1});
    input.pushMouseButton(0, true, {1, 1});
    input.beginFrame();
    // Both edges as in a tap, but the press came last, so the button ends the frame held.
    EXPECT_EQ(mouse(input), (ButtonFrame{true, true, true}));
}

TEST(InputMouse, RepeatedPressOrStrayReleaseIsNoEdge) {
    Input input;
    // Button 2 is not down, so this release has nothing to end and must not raise the up edge.
    input.pushMouseButton(2, false, {0, 0});
    input.beginFrame();
    EXPECT_EQ(mouse(input, 2), kIdle);
    input.pushMouseButton(2, true, {0, 0});
    input.beginFrame();
    // A second press without a release between them is taken as the same hold: no new down edge.
    input.pushMouseButton(2, true, {0, 0});
    input.beginFrame();
    EXPECT_EQ(mouse(input, 2), kHeld);
}

TEST(InputMouse, ButtonsOutOfRangeReadFalseAndPushesAreIgnored) {
    Input input;
    input.pushMouseButton(-1, true, {3, 4});
    // The count is one past the last valid button, so -1 and this value probe both ends of the
    // range.
    input.pushMouseButton(Input::kMouseButtonCount, true, {3, 4});
    input.beginFrame();
    EXPECT_EQ(mouse(input, -1), kIdle);
    EXPECT_EQ(mouse(input, Input::kMouseButtonCount), kIdle);
    EXPECT_EQ(mouse(input, 0), kIdle);
    EXPECT_EQ(input.mousePosition(), glm::vec2(3, 4));  // the pointer still moved
}

TEST(InputMouse, PositionPersistsAndWheelSumsPerFrame) {
    Input input;
    input.pushMouseMove({10, 20});
    input.pushMouseMove({11, 21});
    input.pushWheel({0, 1});
    input.pushWheel({0.5f, 2});
    input.beginFrame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(11, 21));
    // Both wheel pushes add up, 0 + 0.5 and 1 + 2, whereas of the two moves only the last one
    // counts.
    EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0.5f, 3));
    input.beginFrame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(11, 21));
    // The wheel is a change and starts again from zero each frame; the position is a state and
    // stays.
    EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0, 0));
}

TEST(InputKeys, PressHoldReleaseAndBothEdgesInOneFrame) {
    Input input;
    input.pushKey(Key::Space, true);
    input.beginFrame();
    EXPECT_EQ(key(input, Key::Space), kPressed);
    EXPECT_TRUE(input.anyKeyDown());
    EXPECT_EQ(key(input, Key::A), kIdle);
    input.beginFrame();
    EXPECT_EQ(key(input, Key::Space), kHeld);
    EXPECT_FALSE(input.anyKeyDown());
    // Space goes up while F12 is tapped, so one frame holds a release and a full tap of two
    // different keys.
    input.pushKey(Key::Space, false);
    input.pushKey(Key::F12, true);
    input.pushKey(Key::F12, false);
    input.beginFrame();
    EXPECT_EQ(key(input, Key::Space), kReleased);
    EXPECT_EQ(key(input, Key::F12), kTapped);
    // Comes from the down edge of F12, although that key is no longer held when the frame begins.
    EXPECT_TRUE(input.anyKeyDown());
    input.beginFrame();
    EXPECT_EQ(key(input, Key::F12), kIdle);
    EXPECT_FALSE(input.anyKeyDown());
}

TEST(InputKeys, MouseButtonsAreNotKeysAndCountIsNoKey) {
    Input input;
    input.pushMouseButton(0, true, {0, 0});
    // Count marks the end of the key list and is no real key; pushing it must leave no trace.
    input.pushKey(Key::Count, true);
    input.beginFrame();
    EXPECT_FALSE(input.anyKeyDown());
    EXPECT_FALSE(input.getKey(Key::Count));
}

TEST(InputTouch, PhasesOverALifetime) {
    Input input;
    input.pushTouch(3, TouchPhase::Began, {10, 10});
    input.beginFrame();
    // An ASSERT, since getTouch(0) throws when there is no touch.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 3);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(10, 10));
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));

    input.beginFrame();
    // No event arrived for a finger that is still down, so beginFrame itself changes the phase.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);

    input.pushTouch(3, TouchPhase::Moved, {12, 10});
    input.pushTouch(3, TouchPhase::Moved, {15, 14});
    input.beginFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(15, 14));
    // Measured from the last frame's position: (15, 14) minus (10, 10), through both moves.
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(5, 4));  // summed over the frame

    input.beginFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));

    input.pushTouch(3, TouchPhase::Ended, {16, 14});
    input.beginFrame();
    // An ended touch stays in the list for one more frame, so that the game can see the end.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(16, 14));
    // The end event brings a position of its own, and the step from (15, 14) to (16, 14) is
    // counted.
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(1, 0));

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.touches().empty());
}

TEST(InputTouch, CanceledIsReportedOnceLikeEnded) {
    Input input;
    input.pushTouch(1, TouchPhase::Began, {0, 0});
    input.beginFrame();
    input.pushTouch(1, TouchPhase::Canceled, {0, 0});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    // The canceled touch is dropped here, after one frame in view.
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTouch, MovesInTheBeganFrameKeepItBeganAtTheLatestPosition) {
    Input input;
    input.pushTouch(1, TouchPhase::Began, {0, 0});
    input.pushTouch(1, TouchPhase::Moved, {4, 0});
    input.beginFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(4, 0));
    // A touch that began this frame has no earlier frame to be measured from, so its delta is zero
    // despite the move of 4.
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST(InputTouch, ATouchThatBeginsAndEndsBetweenFramesIsSeenBeganThenEnded) {
    Input input;
    input.pushTouch(1, TouchPhase::Began, {5, 5});
    // A touch shows one phase per frame, so this end waits for the next frame. The mouse has both
    // edges and needs no such delay: button 0 is tapped and the pointer is at the final position
    // at once.
    input.pushTouch(1, TouchPhase::Ended, {7, 5});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(5, 5));
    EXPECT_EQ(mouse(input), kTapped);  // the primary button follows the mouse rule
    EXPECT_EQ(input.mousePosition(), glm::vec2(7, 5));

    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(7, 5));
    // The way from (5, 5) to (7, 5) is reported with the delayed end.
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(2, 0));
    // The delayed end belongs to the touch alone and gives no second release on the button.
    EXPECT_EQ(mouse(input), kIdle);

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTouch, UnknownFingersAndStationaryPushesAreIgnored) {
    Input input;
    // Finger 9 did not begin, so none of these may create a touch or move button 0.
    input.pushTouch(9, TouchPhase::Moved, {1, 1});
    input.pushTouch(9, TouchPhase::Ended, {1, 1});
    input.pushTouch(9, TouchPhase::Stationary, {1, 1});
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(mouse(input), kIdle);
}

TEST(InputTouch, GetTouchOutOfRangeThrows) {
    Input input;
    EXPECT_THROW(input.getTouch(0), IndexOutOfRange);
    input.pushTouch(1, TouchPhase::Began, {0, 0});
    input.beginFrame();
    EXPECT_NO_THROW(input.getTouch(0));
    // With one touch the valid index is 0 alone; 1 and -1 lie just outside on either side.
    EXPECT_THROW(input.getTouch(1), IndexOutOfRange);
    EXPECT_THROW(input.getTouch(-1), IndexOutOfRange);
}

TEST(InputTouch, TouchesKeepTheOrderTheyBegan) {
    Input input;
    input.pushTouch(7, TouchPhase::Began, {0, 0});
    input.pushTouch(2, TouchPhase::Began, {1, 0});
    input.beginFrame();
    // Finger 5 arrives a frame later and goes to the back: the order is by arrival, not by finger
    // number.
    input.pushTouch(5, TouchPhase::Began, {2, 0});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touches()[0].fingerId, 7);
    EXPECT_EQ(input.touches()[1].fingerId, 2);
    EXPECT_EQ(input.touches()[2].fingerId, 5);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[2].phase, TouchPhase::Began);
}

TEST(InputTouch, OnlyTheFirstTouchDrivesThePrimaryPointer) {
    Input input;
    input.pushTouch(1, TouchPhase::Began, {100, 100});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kPressed);
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 100));

    // A second finger neither presses nor moves the pointer.
    input.pushTouch(2, TouchPhase::Began, {300, 300});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kHeld);
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 100));
    // The second finger moves first in the queue, yet the pointer ends at finger 1's position.
    input.pushTouch(2, TouchPhase::Moved, {310, 300});
    input.pushTouch(1, TouchPhase::Moved, {120, 100});
    input.beginFrame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(120, 100));

    // The first finger lifts: the pointer goes up although another finger is down.
    input.pushTouch(1, TouchPhase::Ended, {125, 100});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kReleased);
    EXPECT_EQ(input.mousePosition(), glm::vec2(125, 100));

    // A finger that begins while another is down is not a first touch.
    input.pushTouch(3, TouchPhase::Began, {50, 50});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kIdle);
    // Neither finger was the primary one, so lifting both gives no release and leaves the pointer
    // at (125, 100), where finger 1 left it.
    input.pushTouch(2, TouchPhase::Ended, {310, 300});
    input.pushTouch(3, TouchPhase::Ended, {50, 50});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kIdle);
    EXPECT_EQ(input.mousePosition(), glm::vec2(125, 100));

    // With every finger up, the next one is first again.
    input.pushTouch(4, TouchPhase::Began, {60, 70});
    input.beginFrame();
    EXPECT_EQ(mouse(input), kPressed);
    EXPECT_EQ(input.mousePosition(), glm::vec2(60, 70));
}

TEST(InputTouch, AFingerLandingJustAfterTheFirstLiftsIsFirst) {
    Input input;
    input.pushTouch(1, TouchPhase::Began, {0, 0});
    input.beginFrame();
    // The order matters: with the landing queued before the lift, finger 2 would begin while
    // finger 1 is still down and would not be a first touch.
    input.pushTouch(1, TouchPhase::Ended, {0, 0});
    input.pushTouch(2, TouchPhase::Began, {9, 9});
    input.beginFrame();
    // Finger 1 is gone by the time finger 2 lands: 2 is a first touch, a new press.
    EXPECT_EQ(mouse(input), (ButtonFrame{true, true, true}));
    EXPECT_EQ(input.mousePosition(), glm::vec2(9, 9));
}

TEST(InputFocus, ReleaseAllEndsEverythingHeldNextFrame) {
    Input input;
    input.pushMouseButton(1, true, {0, 0});
    input.pushKey(Key::W, true);
    input.pushTouch(4, TouchPhase::Began, {20, 20});
    input.beginFrame();
    // The second frame clears the press edges, so everything counts as plainly held before the
    // release.
    input.beginFrame();

    input.releaseAll();
    EXPECT_EQ(mouse(input, 1), kHeld);  // nothing changes before the frame begins
    input.pushKey(Key::E, true);        // queued after the release: stays down
    input.beginFrame();
    EXPECT_EQ(mouse(input, 1), kReleased);
    // Button 0 was not pushed as a button here; it is up because finger 4 held it.
    EXPECT_EQ(mouse(input, 0), kReleased);  // the touch was the primary pointer
    EXPECT_EQ(key(input, Key::W), kReleased);
    EXPECT_EQ(key(input, Key::E), kPressed);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    // releaseAll carries no position, so the touch ends where the finger was last.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(20, 20));

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(mouse(input, 1), kIdle);
    EXPECT_EQ(key(input, Key::E), kHeld);
}

TEST(InputScreen, SizeTakesEffectAtOnce) {
    Input input;
    // The size is zero until somebody sets it, and the new one is read without a beginFrame.
    EXPECT_EQ(input.screenSize(), glm::ivec2(0, 0));
    input.setScreenSize({1080, 1920});
    EXPECT_EQ(input.screenSize(), glm::ivec2(1080, 1920));
}

}  // namespace
}  // namespace kiln
