// IngameUIModel: the HUD's widgets — level, balls, money, the progress bar and the restart
// button — on the root of its template. The restart button is not wired to the model's handler
// here: what a restart does is set up in the template.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

class IngameUIModel : public Vantorel::MVCUIModel {
public:
    static void describe(kiln::TypeBuilder<IngameUIModel>& type);

    // Raised by the model's restart handler (callable by name as "OnClickRestart").
    kiln::Event<> onClickRestart;
    kiln::Ref<kiln::ui::Button> btnRestart;
    kiln::Ref<kiln::ui::Text> txtLevel;
    kiln::Ref<kiln::ui::Text> txtBall;
    kiln::Ref<kiln::ui::Text> txtMoney;
    // A filled image: the share of the way to the finish.
    kiln::Ref<kiln::ui::Image> imgLevelProgress;

private:
    void OnClickRestart();
};
