// MainMenuUIModel: the main menu's widgets — the settings button and the number of the level
// that waits — on the root of its template.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"
#include "kiln/ui/text.h"

class MainMenuUIModel : public Vantorel::MVCUIModel {
public:
    MainMenuUIModel();

    static void describe(kiln::TypeBuilder<MainMenuUIModel>& type);

    // Raised by a click on the settings button.
    kiln::Event<> onClickSettings;
    kiln::Ref<kiln::ui::Button> btnSettings;
    // "LEVEL " and the number of the level the tap starts.
    kiln::Ref<kiln::ui::Text> txtLevel;

private:
    void OnClicSettings();

    kiln::Subscriptions m_subscriptions;
};
