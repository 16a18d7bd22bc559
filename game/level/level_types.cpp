#include "game/level/level_types.h"

#include "game/level/ball.h"
#include "game/level/breakable_glass.h"
#include "game/level/coin.h"
#include "game/level/collectible.h"
#include "game/level/dead_zone.h"
#include "game/level/finish_line.h"
#include "game/level/free_fall_checker.h"
#include "game/level/gate.h"
#include "game/level/gate_ignore_checker.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/level/obstacle.h"
#include "game/level/spawner.h"
#include "kiln/core/type_registry.h"

void registerGameLevelTypes() {
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    registry.add<Level>("Level");
    registry.add<Gate>("Gate");
    registry.add<GateIgnoreChecker>("GateIgnoreChecker");
    registry.add<Obstacle>("Obstacle");
    registry.add<Collectible>("Collectible");
    registry.add<Coin>("Coin");
    registry.add<Ball>("Ball");
    registry.add<Spawner>("Spawner");
    registry.add<FinishLine>("FinishLine");
    registry.add<GumballMachine>("GumballMachine");
    registry.add<BreakableGlass>("BreakableGlass");
    registry.add<DeadZone>("DeadZone");
    registry.add<FreeFallChecker>("FreeFallChecker");
}
