/*
 * Keeps three on/off settings in the engine's preferences and the settings screen's images in step
 * with them. Start shows the saved states once; after that each switch click arrives as an event
 * of the model and runs a Flip handler, which stores the opposite value, raises onSwitched and
 * hands the new state to the view. The view isn't held: it is looked up through the shared model
 * on each use.
 */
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

bool SettingsSwitches::IsOn(const kiln::Preferences& p_preferences, const char* p_preference) {
    // The default of 1 makes a setting that was never saved read as on, so its first flip stores
    // 0.
    return p_preferences.getInt(p_preference, 1) != 0;
}

bool SettingsSwitches::Flip(const char* p_preference) {
    kiln::Preferences& preferences = engine().preferences();
    // The order matters: the value is stored and saved before onSwitched goes out, so a handler
    // that reads the preference sees the new state.
    const bool on = !IsOn(preferences, p_preference);
    preferences.setInt(p_preference, on ? 1 : 0);
    preferences.save();
    onSwitched.raise();
    return on;
}

// By its first frame the screen is bound to its view.
void SettingsSwitches::Start() {
    SettingsUIView& view = View();
    const kiln::Preferences& preferences = engine().preferences();
    view.ToggleToptic(IsOn(preferences, kHapticPreference));
    view.ToggleSFX(IsOn(preferences, kSoundPreference));
    view.ToggleMusic(IsOn(preferences, kMusicPreference));
}

void SettingsSwitches::FlipHaptic() {
    // View() is evaluated before its argument, so when no view is found it throws before Flip has
    // changed anything.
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
    for (SettingsUIView* view : engine().findObjectsOfType<SettingsUIView>()) {
        // Models are compared by address, so another settings view with its own model is passed
        // over.
        if (view->UIModel().get() == &owned) return *view;
    }
    throw kiln::CallbackError("no settings view owns this screen's model");
}
