/*
 * Enters this folder's component classes in the global type registry, each under a string equal to
 * its class name, so that code holding just the name can refer to the type.
 */
#include "game/core/core_types.h"

#include "game/core/game_manager.h"
#include "game/core/scene_loader.h"
#include "game/core/screen_fader.h"
#include "game/core/skin.h"
#include "game/core/skin_shop.h"
#include "game/core/sorn_manager.h"
#include "kiln/core/type_registry.h"

void registerGameCoreTypes() {
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    registry.add<GameManager>("GameManager");
    registry.add<SceneLoader>("SceneLoader");
    registry.add<ScreenFader>("ScreenFader");
    registry.add<SornManager>("SornManager");
    registry.add<Skin>("Skin");
    registry.add<SkinShop>("SkinShop");
}
