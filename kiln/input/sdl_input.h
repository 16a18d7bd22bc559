// SdlInput: turns SDL events into kiln::Input pushes. Positions become drawable pixels with the
// origin at the bottom-left (SDL counts window points from the top-left); fingers become
// touches with their ids and phases. SDL's mouse events synthesised from touches (and its touches
// synthesised from the mouse) are dropped, since Input already makes the first touch the
// primary pointer.
#pragma once

#include <glm/vec2.hpp>

#include "kiln/input/key.h"

union SDL_Event;

namespace kiln {

class Input;

class SdlInput {
public:
    // Window size in points and drawable size in pixels, for converting positions; also
    // passes the drawable size on as the screen size.
    void setSizes(Input& input, glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    // Pushes what `event` means for `input`; returns whether it was an input event.
    // Focus loss releases everything held.
    bool handle(const SDL_Event& event, Input& input) const;

    // The key at an SDL scancode, Key::Unknown for keys the engine does not name.
    static Key keyFromScancode(int scancode);

private:
    glm::vec2 toPixels(int x, int y) const;
    glm::vec2 fingerToPixels(float x, float y) const;

    glm::ivec2 window_{1, 1};
    glm::ivec2 drawable_{1, 1};
};

}  // namespace kiln
