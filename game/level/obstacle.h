// Obstacle: a track element that costs the glass ball hit points when the ball hits it.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class Obstacle : public kiln::Component {
public:
    // Raised on each hit by the ball with the hit's total damage: the ball's speed damage plus
    // the obstacle's own. Side walls, which derive from Obstacle, never raise it.
    static inline kiln::Event<float> onHitPlayer;
};
