// GestureController: turns a drag of the primary pointer into a stream of swipe steps, at most
// one per frame. It works whatever is on screen: it neither tests for UI under the pointer nor
// pauses; the ball controller decides whether a step has any effect.
//
// Steps are measured in the reference pixels of the UI's layout (the canvas scaler's 1080 × 1920
// for the game), not in screen pixels: the same gesture across the same part of the layout makes
// the same steps on a phone and in a desktop window of any size.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln::ui {
class CanvasScaler;
}  // namespace kiln::ui

namespace Orbel {

class GestureController : public kiln::Component {
public:
    // The swipe step's event type: x and y, the step's start minus the pointer's position, in
    // reference pixels (a finger moving right or up gives negative values).
    using GestureEventCoordinates = kiln::Event<float, float>;

    static void describe(kiln::TypeBuilder<GestureController>& type);

    // Raised each frame in which the held pointer has moved at least `threshold` reference
    // pixels along either axis since the last step.
    static inline GestureEventCoordinates onSwipe;

    // Where the current step began, in reference pixels, origin bottom-left; z stays 0.
    glm::vec3 inPos{0.0f};
    // The pointer position read in this frame.
    glm::vec3 currentPos{0.0f};
    // The smallest movement along one axis, in reference pixels, that makes a step. Each step
    // costs the glass ball a little forward speed (see OrbelController), so the threshold also
    // sets how much a slow drag loses against a quick one.
    float threshold = 0.0f;
    // The scaler whose layout the steps are measured in; empty, they are screen pixels.
    kiln::Ref<kiln::ui::CanvasScaler> referenceScaler;

    void Update() override;

private:
    // The pointer in reference pixels.
    glm::vec2 pointer() const;
};

}  // namespace Orbel
