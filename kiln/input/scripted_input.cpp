#include "kiln/input/scripted_input.h"

#include <algorithm>
#include <glm/common.hpp>

namespace kiln {
namespace {

// Mouse button 0 goes down at `position`. A button still held by an earlier step (a drag that
// has not ended yet) is lifted first, as a finger leaves the glass before it taps again: else
// the press would be lost and the button it aims at never see it.
void press(Input& in, glm::vec2 position) {
    in.pushMouseButton(0, false, position);
    in.pushMouseButton(0, true, position);
}

}  // namespace

ScriptedInput::ScriptedInput(Input& input) : input_(input) {}

void ScriptedInput::at(std::uint64_t frame, std::function<void(Input&)> push) {
    steps_.emplace(frame, std::move(push));
}

void ScriptedInput::tap(std::uint64_t frame, glm::vec2 position) {
    at(frame, [position](Input& in) { press(in, position); });
    at(frame + 1, [position](Input& in) { in.pushMouseButton(0, false, position); });
}

void ScriptedInput::drag(std::uint64_t frame, glm::vec2 from, glm::vec2 to, int frames) {
    frames = std::max(frames, 1);
    at(frame, [from](Input& in) { press(in, from); });
    for (int i = 1; i <= frames; ++i) {
        glm::vec2 position = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames));
        at(frame + static_cast<std::uint64_t>(i),
           [position](Input& in) { in.pushMouseMove(position); });
    }
    at(frame + static_cast<std::uint64_t>(frames) + 1,
       [to](Input& in) { in.pushMouseButton(0, false, to); });
}

void ScriptedInput::touchDrag(std::uint64_t frame, int fingerId, glm::vec2 from, glm::vec2 to,
                              int frames) {
    frames = std::max(frames, 1);
    at(frame, [=](Input& in) { in.pushTouch(fingerId, TouchPhase::Began, from); });
    for (int i = 1; i <= frames; ++i) {
        glm::vec2 position = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames));
        at(frame + static_cast<std::uint64_t>(i),
           [=](Input& in) { in.pushTouch(fingerId, TouchPhase::Moved, position); });
    }
    at(frame + static_cast<std::uint64_t>(frames) + 1,
       [=](Input& in) { in.pushTouch(fingerId, TouchPhase::Ended, to); });
}

void ScriptedInput::key(std::uint64_t frame, Key key, int holdFrames) {
    holdFrames = std::max(holdFrames, 1);
    at(frame, [key](Input& in) { in.pushKey(key, true); });
    at(frame + static_cast<std::uint64_t>(holdFrames),
       [key](Input& in) { in.pushKey(key, false); });
}

void ScriptedInput::feed(std::uint64_t frame) {
    // One at a time, taken out before it runs, so that a step may schedule further steps.
    while (!steps_.empty() && steps_.begin()->first <= frame) {
        auto step = steps_.extract(steps_.begin());
        step.mapped()(input_);
    }
}

bool ScriptedInput::finished(std::uint64_t frame) const {
    return steps_.empty() || steps_.rbegin()->first <= frame;
}

}  // namespace kiln
