// Collectible: a pick-up on the track that the glass ball collects by rolling through it. Coin
// and Ball derive from it; receivers of its event tell them apart by their class.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"

class Collectible : public kiln::Component {
public:
    // Raised when the ball's collider enters a pick-up, with the pick-up and its amount. The
    // pick-up is passed as a pointer because receivers must cope with an empty one.
    static inline kiln::Event<Collectible*, int> onCollideWithPlayer;
};
