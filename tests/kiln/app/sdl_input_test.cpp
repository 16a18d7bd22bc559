/*
 * Feeds hand-built SDL events through SdlInput into an Input and checks what a game would then
 * read. A test of events sends them, calls beginFrame and then queries, since the expectations are
 * about the frame that beginFrame opens. The two sizes set before each fixture test drive the
 * conversion from SDL's window coordinates, counted from the top left, to pixels counted from the
 * bottom left. A separate table test checks the scancode mapping without sending events.
 */
#include "kiln/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "kiln/input/input.h"

namespace kiln {
namespace {

// A HiDPI window: 400x300 points drawn on 800x600 pixels.
class SdlInputTest : public ::testing::Test {
protected:
    // The sizes must be known before a position arrives: their ratio gives the scale of 2 and the
    // pixel height of 600 is what y is flipped against.
    void SetUp() override { backend.setSizes(input, {400, 300}, {800, 600}); }

    void send(const SDL_Event& event) { backend.handle(event, input); }

    // x and y are window points with y growing downwards, as SDL reports them. The default `which`
    // of 0 stands for a real mouse, not one imitated by touch.
    SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // x and y are fractions of the window, 0 to 1 from the top left. The touchId must differ from
    // SDL_MOUSE_TOUCHID, or the event would be dropped as a copy of the mouse.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.touchId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }

    Input input;
    SdlInput backend;
};

TEST_F(SdlInputTest, ScreenSizeIsTheDrawableInPixels) {
    EXPECT_EQ(input.screenSize(), glm::ivec2(800, 600));
}

TEST_F(SdlInputTest, MousePositionsArePixelsFromTheBottomLeft) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // 100 x 2 = 200 across; 50 x 2 = 100 down from the top, so 600 - 100 = 500 up from the bottom.
    EXPECT_EQ(input.mousePosition(), glm::vec2(200, 500));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 0;
    // The bottom edge: 300 x 2 = 600, and 600 - 600 = 0.
    move.motion.y = 300;
    send(move);
    input.beginFrame();
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));
}

// SDL numbers the buttons left 1, middle 2, right 3, so subtracting one would swap right and
// middle.
TEST_F(SdlInputTest, ButtonsMapLeftRightMiddle) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1));
    input.beginFrame();
    EXPECT_TRUE(input.getMouseButton(1));
    EXPECT_TRUE(input.getMouseButton(2));
    EXPECT_FALSE(input.getMouseButton(0));
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreDropped) {
    send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50, SDL_TOUCH_MOUSEID));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.which = SDL_TOUCH_MOUSEID;
    // Were this accepted, the pointer would move to (20, 600); it has to stay at its starting (0,
    // 0).
    move.motion.x = 10;
    send(move);
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(0, 0));
}

TEST_F(SdlInputTest, TouchesMadeFromTheMouseAreDropped) {
    SDL_Event e = finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    send(e);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhasesAndPixels) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    // 0.25 x 800 = 200 across; 600 - 0.25 x 600 = 450 up.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(200, 450));
    // The first touch is the primary pointer.
    EXPECT_TRUE(input.getMouseButton(0));
    send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f));
    input.beginFrame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.5 of 800 pixels is 200; y did not change.
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(200, 0));
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    input.beginFrame();
    // A lifted finger is still listed in the frame it ends, so the game can see the Ended phase.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, TwoFingersKeepTheirOwnIds) {
    send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_NE(input.getTouch(0).fingerId, input.getTouch(1).fingerId);
}

TEST_F(SdlInputTest, KeysByScancodeAndRepeatsIgnored) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    send(key(SDL_KEYDOWN, SDL_SCANCODE_0));
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown(Key::A));
    EXPECT_TRUE(input.getKeyDown(Key::Num0));
    // A held key makes SDL send further key-downs marked as repeats; they must not count as a new
    // press, yet the key stays held.
    send(key(SDL_KEYDOWN, SDL_SCANCODE_A, 1));
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown(Key::A));
    EXPECT_TRUE(input.getKey(Key::A));
    send(key(SDL_KEYUP, SDL_SCANCODE_A));
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp(Key::A));
}

struct KeyCase {
    SDL_Scancode code;
    Key key;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. It makes a failing case show the key's name.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << SDL_GetScancodeName(c.code);
}

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapTest, MapsTheKey) {
    EXPECT_EQ(SdlInput::keyFromScancode(GetParam().code), GetParam().key);
}

// The digits are tested at 1, 9 and 0 because SDL places 0 after 9, unlike ASCII. Caps Lock shows
// that a key without a mapping gives Unknown.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(
        KeyCase{SDL_SCANCODE_Z, Key::Z}, KeyCase{SDL_SCANCODE_1, Key::Num1},
        KeyCase{SDL_SCANCODE_9, Key::Num9}, KeyCase{SDL_SCANCODE_0, Key::Num0},
        KeyCase{SDL_SCANCODE_F1, Key::F1}, KeyCase{SDL_SCANCODE_F12, Key::F12},
        KeyCase{SDL_SCANCODE_SPACE, Key::Space}, KeyCase{SDL_SCANCODE_RETURN, Key::Enter},
        KeyCase{SDL_SCANCODE_LEFT, Key::Left}, KeyCase{SDL_SCANCODE_RSHIFT, Key::RightShift},
        KeyCase{SDL_SCANCODE_RALT, Key::RightAlt}, KeyCase{SDL_SCANCODE_CAPSLOCK, Key::Unknown}));

TEST_F(SdlInputTest, WheelAndFocusLoss) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // A flipped direction means the values have the opposite sign, so 2 must come out as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    send(wheel);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    input.beginFrame();
    EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0, -2));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is sent for W: losing the focus must release it by itself, or it would stay held.
    send(focus);
    input.beginFrame();
    EXPECT_FALSE(input.getKey(Key::W));
}

}  // namespace
}  // namespace kiln
