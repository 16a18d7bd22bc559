// Coin: the pick-up that adds money.
#pragma once

#include "game/level/collectible.h"

class Coin : public Collectible {};
