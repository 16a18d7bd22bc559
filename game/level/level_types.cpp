/*
 * Fills the global type registry with the track's component classes, each under a string of its
 * own. The engine's effect and animation types are registered first, within the same call, so a
 * caller needs no separate step for them.
 */
#include "game/level/level_types.h"

#include "game/level/ball.h"
#include "game/level/bouyancy_object.h"
#include "game/level/breakable_glass.h"
#include "game/level/chain_link.h"
#include "game/level/chain_parent.h"
#include "game/level/coin.h"
#include "game/level/collectible.h"
#include "game/level/dead_zone.h"
#include "game/level/fan.h"
#include "game/level/finish_line.h"
#include "game/level/free_fall_checker.h"
#include "game/level/gate.h"
#include "game/level/gate_ignore_checker.h"
#include "game/level/gate_popup.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/level/obstacle.h"
#include "game/level/platform.h"
#include "game/level/pool.h"
#include "game/level/side_wall.h"
#include "game/level/spawner.h"
#include "kiln/anim/anim_types.h"
#include "kiln/core/type_registry.h"
#include "kiln/fx/fx_types.h"

void registerGameLevelTypes() {
    // The track's templates name the engine's glass panes, bobbing floats and animators.
    kiln::registerFxTypes();
    kiln::registerAnimTypes();
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    // The string is a key apart from the class name: renaming a class leaves it unchanged, while
    // changing the string cuts off the templates that use it.
    registry.add<Level>("Level");
    registry.add<Gate>("Gate");
    registry.add<GateIgnoreChecker>("GateIgnoreChecker");
    registry.add<GatePopup>("GatePopup");
    registry.add<Obstacle>("Obstacle");
    // Has its own entry although it derives from Obstacle, because the entry above stands for the
    // base class, whose hit reaction differs.
    registry.add<SideWall>("SideWall");
    registry.add<Collectible>("Collectible");
    registry.add<Coin>("Coin");
    registry.add<Ball>("Ball");
    registry.add<Spawner>("Spawner");
    registry.add<FinishLine>("FinishLine");
    registry.add<GumballMachine>("GumballMachine");
    registry.add<BreakableGlass>("BreakableGlass");
    registry.add<ChainLink>("ChainLink");
    registry.add<ChainParent>("ChainParent");
    registry.add<Pool>("Pool");
    registry.add<BouyancyObject>("BouyancyObject");
    registry.add<Fan>("Fan");
    registry.add<Platform>("Platform");
    registry.add<DeadZone>("DeadZone");
    registry.add<FreeFallChecker>("FreeFallChecker");
}
