/*
 * Registers the content node as a named field on top of what MVCUIModel registers.
 */
#include "game/ui/level_select/level_select_ui_model.h"

#include "kiln/core/type_registry.h"

void LevelSelectUIModel::describe(kiln::TypeBuilder<LevelSelectUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>().field("parentLevelButtons",
                                                &LevelSelectUIModel::parentLevelButtons);
}
