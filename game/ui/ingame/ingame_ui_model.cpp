/*
 * Exposes the HUD's widgets to the designer under their field names and turns a call of the
 * restart handler into the onClickRestart event, which a listener receives through the view.
 */
#include "game/ui/ingame/ingame_ui_model.h"

#include "kiln/core/type_registry.h"

void IngameUIModel::describe(kiln::TypeBuilder<IngameUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("btnRestart", &IngameUIModel::btnRestart)
        .field("txtLevel", &IngameUIModel::txtLevel)
        .field("txtBall", &IngameUIModel::txtBall)
        .field("txtMoney", &IngameUIModel::txtMoney)
        .field("imgLevelProgress", &IngameUIModel::imgLevelProgress)
        .method("OnClickRestart", &IngameUIModel::OnClickRestart);
}

void IngameUIModel::OnClickRestart() {
    onClickRestart.raise();
}
