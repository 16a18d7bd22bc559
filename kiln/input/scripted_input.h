// Stands in for the player in tests and for the autopilot: a timeline of input events by frame
// number, pushed into an Input frame by frame.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <map>

#include "kiln/input/input.h"
#include "kiln/input/key.h"

namespace kiln {

// `input` must outlive this object.
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input);

    // Runs `push` on the Input when `frame` is fed. Steps of one frame run in the order added.
    void at(std::uint64_t frame, std::function<void(Input&)> push);

    // Mouse button 0 down at `position` in `frame`, up in frame + 1. A tap or a drag that
    // starts while the button is still held by an earlier drag lifts it first, in the same
    // frame: the press is never lost, and the earlier drag ends there.
    void tap(std::uint64_t frame, glm::vec2 position);
    // Mouse button 0 down at `from` in `frame`; the pointer moves evenly, reaching `to` in
    // frame + frames; the button goes up there in frame + frames + 1, so the last step is read
    // with the button still held. `frames` below 1 counts as 1.
    void drag(std::uint64_t frame, glm::vec2 from, glm::vec2 to, int frames);
    // The same with a finger: Began, Moved on each following frame, Ended the frame after `to`.
    void touchDrag(std::uint64_t frame, int fingerId, glm::vec2 from, glm::vec2 to, int frames);
    // `key` down in `frame`, up in frame + holdFrames (below 1 counts as 1).
    void key(std::uint64_t frame, Key key, int holdFrames);

    // Pushes every step scheduled for `frame`, and any left over from earlier frames that were
    // never fed, in frame order. Call it just before Input::beginFrame of that frame.
    void feed(std::uint64_t frame);
    // Nothing is scheduled after `frame`.
    bool finished(std::uint64_t frame) const;

private:
    Input& input_;
    std::multimap<std::uint64_t, std::function<void(Input&)>> steps_;
};

}  // namespace kiln
