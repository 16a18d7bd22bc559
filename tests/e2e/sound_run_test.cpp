// The game's own main scene and first level with a silent audio system and silent haptics, whose
// journals show what would have played: a scripted run plays the sounds of its events in order,
// and the settings screen's switches, clicked as a player would, turn sound, music and haptics
// off and on. Track elements that a level does not have yet are stood in for by raising their
// events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/level/finish_line.h"
#include "game/level/gate.h"
#include "game/level/gumball_machine.h"
#include "game/level/obstacle.h"
#include "game/ui/main_menu/main_menu_ui_model.h"
#include "game/ui/settings/settings_switches.h"
#include "game/ui/settings/settings_ui_model.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/audio/audio_system.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/haptics/haptics.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"

namespace {

using Strings = std::vector<std::string>;
using kiln::HapticPulse;

class SoundRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = orbel_test::makeHeadlessGame(env);
        script = orbel_test::scriptedPlayer(*engine);
        audio = &engine->addSystem(std::make_unique<kiln::AudioSystem>(
            engine->assets(), kiln::AudioSettings{.output = kiln::AudioOutput::Silent}));
        haptics = &engine->addSystem(std::make_unique<kiln::Haptics>(kiln::HapticsOutput::Silent));
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene("main"));
        engine->runFor(1.5f);
        ball = engine->findObjectOfType<OrbelController>();
        ASSERT_NE(ball, nullptr);
    }

    // A tap on open ground starts the level.
    void startLevel() {
        script->tap(engine->time().frameCount + 2, orbel_test::kPlayTap);
        engine->runFor(0.3f);
    }
    Strings effects() const {
        Strings clips;
        for (const kiln::AudioCue& cue : audio->journal()) {
            if (cue.kind == kiln::AudioCue::Kind::Effect) clips.push_back(cue.clip);
        }
        return clips;
    }
    void click(const kiln::Ref<kiln::ui::Button>& button) {
        ASSERT_TRUE(button->click());
        engine->frame();
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::ScriptedInput> script;
    kiln::AudioSystem* audio = nullptr;
    kiln::Haptics* haptics = nullptr;
    OrbelController* ball = nullptr;
};

TEST_F(SoundRunTest, AScriptedRunPlaysTheSoundsOfItsEventsInOrder) {
    kiln::LogCapture capture;
    startLevel();
    ASSERT_EQ(audio->music(), "audio/music.wav") << "the music plays from the main menu on";
    Gate::onEnterGates.raise(Gate::GATE_OPERATION::MULTIPLY, 2.0f);
    engine->runFor(0.5f);
    Obstacle::onHitPlayer.raise(1.0f);  // the level's listeners take one hit point off
    engine->runFor(0.5f);
    // The finish: the ball breaks open, and the gumball machine has taken the balls in.
    ball->BreakOuterBallForWin(ball->node().position());
    FinishLine::onReachedFinishLine.raise();
    engine->runFor(1.0f);
    GumballMachine::onDone.raise();
    engine->runFor(1.5f);
    EXPECT_EQ(effects(),
              (Strings{"audio/gate_good.wav", "audio/glass_tick.wav", "audio/glass_shatter.wav"}))
        << "the post-game screen waits 2 s before the win";
    engine->runFor(1.0f);
    EXPECT_EQ(effects(), (Strings{"audio/gate_good.wav", "audio/glass_tick.wav",
                                  "audio/glass_shatter.wav", "audio/win.wav"}));
    EXPECT_EQ(haptics->journal(),
              (std::vector<HapticPulse>{HapticPulse::Short, HapticPulse::Strong}));
    EXPECT_EQ(capture.countContaining("audio:"), 0u) << "every sound was read";
}

TEST_F(SoundRunTest, TheSettingsSwitchesTurnSoundMusicAndHapticsOffAndOnAtOnce) {
    auto* menu = engine->findObjectOfType<MainMenuUIModel>();
    ASSERT_NE(menu, nullptr);
    click(menu->btnSettings);
    auto* settings = engine->findObjectOfType<SettingsUIModel>();
    ASSERT_NE(settings, nullptr) << "the settings screen opened";
    EXPECT_EQ(effects(), Strings{"audio/ui_click.wav"});

    click(settings->btnMusic);
    EXPECT_EQ(audio->music(), "");
    click(settings->btnSound);
    click(settings->btnTaptic);
    const std::size_t clicksBefore = effects().size();
    startLevel();
    Gate::onEnterGates.raise(Gate::GATE_OPERATION::ADD, 2.0f);
    Obstacle::onHitPlayer.raise(1.0f);
    engine->frame();
    EXPECT_EQ(effects().size(), clicksBefore) << "no effect with sound off";
    EXPECT_TRUE(haptics->journal().empty()) << "no pulse with haptics off";
    EXPECT_EQ(audio->music(), "") << "no music with music off";

    click(settings->btnMusic);
    EXPECT_EQ(audio->music(), "audio/music.wav");
    click(settings->btnSound);
    click(settings->btnTaptic);
    Gate::onEnterGates.raise(Gate::GATE_OPERATION::SUB, 2.0f);
    Obstacle::onHitPlayer.raise(1.0f);  // the second hit: two hit points left
    EXPECT_EQ(effects().back(), "audio/glass_crack.wav");
    EXPECT_EQ(effects()[effects().size() - 2], "audio/gate_bad.wav");
    EXPECT_EQ(haptics->journal(), std::vector<HapticPulse>{HapticPulse::Short});
    EXPECT_TRUE(SettingsSwitches::IsOn(engine->preferences(), SettingsSwitches::kSoundPreference));
}

}  // namespace
