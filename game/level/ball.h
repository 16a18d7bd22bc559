// Ball: the pick-up that adds coloured balls to the glass ball.
#pragma once

#include "game/level/collectible.h"

class Ball : public Collectible {};
