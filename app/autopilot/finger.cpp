/*
 * Turns taps and drags into left-button presses, moves and releases, remembering the last position
 * pushed and whether the button is down. A press and its first move take separate calls, so a
 * swipe needs at least two calls to drag.
 */
#include "app/autopilot/finger.h"

#include <glm/geometric.hpp>

#include "kiln/input/input.h"

namespace autopilot {

namespace {

// How near the screen's sides the finger may come before it is lifted and put back.
constexpr float kEdgeShare = 0.08f;

bool onScreen(glm::vec2 at, glm::vec2 screen) {
    // On a screen 1000 pixels wide, x must stay within 80 to 920.
    const glm::vec2 margin = screen * kEdgeShare;
    return at.x >= margin.x && at.y >= margin.y && at.x <= screen.x - margin.x &&
           at.y <= screen.y - margin.y;
}

}  // namespace

void Finger::tap(kiln::Input& input, glm::vec2 at) {
    lift(input);
    at_ = at;
    input.pushMouseButton(0, true, at_);
    down_ = true;
    stillFrames_ = 0;
}

void Finger::drag(kiln::Input& input, glm::vec2 delta, glm::vec2 home, glm::vec2 screen) {
    const float length = glm::length(delta);
    if (length > kMaxStep) delta *= kMaxStep / length;
    // The new press waits for the next call, which finds the finger up and starts from home.
    if (down_ && !onScreen(at_ + delta, screen)) {
        lift(input);
        return;
    }
    if (!down_) {
        at_ = home;
        input.pushMouseButton(0, true, at_);
        down_ = true;
        stillFrames_ = 0;
        return;
    }
    at_ += delta;
    input.pushMouseMove(at_);
    stillFrames_ = 0;
}

void Finger::lift(kiln::Input& input) {
    if (!down_) return;
    input.pushMouseButton(0, false, at_);
    down_ = false;
}

}  // namespace autopilot
