/*
 * Turns clicks on the four buttons into events of the model, so that listeners link to the model
 * and need not know the buttons. The constructor pairs each button's onClick with a private
 * handler, and each handler raises one event.
 */
#include "game/ui/settings/settings_ui_model.h"

#include "kiln/core/type_registry.h"

// The table names members, not button objects, so it can be given here although the button
// references are still empty during construction.
SettingsUIModel::SettingsUIModel()
    : m_subscriptions(this, {
                                {&SettingsUIModel::btnTaptic, &kiln::ui::Button::onClick,
                                 &SettingsUIModel::ClickTaptic},
                                {&SettingsUIModel::btnSound, &kiln::ui::Button::onClick,
                                 &SettingsUIModel::ClickSound},
                                {&SettingsUIModel::btnMusic, &kiln::ui::Button::onClick,
                                 &SettingsUIModel::ClickMusic},
                                {&SettingsUIModel::btnClose, &kiln::ui::Button::onClick,
                                 &SettingsUIModel::ClickClose},
                            }) {}

void SettingsUIModel::describe(kiln::TypeBuilder<SettingsUIModel>& type) {
    // The strings are separate from the C++ names: renaming a member does not rename its
    // registered field.
    type.inherits<Vantorel::MVCUIModel>()
        .field("btnTaptic", &SettingsUIModel::btnTaptic)
        .field("imgTapticON", &SettingsUIModel::imgTapticON)
        .field("imgTapticOFF", &SettingsUIModel::imgTapticOFF)
        .field("btnSound", &SettingsUIModel::btnSound)
        .field("imgSFXON", &SettingsUIModel::imgSFXON)
        .field("imgSFXOFF", &SettingsUIModel::imgSFXOFF)
        .field("btnMusic", &SettingsUIModel::btnMusic)
        .field("imgMusicON", &SettingsUIModel::imgMusicON)
        .field("imgMusicOFF", &SettingsUIModel::imgMusicOFF)
        .field("btnClose", &SettingsUIModel::btnClose);
}

void SettingsUIModel::ClickTaptic() {
    onTapticClicked.raise();
}

void SettingsUIModel::ClickSound() {
    // The listener table in the view's source names this event too, so a rename must cover both.
    onSoundSornced.raise();
}

void SettingsUIModel::ClickMusic() {
    onMusicClicked.raise();
}

void SettingsUIModel::ClickClose() {
    onCloseClicked.raise();
}
