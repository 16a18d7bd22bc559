// MainMenuUIModel: the main menu's widgets — the settings button — on the root of its template.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"

class MainMenuUIModel : public Vantorel::MVCUIModel {
public:
    static void describe(kiln::TypeBuilder<MainMenuUIModel>& type);

    // Raised by a click on the settings button.
    kiln::Event<> onClickSettings;
    kiln::Ref<kiln::ui::Button> btnSettings;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicSettings();
};
