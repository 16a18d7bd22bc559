/*
 * Calls the engine modules' registration functions one after another and the game's last, so that
 * a caller needs just one call.
 */
#include "app/all_types.h"

#include "game/game_types.h"
#include "kiln/anim/anim_types.h"
#include "kiln/fx/fx_types.h"
#include "kiln/physics/physics_system.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/ui_types.h"

void registerAllTypes() {
    kiln::registerRenderTypes();
    kiln::registerPhysicsTypes();
    kiln::registerFxTypes();
    kiln::registerAnimTypes();
    kiln::ui::registerTypes();
    registerGameTypes();
}
