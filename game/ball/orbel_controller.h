// OrbelController: drives the player's glass ball. Track elements recognise the ball by this
// component on the scene object of the collider that touches them.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class OrbelController : public kiln::Component {
public:
    // Raised when the ball breaks open at the finish line, with the world point from which the
    // coloured balls are released.
    static inline kiln::Event<glm::vec3> onBreakBall;
};
