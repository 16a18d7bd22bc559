// Finger: the autopilot's one finger on the screen, as the mouse's left button. It presses,
// moves and lifts like a person's: never faster than kMaxStep pixels a frame, never off the
// screen (near an edge it lifts and is put down again at its resting place), and a press is
// never moved in its own frame, since the game measures a drag from where it went down.
#pragma once

#include <glm/vec2.hpp>

namespace kiln {
class Input;
}

namespace autopilot {

class Finger {
public:
    static constexpr float kMaxStep = 120.0f;  // pixels a frame: a brisk swipe

    // A tap: down in this frame, up in the next (see lift).
    void tap(kiln::Input& input, glm::vec2 at);
    // Moves the finger by `delta` pixels (limited to kMaxStep); a finger that is up is pressed
    // down at `home` instead, and one that would leave the screen is lifted.
    void drag(kiln::Input& input, glm::vec2 delta, glm::vec2 home, glm::vec2 screen);
    // Lifts the finger if it is down.
    void lift(kiln::Input& input);
    bool down() const { return down_; }
    // Frames since the finger last moved or went down.
    int stillFrames() const { return stillFrames_; }
    // Counts a frame in which the finger did nothing.
    void rest() { ++stillFrames_; }

private:
    glm::vec2 at_{0.0f};
    bool down_ = false;
    int stillFrames_ = 0;
};

}  // namespace autopilot
