/*
 * Forwards a call registered by name to the level-select controller.
 */
#include "game/ui/level_select/open_level_select_button.h"

#include "game/ui/level_select/level_select_ui_controller.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

void OpenLevelSelectButton::describe(kiln::TypeBuilder<OpenLevelSelectButton>& type) {
    type.method("OpenLevelSelect", &OpenLevelSelectButton::OpenLevelSelect);
}

void OpenLevelSelectButton::OpenLevelSelect() {
    // Looked up on every call, so no reference to a controller from an unloaded scene is kept.
    auto* controller = engine().findObjectOfType<Vantorel::LevelSelectUIController>();
    if (!controller) throw kiln::CallbackError("no level select in the loaded scenes");
    controller->OpenLevelSelect();
}
