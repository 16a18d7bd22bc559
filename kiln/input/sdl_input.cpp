/*
 * Translates SDL events into pushes on an Input. Control enters through handle, which picks a
 * branch by event type, converts positions or key codes with the helpers here, and pushes the
 * result. The position helpers read the two sizes stored by setSizes, so that must run first and
 * again whenever the window changes; until then both sizes are 1 by 1. The return value tells
 * whether the event was of an input kind, even when it was dropped and nothing was pushed.
 */
#include "kiln/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <glm/common.hpp>

#include "kiln/input/input.h"

namespace kiln {

void SdlInput::setSizes(Input& input, glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // Clamped to at least 1 per axis, since toPixels divides by the window size and a zero there
    // would give infinite or undefined positions.
    window_ = glm::max(windowPoints, glm::ivec2(1));
    drawable_ = glm::max(drawablePixels, glm::ivec2(1));
    input.setScreenSize(drawable_);
}

// Scales window points to pixels, then flips y by measuring from the bottom. With a window of
// 800x600 and a drawable of 1600x1200 the scale is 2, so point (100, 50) becomes (200, 1200 - 100)
// = (200, 1100).
glm::vec2 SdlInput::toPixels(int x, int y) const {
    // Both sizes become floats before the division; in integers a scale of 1.5 would be cut to 1.
    const glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(drawable_.y) - static_cast<float>(y) * scale.y};
}

// The window size plays no part here: with a drawable of 1600x1200, finger (0.5, 0.25) lands at
// (800, 900).
glm::vec2 SdlInput::fingerToPixels(float x, float y) const {
    // Finger positions are normalised to the window, top-left origin.
    return {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)};
}

bool SdlInput::handle(const SDL_Event& event, Input& input) const {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Dropped but still reported as input, because the finger event behind it makes its
            // own push.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.pushMouseMove(toPixels(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            // SDL numbers left, middle, right, x1, x2 from 1; the engine left, right, middle.
            int button = -1;
            // Mapped case by case because the middle and right buttons swap places between the two
            // numberings. Buttons beyond x2 count as input but push nothing.
            switch (event.button.button) {
                case SDL_BUTTON_LEFT:
                    button = 0;
                    break;
                case SDL_BUTTON_RIGHT:
                    button = 1;
                    break;
                case SDL_BUTTON_MIDDLE:
                    button = 2;
                    break;
                case SDL_BUTTON_X1:
                    button = 3;
                    break;
                case SDL_BUTTON_X2:
                    button = 4;
                    break;
                default:
                    return true;
            }
            input.pushMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                  toPixels(event.button.x, event.button.y));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // A flipped wheel reports both axes with reversed sign, so multiplying by -1 turns
            // them back: a flipped y of -1 is pushed as 1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.pushWheel(
                glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) *
                flip);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes the system send further key-down events; only the real press and
            // release go through.
            if (event.key.repeat) return true;
            const Key key = keyFromScancode(event.key.keysym.scancode);
            // A key without a name here is still reported as input.
            if (key != Key::Unknown) input.pushKey(key, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse would double the mouse in the other direction.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // Motion is what remains once down and up are ruled out.
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            // Finger ids are 64-bit and unique per device only; fold the device in.
            const auto id = static_cast<int>(
                (event.tfinger.fingerId ^ (event.tfinger.touchId << 16)) & 0x7fffffff);
            // For finger 3 on device 1 the id is 65536 ^ 3 = 65539. The mask keeps 31 bits, so it
            // is never negative, and a finger keeps its id from down to up.
            input.pushTouch(id, phase, fingerToPixels(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_WINDOWEVENT:
            // The key-up or button-up may go to another window after this, which would leave
            // things held. Returning false lets the caller treat it as a window event too.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
            return false;
        // The same release for a mobile app about to leave the foreground.
        case SDL_APP_WILLENTERBACKGROUND:
            input.releaseAll();
            return false;
        default:
            return false;
    }
}

Key SdlInput::keyFromScancode(int scancode) {
    const auto s = static_cast<SDL_Scancode>(scancode);
    // Relies on A to Z being consecutive and in the same order in both enums: SDL_SCANCODE_C is 2
    // past A, and so is Key::C. The digit and function key ranges below depend on the same thing.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    }
    // SDL orders the digit row 1..9, 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    }
    // Keys outside the ranges. Zero is here because Key puts it before Num1; keypad Enter and the
    // Back key share a Key with Enter and Escape.
    switch (s) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

}  // namespace kiln
