// SkinsUIModel: the skins screen's template root: the player's saved coins, a line for what a tap
// could not do, the list the skin cards go under, and the close button.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"
#include "kiln/ui/text.h"

class SkinsUIModel : public Vantorel::MVCUIModel {
public:
    SkinsUIModel();

    static void describe(kiln::TypeBuilder<SkinsUIModel>& type);

    // Raised by a click on btnClose.
    kiln::Event<> onCloseClicked;

    kiln::Ref<kiln::SceneNode> parentCards;
    kiln::Ref<kiln::ui::Text> txtMoney;
    kiln::Ref<kiln::ui::Text> txtMessage;
    kiln::Ref<kiln::ui::Button> btnClose;

private:
    void ClickClose();

    kiln::Subscriptions m_subscriptions;
};
