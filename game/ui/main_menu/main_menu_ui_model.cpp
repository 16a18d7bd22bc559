/*
 * Turns clicks on btnSettings into the model's own onClickSettings event, so listeners can link to
 * the model without knowing which widget raised it.
 */
#include "game/ui/main_menu/main_menu_ui_model.h"

#include "kiln/core/type_registry.h"

MainMenuUIModel::MainMenuUIModel()
    : m_subscriptions(this, {
                                {&MainMenuUIModel::btnSettings, &kiln::ui::Button::onClick,
                                 &MainMenuUIModel::OnClicSettings},
                            }) {}

void MainMenuUIModel::describe(kiln::TypeBuilder<MainMenuUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("btnSettings", &MainMenuUIModel::btnSettings)
        .field("txtLevel", &MainMenuUIModel::txtLevel);
}

void MainMenuUIModel::OnClicSettings() {
    onClickSettings.raise();
}
