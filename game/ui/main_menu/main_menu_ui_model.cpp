#include "game/ui/main_menu/main_menu_ui_model.h"

#include "kiln/core/type_registry.h"

void MainMenuUIModel::describe(kiln::TypeBuilder<MainMenuUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>().field("btnSettings", &MainMenuUIModel::btnSettings);
}

void MainMenuUIModel::OnEnable() {
    btnSettings->onClick.add(this, &MainMenuUIModel::OnClicSettings);
}

void MainMenuUIModel::OnDisable() {
    btnSettings->onClick.remove(this, &MainMenuUIModel::OnClicSettings);
}

void MainMenuUIModel::OnClicSettings() {
    onClickSettings.raise();
}
