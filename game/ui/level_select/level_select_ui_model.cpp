#include "game/ui/level_select/level_select_ui_model.h"

#include "kiln/core/type_registry.h"

LevelSelectUIModel::LevelSelectUIModel()
    : m_subscriptions(this, {{&LevelSelectUIModel::btnClose, &kiln::ui::Button::onClick,
                              &LevelSelectUIModel::ClickClose}}) {}

void LevelSelectUIModel::describe(kiln::TypeBuilder<LevelSelectUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("parentLevelButtons", &LevelSelectUIModel::parentLevelButtons)
        .field("btnClose", &LevelSelectUIModel::btnClose);
}

void LevelSelectUIModel::ClickClose() {
    onCloseClicked.raise();
}
