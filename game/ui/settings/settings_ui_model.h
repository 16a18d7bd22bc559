// SettingsUIModel: the settings screen's widgets — the haptics, sound and music switches, each
// with its ON and OFF image, and the close button — on the root of its template.
#pragma once

#include "game/ui/framework/mvc_ui_model.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/ui/button.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"
#include "kiln/ui/image.h"

class SettingsUIModel : public Vantorel::MVCUIModel {
public:
    SettingsUIModel();

    static void describe(kiln::TypeBuilder<SettingsUIModel>& type);

    // Raised by a click on the switch or button of the same name.
    kiln::Event<> onTapticClicked;
    kiln::Event<> onSoundSornced;
    kiln::Event<> onMusicClicked;
    kiln::Event<> onCloseClicked;

    kiln::Ref<kiln::ui::Button> btnTaptic;
    kiln::Ref<kiln::ui::Image> imgTapticON;
    kiln::Ref<kiln::ui::Image> imgTapticOFF;
    kiln::Ref<kiln::ui::Button> btnSound;
    kiln::Ref<kiln::ui::Image> imgSFXON;
    kiln::Ref<kiln::ui::Image> imgSFXOFF;
    kiln::Ref<kiln::ui::Button> btnMusic;
    kiln::Ref<kiln::ui::Image> imgMusicON;
    kiln::Ref<kiln::ui::Image> imgMusicOFF;
    kiln::Ref<kiln::ui::Button> btnClose;

private:
    void ClickTaptic();
    void ClickSound();
    void ClickMusic();
    void ClickClose();

    kiln::Subscriptions m_subscriptions;
};
