#include "game/ui/ui_types.h"

#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "kiln/core/type_registry.h"

void registerGameUITypes() {
    kiln::TypeRegistry& registry = kiln::TypeRegistry::global();
    registry.add<Vantorel::MainMenuUIController>("Vantorel.MainMenuUIController");
    registry.add<Vantorel::PostGameUIController>("Vantorel.PostGameUIController");
}
