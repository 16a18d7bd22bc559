// What a backend hands to the Input, one event per push: the pieces a frame's input state is
// made of, and what an input recording stores frame by frame.
#pragma once

#include <glm/vec2.hpp>
#include <variant>

#include "kiln/input/key.h"

namespace kiln {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct MouseButtonEvent {
    int button;
    bool down;
    glm::vec2 position;
};
struct MouseMoveEvent {
    glm::vec2 position;
};
struct WheelEvent {
    glm::vec2 delta;
};
struct KeyEvent {
    Key key;
    bool down;
};
struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    glm::vec2 position;
};
// Focus lost: everything held goes up.
struct ReleaseAllEvent {};
// The screen (window or offscreen frame) changed size; unlike the others it takes effect at once.
struct ScreenSizeEvent {
    glm::ivec2 pixels;
};

using InputEvent = std::variant<MouseButtonEvent, MouseMoveEvent, WheelEvent, KeyEvent, TouchEvent,
                                ReleaseAllEvent, ScreenSizeEvent>;

}  // namespace kiln
