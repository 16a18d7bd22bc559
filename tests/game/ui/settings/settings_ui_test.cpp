// The settings screen on the game's own template: binding order, the switches' ON and OFF
// images, the close button, and switch states kept across runs.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/settings/settings_switches.h"
#include "game/ui/settings/settings_ui_view.h"
#include "ui/screen_fixture.h"

namespace {

using orbel_test::BindingProbe;
using orbel_test::ScreenFixture;

// The accessors look the screen up on each call and keep no reference, so they still work after a
// test has replaced the engine and loaded the screens again.
class SettingsUITest : public ScreenFixture {
protected:
    SettingsUIModel& screen() const { return modelOf<SettingsUIView>("SettingsUIView"); }
    SettingsUIView& view() const { return viewOf<SettingsUIView>("SettingsUIView"); }
};

TEST_F(SettingsUITest, BindingInitsBeforeSubscribingAndHidesLast) {
    BindingProbe probe;
    // 99 is a start value that cannot pass for the expected 0: if the probe's check never ran, the
    // expectation below would fail.
    std::size_t closeListenersAtInit = 99;
    bool showingAtInit = false;
    probe.check = [&] {
        closeListenersAtInit = screen().onCloseClicked.size();
        showingAtInit = screen().parentDisplay->object().activeSelf();
    };
    // The event is raised while the screens load, so the probe is attached through the callback
    // given to loadScreens. Attached after loadScreens returned, it would miss the one call
    // expected below.
    loadScreens("", [&] { settings->onUIINstantiated.add(&probe, &BindingProbe::OnBound); });
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(closeListenersAtInit, 0u) << "InitUI comes before the subscription";
    EXPECT_TRUE(showingAtInit);
    EXPECT_EQ(screen().onCloseClicked.size(), 1u);
    EXPECT_FALSE(settings->IsShowing()) << "created hidden";
}

// One switch: its display operation and its two images.
struct SwitchCase {
    // Member pointers let one test body drive the three switches. A test applies them to the
    // current screen or view, so the table can be built before any engine exists.
    const char* name;
    void (SettingsUIView::*toggle)(bool);
    kiln::Ref<kiln::ui::Image> SettingsUIModel::*on;
    kiln::Ref<kiln::ui::Image> SettingsUIModel::*off;
    kiln::Ref<kiln::ui::Button> SettingsUIModel::*button;
    const char* preference;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of SwitchCase.
// Without it a failing case would be listed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsSwitchTest : public SettingsUITest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Reads the image object's own flag, so the answer also holds while the screen around it is
    // hidden, as after the reload in the click test.
    bool onShows() const { return (screen().*GetParam().on)->gameObject().activeSelf(); }
    bool offShows() const { return (screen().*GetParam().off)->gameObject().activeSelf(); }
};

TEST_P(SettingsSwitchTest, TheToggleLeavesExactlyOneImageOn) {
    loadScreens();
    const SwitchCase& c = GetParam();
    // The sequence repeats both states and crosses between them in both directions. An operation
    // that flipped the images instead of setting them would fail at the second false.
    for (bool state : {false, false, true, true, false}) {
        (view().*c.toggle)(state);
        EXPECT_EQ(onShows(), state);
        EXPECT_EQ(offShows(), !state);
    }
}

TEST_P(SettingsSwitchTest, AClickFlipsTheSettingAndTheNextRunShowsIt) {
    loadScreens();
    settings->ShowUI();
    engine->frame();
    EXPECT_TRUE(onShows()) << "on until the player turns it off";
    EXPECT_FALSE(offShows());

    tap((screen().*GetParam().button)->gameObject());
    EXPECT_FALSE(onShows());
    EXPECT_TRUE(offShows());
    EXPECT_FALSE(SettingsSwitches::IsOn(engine->preferences(), GetParam().preference));

    // The next run reads the saved preference.
    engine.reset();
    // The preferences have to outlive the engine that wrote them: both engines come from the same
    // env, and the old one is destroyed before the new one is made.
    engine = env.makeEngine();
    // The screen size was set on the old engine's input, so the new engine needs it again before
    // the screens load.
    engine->input().setScreenSize(orbel_test::kPhoneScreen);
    loadScreens();
    engine->frame();
    // ShowUI has not been called in this run, so the images must already follow the saved
    // preference while the screen is still hidden.
    EXPECT_FALSE(onShows());
    EXPECT_TRUE(offShows());
    // The sum runs over the three preferences, including the one just switched off: 0 + 1 + 1 = 2.
    int others = 0;
    for (const char* name :
         {SettingsSwitches::kHapticPreference, SettingsSwitches::kSoundPreference,
          SettingsSwitches::kMusicPreference}) {
        others += SettingsSwitches::IsOn(engine->preferences(), name) ? 1 : 0;
    }
    EXPECT_EQ(others, 2) << "the other switches keep their own state";

    // The reloaded screen was created hidden, so it has to be shown before its button can be
    // tapped.
    settings->ShowUI();
    tap((screen().*GetParam().button)->gameObject());
    EXPECT_TRUE(onShows());
    EXPECT_TRUE(SettingsSwitches::IsOn(engine->preferences(), GetParam().preference));
}

// The members in a row must belong to one switch. Pairing the sound button with the music
// preference would still compile, because the types match, and would show up only when the tests
// run.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitchTest,
    ::testing::Values(SwitchCase{"haptics", &SettingsUIView::ToggleToptic,
                                 &SettingsUIModel::imgTapticON, &SettingsUIModel::imgTapticOFF,
                                 &SettingsUIModel::btnTaptic, SettingsSwitches::kHapticPreference},
                      SwitchCase{"sound", &SettingsUIView::ToggleSFX, &SettingsUIModel::imgSFXON,
                                 &SettingsUIModel::imgSFXOFF, &SettingsUIModel::btnSound,
                                 SettingsSwitches::kSoundPreference},
                      SwitchCase{"music", &SettingsUIView::ToggleMusic,
                                 &SettingsUIModel::imgMusicON, &SettingsUIModel::imgMusicOFF,
                                 &SettingsUIModel::btnMusic, SettingsSwitches::kMusicPreference}));

TEST_F(SettingsUITest, EachClickReachesItsOwnListenerOperation) {
    // Records which listener operation each callback reaches.
    struct Recorder : SettingsUIView::IListener {
        std::string heard;
        void OnClickHaptic() override { heard += "H"; }
        void OnClickSound() override { heard += "S"; }
        void OnClickMusic() override { heard += "M"; }
        void OnClickClose() override { heard += "C"; }
    } recorder;
    loadScreens();
    view().Subscribe(recorder);
    settings->ShowUI();
    engine->frame();
    // The taps follow a different order from the listener's declarations, so swapped callbacks
    // would change the string. Close comes last because the controller is subscribed too and hides
    // the screen on it.
    tap(screen().btnMusic->gameObject());
    tap(screen().btnTaptic->gameObject());
    tap(screen().btnSound->gameObject());
    tap(screen().btnClose->gameObject());
    EXPECT_EQ(recorder.heard, "MHSC");
    // The recorder is a local that dies before the fixture's engine does, so it must not stay
    // subscribed past the test body.
    view().Unsubscribe(recorder);
    // Raised directly, since the screen is closed by now and its button cannot be tapped.
    screen().onMusicClicked.raise();
    EXPECT_EQ(recorder.heard, "MHSC");
}

TEST_F(SettingsUITest, TheCloseButtonHidesTheScreenAndShowingItAgainWorks) {
    loadScreens();
    settings->ShowUI();
    tap(screen().btnClose->gameObject());
    EXPECT_FALSE(settings->IsShowing());
    // The second round shows that closing leaves the controller subscribed.
    settings->ShowUI();
    EXPECT_TRUE(settings->IsShowing());
    tap(screen().btnClose->gameObject());
    EXPECT_FALSE(settings->IsShowing());
}

TEST_F(SettingsUITest, DisablingTheControllerUnsubscribesItFromTheView) {
    loadScreens();
    ASSERT_EQ(screen().onCloseClicked.size(), 1u);
    settings->setEnabled(false);
    EXPECT_EQ(screen().onCloseClicked.size(), 0u);
    settings->ShowUI();
    // With the controller's listener gone the event has nobody to call, so the screen that ShowUI
    // has just opened stays open.
    screen().onCloseClicked.raise();
    EXPECT_TRUE(settings->IsShowing()) << "no one hides it now";
}

}  // namespace
