// PauseUIModel: the pause screen's widgets — resume, restart and settings — on the root of its
// template. Resume is wired here; the restart button restarts through its RestartLevelButton,
// whose designer-bound calls reach OnClickRestart by name, and the settings button opens the
// settings screen through its OpenScreenButton.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"

class PauseUIModel : public Vantorel::MVCUIModel {
public:
    PauseUIModel();

    static void describe(kiln::TypeBuilder<PauseUIModel>& type);

    // Raised by a click on btnResume.
    kiln::Event<> onClickResume;
    // Raised by the model's restart handler (callable by name as "OnClickRestart"), just before
    // the level restarts.
    kiln::Event<> onClickRestart;

    kiln::Ref<kiln::ui::Button> btnResume;
    kiln::Ref<kiln::ui::Button> btnRestart;
    kiln::Ref<kiln::ui::Button> btnSettings;

private:
    void ClickResume();
    void OnClickRestart();

    kiln::Subscriptions m_subscriptions;
};
