// SettingsSwitches: gives the settings screen's haptics, sound and music switches a state that
// lasts across runs. It sits beside the SettingsUIModel on the screen's template root: when the
// screen starts it shows each saved state through the screen's view, and each click on a switch
// flips that setting, saves it at once, shows it and announces it (the sound director turns the
// sound, music and haptics on and off on that). Each setting is an integer preference, 1 on (also
// when never saved) and 0 off.
#pragma once

#include "game/ui/settings/settings_ui_model.h"
#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class SettingsUIView;
namespace kiln {
class Preferences;
}
class SettingsSwitches : public kiln::Component {
public:
    SettingsSwitches();

    static constexpr const char* kHapticPreference = "settingsHaptic";
    static constexpr const char* kSoundPreference = "settingsSound";
    static constexpr const char* kMusicPreference = "settingsMusic";

    static void describe(kiln::TypeBuilder<SettingsSwitches>& type);

    // Raised after a switch was flipped and saved.
    static inline kiln::Event<> onSwitched;

    // Whether a setting is on, as saved in `p_preferences` (an engine's).
    static bool IsOn(const kiln::Preferences& p_preferences, const char* p_preference);

    // The screen's model, whose switches this keeps.
    kiln::Ref<SettingsUIModel> model;
    void Start() override;

private:
    void FlipHaptic();
    void FlipSound();
    void FlipMusic();
    // Flips and saves one setting; returns its new state.
    bool Flip(const char* p_preference);
    // The view that owns `model`.
    SettingsUIView& View() const;

    kiln::Subscriptions m_subscriptions;
};
