// PostGameUIModel: the post-game screen's widgets — the win and lose panels, the level and money
// texts, the play button and the win panel's tap button — on the root of its template.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"
#include "kiln/ui/text.h"

class PostGameUIModel : public Vantorel::MVCUIModel {
public:
    PostGameUIModel();

    static void describe(kiln::TypeBuilder<PostGameUIModel>& type);

    // Raised by a click on the play button or on the tap button.
    kiln::Event<> onClickPlay;
    kiln::Ref<kiln::ui::Button> btnPlay;
    // Continues as well; switched on for the win panel only.
    kiln::Ref<kiln::ui::Button> btnTap;
    kiln::Ref<kiln::SceneObject> goWin;
    kiln::Ref<kiln::SceneObject> goLose;
    kiln::Ref<kiln::ui::Text> txtMoneyCollectedOnCurrentLevel;
    kiln::Ref<kiln::ui::Text> txtCurrentMoney;
    kiln::Ref<kiln::ui::Text> txtLevel;

private:
    void OnClickPlay();

    kiln::Subscriptions m_subscriptions;
};
