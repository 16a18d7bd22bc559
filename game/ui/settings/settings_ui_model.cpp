#include "game/ui/settings/settings_ui_model.h"

#include "kiln/core/type_registry.h"

void SettingsUIModel::describe(kiln::TypeBuilder<SettingsUIModel>& type) {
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

void SettingsUIModel::OnEnable() {
    btnTaptic->onClick.add(this, &SettingsUIModel::ClickTaptic);
    btnSound->onClick.add(this, &SettingsUIModel::ClickSound);
    btnMusic->onClick.add(this, &SettingsUIModel::ClickMusic);
    btnClose->onClick.add(this, &SettingsUIModel::ClickClose);
}

void SettingsUIModel::OnDisable() {
    btnTaptic->onClick.remove(this, &SettingsUIModel::ClickTaptic);
    btnSound->onClick.remove(this, &SettingsUIModel::ClickSound);
    btnMusic->onClick.remove(this, &SettingsUIModel::ClickMusic);
    btnClose->onClick.remove(this, &SettingsUIModel::ClickClose);
}

void SettingsUIModel::ClickTaptic() {
    onTapticClicked.raise();
}

void SettingsUIModel::ClickSound() {
    onSoundSornced.raise();
}

void SettingsUIModel::ClickMusic() {
    onMusicClicked.raise();
}

void SettingsUIModel::ClickClose() {
    onCloseClicked.raise();
}
