#include "game/ui/level_select/level_select_ui_model.h"

#include "kiln/core/type_registry.h"

void LevelSelectUIModel::describe(kiln::TypeBuilder<LevelSelectUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("parentLevelButtons", &LevelSelectUIModel::parentLevelButtons)
        .field("btnClose", &LevelSelectUIModel::btnClose);
}

void LevelSelectUIModel::OnEnable() {
    btnClose->onClick.add(this, &LevelSelectUIModel::ClickClose);
}

void LevelSelectUIModel::OnDisable() {
    if (kiln::ui::Button* button = btnClose.get())
        button->onClick.remove(this, &LevelSelectUIModel::ClickClose);
}

void LevelSelectUIModel::ClickClose() {
    onCloseClicked.raise();
}
