#include "game/ui/settings/settings_switches.h"

#include "game/ui/settings/settings_ui_view.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

SettingsSwitches::SettingsSwitches()
    : m_subscriptions(this, {
                                {&SettingsSwitches::model, &SettingsUIModel::onTapticClicked,
                                 &SettingsSwitches::FlipHaptic},
                                {&SettingsSwitches::model, &SettingsUIModel::onSoundSornced,
                                 &SettingsSwitches::FlipSound},
                                {&SettingsSwitches::model, &SettingsUIModel::onMusicClicked,
                                 &SettingsSwitches::FlipMusic},
                            }) {}

void SettingsSwitches::describe(kiln::TypeBuilder<SettingsSwitches>& type) {
    type.field("model", &SettingsSwitches::model);
}

bool SettingsSwitches::IsOn(const char* p_preference) {
    return kiln::preferences().getInt(p_preference, 1) != 0;
}

bool SettingsSwitches::Flip(const char* p_preference) {
    const bool on = !IsOn(p_preference);
    kiln::preferences().setInt(p_preference, on ? 1 : 0);
    kiln::preferences().save();
    onSwitched.raise();
    return on;
}

// By its first frame the screen is bound to its view.
void SettingsSwitches::Start() {
    SettingsUIView& view = View();
    view.ToggleToptic(IsOn(kHapticPreference));
    view.ToggleSFX(IsOn(kSoundPreference));
    view.ToggleMusic(IsOn(kMusicPreference));
}

void SettingsSwitches::FlipHaptic() {
    View().ToggleToptic(Flip(kHapticPreference));
}

void SettingsSwitches::FlipSound() {
    View().ToggleSFX(Flip(kSoundPreference));
}

void SettingsSwitches::FlipMusic() {
    View().ToggleMusic(Flip(kMusicPreference));
}

SettingsUIView& SettingsSwitches::View() const {
    const SettingsUIModel& owned = *model;
    for (SettingsUIView* view : kiln::engine().findObjectsOfType<SettingsUIView>()) {
        if (view->UIModel().get() == &owned) return *view;
    }
    throw kiln::CallbackError("no settings view owns this screen's model");
}
