// HPVisualHandler: shows the glass ball's hit points as cracks in its glass and shatters the
// glass when they run out.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class HPVisualHandler : public kiln::Component {
public:
    // Raised one second after the ball broke open at the finish, with the release position.
    static inline kiln::Event<glm::vec3> onDoneBreaking;
    // The ball has died: its hit points reached 0, or it fell off the track.
    static inline kiln::Event<> onDead;
};
