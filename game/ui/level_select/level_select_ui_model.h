// LevelSelectUIModel: the level-select screen's template root; the level buttons go under its
// list's content node, and its close button hides the screen.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"

class LevelSelectUIModel : public Vantorel::MVCUIModel {
public:
    LevelSelectUIModel();

    static void describe(kiln::TypeBuilder<LevelSelectUIModel>& type);

    // Raised by a click on btnClose.
    kiln::Event<> onCloseClicked;

    kiln::Ref<kiln::SceneNode> parentLevelButtons;
    kiln::Ref<kiln::ui::Button> btnClose;

private:
    void ClickClose();

    kiln::Subscriptions m_subscriptions;
};
