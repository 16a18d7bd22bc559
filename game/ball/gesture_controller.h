// GestureController: turns a drag of the primary pointer into a stream of swipe steps, at most
// one per frame. It works whatever is on screen: it neither tests for UI under the pointer nor
// pauses; the ball controller decides whether a step has any effect.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/registration.h"

namespace Orbel {

class GestureController : public kiln::Component {
public:
    // The swipe step's event type: x and y, the step's start minus the pointer's position, in
    // screen pixels (a finger moving right or up gives negative values).
    using GestureEventCoordinates = kiln::Event<float, float>;

    static void describe(kiln::TypeBuilder<GestureController>& type);

    // Raised each frame in which the held pointer has moved at least `threshold` pixels along
    // either axis since the last step.
    static inline GestureEventCoordinates onSwipe;

    // Where the current step began, in screen pixels, origin bottom-left; z stays 0.
    glm::vec3 inPos{0.0f};
    // The pointer position read in this frame.
    glm::vec3 currentPos{0.0f};
    // The smallest movement along one axis, in screen pixels, that makes a step. Pixels, so
    // screens of higher resolution give larger or more frequent steps for the same finger move.
    float threshold = 0.0f;

    void Update() override;
};

}  // namespace Orbel
