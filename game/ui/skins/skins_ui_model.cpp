/*
 * Passes clicks on the skins screen's close button on as onCloseClicked, so that listeners need
 * not know the button. The subscription names the btnClose member, and describe registers that
 * member as a field.
 */
#include "game/ui/skins/skins_ui_model.h"

#include "kiln/core/type_registry.h"

SkinsUIModel::SkinsUIModel()
    : m_subscriptions(this, {{&SkinsUIModel::btnClose, &kiln::ui::Button::onClick,
                              &SkinsUIModel::ClickClose}}) {}

void SkinsUIModel::describe(kiln::TypeBuilder<SkinsUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("parentCards", &SkinsUIModel::parentCards)
        .field("txtMoney", &SkinsUIModel::txtMoney)
        .field("txtMessage", &SkinsUIModel::txtMessage)
        .field("btnClose", &SkinsUIModel::btnClose);
}

void SkinsUIModel::ClickClose() {
    onCloseClicked.raise();
}
