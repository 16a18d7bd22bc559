// The sound director in a small scene of its own, over a silent audio system and silent haptics
// whose journals show what would have played: which event plays which sound, what the switches
// hold back, and a game that goes on when a sound cannot be read.
#include "game/audio/sound_director.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/ball.h"
#include "game/level/breakable_glass.h"
#include "game/level/coin.h"
#include "game/level/fan.h"
#include "game/level/gumball_machine.h"
#include "game/level/obstacle.h"
#include "game/level/pool.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/settings/settings_switches.h"
#include "game/ui/widgets/button_sound.h"
#include "game_test_env.h"
#include "kiln/audio/audio_system.h"
#include "kiln/base/log.h"
#include "kiln/haptics/haptics.h"

namespace {

using kiln::AudioCue;
using kiln::HapticPulse;
using Op = Gate::GATE_OPERATION;

// Tests raise the game's static events by hand and read the outcome from the journals of the audio
// and haptics systems. No real gate, obstacle or screen takes part, so a failure points at the
// director's mapping or at its limits, not at the level.
class SoundDirectorTest : public ::testing::Test {
protected:
    // The engine, with a silent audio system reading `soundsRoot` (the game's own sounds unless
    // a test gives another folder), and the director on an object of its own.
    void start(const std::filesystem::path& soundsRoot = ORBEL_ASSETS_DIR) {
        // Assigning builds the new engine before the old one is destroyed, so a test that starts
        // twice resets `engine` itself in between.
        engine = env.makeEngine();
        // Both systems are added before the director's object, so they are there when it first
        // looks for them. The last test leaves them out and gets an error line for each.
        audio = &engine->addSystem(std::make_unique<kiln::AudioSystem>(
            soundsRoot, kiln::AudioSettings{.output = kiln::AudioOutput::Silent}));
        haptics = &engine->addSystem(std::make_unique<kiln::Haptics>(kiln::HapticsOutput::Silent));
        engine->createObject("Sound").addComponent<SoundDirector>();
        // One frame lets the director come up: tests expect the music to be playing as soon as
        // start() returns.
        engine->frame();
    }
    // Only writes the preference. A running director hears of the change through
    // SettingsSwitches::onSwitched, which the test has to raise afterwards.
    void setSwitch(const char* preference, bool on) {
        engine->preferences().setInt(preference, on ? 1 : 0);
    }

    // The effects played since the last call, by asset path.
    std::vector<std::string> takeEffects() {
        std::vector<std::string> clips;
        for (const AudioCue& cue : audio->journal()) {
            if (cue.kind == AudioCue::Kind::Effect) clips.push_back(cue.clip);
        }
        // This drops the music cues along with the effects, so a test that wants musicCues() for
        // its whole run must not call takeEffects() first.
        audio->clearJournal();
        return clips;
    }
    std::vector<AudioCue::Kind> musicCues() const {
        std::vector<AudioCue::Kind> cues;
        for (const AudioCue& cue : audio->journal()) {
            // Whatever is not an effect counts as a music cue, in journal order. The journal is
            // left as it is, so the cues go back to the last clearing.
            if (cue.kind != AudioCue::Kind::Effect) cues.push_back(cue.kind);
        }
        return cues;
    }

    // Declared before `engine` and so destroyed after it: the engine goes while the environment it
    // was made from still exists.
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    // Owned by the engine. Both pointers are null until start() and dangle once `engine` is reset,
    // until the next start() sets them again.
    kiln::AudioSystem* audio = nullptr;
    kiln::Haptics* haptics = nullptr;
};

using Strings = std::vector<std::string>;
using Pulses = std::vector<HapticPulse>;

TEST_F(SoundDirectorTest, EachGameEventPlaysItsSoundAndPulse) {
    start();
    // The pick-up event carries a pointer to the collectible, and its type picks the sound: a
    // Coin, a Ball and a plain Collectible share one object here but give coin.wav,
    // ball_pickup.wav and silence.
    kiln::SceneObject& pickups = engine->createObject("Pick-ups");
    Coin& coin = pickups.addComponent<Coin>();
    Ball& ball = pickups.addComponent<Ball>();
    Collectible& plain = pickups.addComponent<Collectible>();
    // One row of the table: `raise` fires the event, and `sounds` and `pulses` are the complete
    // expected outcome, so an empty list demands that nothing plays.
    struct Case {
        const char* what;
        std::function<void()> raise;
        Strings sounds;
        Pulses pulses;
    };
    const std::string tick = "audio/glass_tick.wav", crack = "audio/glass_crack.wav",
                      shatter = "audio/glass_shatter.wav";
    // Hit points choose the glass sound by what is left: 4 and 3 tick, 2 and 1 crack, 0 shatters
    // with a strong pulse. An obstacle hit itself gives only a pulse, because its sound comes with
    // the hit-point event. Panel steps run the other way, counting damage: 1 ticks, 2 and 3 crack.
    const Case cases[] = {
        {"add gate", [] { Gate::onEnterGates.raise(Op::ADD, 2); }, {"audio/gate_good.wav"}, {}},
        {"multiply gate",
         [] { Gate::onEnterGates.raise(Op::MULTIPLY, 2); },
         {"audio/gate_good.wav"},
         {}},
        {"subtract gate", [] { Gate::onEnterGates.raise(Op::SUB, 2); }, {"audio/gate_bad.wav"}, {}},
        {"divide gate",
         [] { Gate::onEnterGates.raise(Op::DIVIDE, 2); },
         {"audio/gate_bad.wav"},
         {}},
        {"gate without operation", [] { Gate::onEnterGates.raise(Op::NONE, 2); }, {}, {}},
        {"obstacle hit", [] { Obstacle::onHitPlayer.raise(1.0f); }, {}, {HapticPulse::Short}},
        {"knock that costs nothing", [] { PlayerData::onPlayerReduceHP.raise(4); }, {tick}, {}},
        {"first crack", [] { PlayerData::onPlayerReduceHP.raise(3); }, {tick}, {}},
        {"second crack", [] { PlayerData::onPlayerReduceHP.raise(2); }, {crack}, {}},
        {"last hit point", [] { PlayerData::onPlayerReduceHP.raise(1); }, {crack}, {}},
        {"broken", [] { PlayerData::onPlayerReduceHP.raise(0); }, {shatter}, {HapticPulse::Strong}},
        {"fall", [] { PlayerData::onPlayerFall.raise(); }, {}, {HapticPulse::Strong}},
        {"break-open",
         [] {
             // Shares its sound with "broken" above and "glass panel" below, so these rows rely on
             // the pause at the end of the loop.
             OrbelController::onBreakBall.raise({0, 0, 0});
         },
         {shatter},
         {HapticPulse::Strong}},
        {"glass panel", [] { BreakableGlass::onBreakChain.raise(); }, {shatter}, {}},
        {"panel's first damage", [] { BreakableGlass::onGlassStep.raise(1); }, {tick}, {}},
        {"panel's second damage", [] { BreakableGlass::onGlassStep.raise(2); }, {crack}, {}},
        {"panel's last damage", [] { BreakableGlass::onGlassStep.raise(3); }, {crack}, {}},
        {"water", [] { Pool::onSplash.raise(); }, {"audio/splash.wav"}, {}},
        {"fan", [] { Fan::onBallEntered.raise(); }, {"audio/fan_whoosh.wav"}, {}},
        {"gumball machine",
         [] { GumballMachine::onBallParked.raise(); },
         {"audio/gumball_plop.wav"},
         {}},
        {"coin",
         [&] { Collectible::onCollideWithPlayer.raise(&coin, 10); },
         {"audio/coin.wav"},
         {}},
        {"ball pick-up",
         [&] { Collectible::onCollideWithPlayer.raise(&ball, 3); },
         {"audio/ball_pickup.wav"},
         {}},
        {"plain pick-up", [&] { Collectible::onCollideWithPlayer.raise(&plain, 3); }, {}, {}},
        {"empty pick-up", [] { Collectible::onCollideWithPlayer.raise(nullptr, 3); }, {}, {}},
        {"win",
         [] { Vantorel::PostGameUIController::onResultShown.raise(true); },
         {"audio/win.wav"},
         {}},
        {"loss",
         [] { Vantorel::PostGameUIController::onResultShown.raise(false); },
         {"audio/lose.wav"},
         {}},
        {"button", [] { ButtonSound::onClicked.raise(); }, {"audio/ui_click.wav"}, {}},
    };
    kiln::LogCapture capture;
    // Empties the journal, so that the first row is not charged with anything start() left there.
    takeEffects();
    std::size_t pulsesBefore = haptics->journal().size();
    for (const Case& c : cases) {
        c.raise();
        EXPECT_EQ(takeEffects(), c.sounds) << c.what;
        // The haptics journal is not cleared between rows. The pulses of this row are those past
        // the length noted after the row before.
        const Pulses pulses(haptics->journal().begin() + pulsesBefore, haptics->journal().end());
        EXPECT_EQ(pulses, c.pulses) << c.what;
        pulsesBefore = haptics->journal().size();
        // Neighbouring rows can share a clip, as the add and multiply gates do with gate_good.wav.
        // Without the pause the limit on repeats would swallow the second one.
        engine->runFor(0.1f);  // apart, as events of a level are
    }
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 0u) << "every game sound exists";
}

TEST_F(SoundDirectorTest, TheSameSoundStartsAtMostOnceInAShortWhile) {
    start();
    kiln::SceneObject& pickups = engine->createObject("Pick-ups");
    Coin& coin = pickups.addComponent<Coin>();
    takeEffects();
    // Two coins and two gates in one step: each sound once.
    Collectible::onCollideWithPlayer.raise(&coin, 1);
    Collectible::onCollideWithPlayer.raise(&coin, 1);
    Gate::onEnterGates.raise(Op::ADD, 2);
    // A different operation but the same clip as the line above: the limit goes by sound, not by
    // event, so this one stays silent.
    Gate::onEnterGates.raise(Op::MULTIPLY, 2);
    EXPECT_EQ(takeEffects(), (Strings{"audio/coin.wav", "audio/gate_good.wav"}));
    engine->runFor(0.1f);
    Collectible::onCollideWithPlayer.raise(&coin, 1);
    EXPECT_EQ(takeEffects(), Strings{"audio/coin.wav"}) << "a tenth of a second later: again";

    // Balls parking three a frame: at 60 frames a second, a plop every sixth frame.
    std::vector<std::size_t> plopsPerFrame;
    for (int frame = 0; frame < 12; ++frame) {
        for (int ball = 0; ball < 3; ++ball) GumballMachine::onBallParked.raise();
        // Taken before the frame advances, so the number belongs to the three balls parked in this
        // very frame.
        plopsPerFrame.push_back(takeEffects().size());
        engine->frame();
    }
    // The plop of frame 0 holds back frames 1 to 5, the last of them 5/60 s or about 0.083 s
    // later. Frame 6 comes at 6/60 = 0.1 s and plays again, so 36 parked balls give two plops.
    EXPECT_EQ(plopsPerFrame, (std::vector<std::size_t>{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(SoundDirectorTest, TheMusicLoopsWhileEnabledAndFollowsItsSwitch) {
    start();
    EXPECT_EQ(audio->music(), "audio/music.wav");
    setSwitch(SettingsSwitches::kMusicPreference, false);
    SettingsSwitches::onSwitched.raise();
    EXPECT_EQ(audio->music(), "");
    SettingsSwitches::onSwitched.raise();  // another switch flipped: the music stays off
    setSwitch(SettingsSwitches::kMusicPreference, true);
    SettingsSwitches::onSwitched.raise();
    SettingsSwitches::onSwitched.raise();  // already playing: not restarted from its start
    EXPECT_EQ(audio->music(), "audio/music.wav");
    // Deactivating the director's object has to stop the music too, though its switch is still on.
    engine->findObject("Sound")->setActive(false);
    EXPECT_EQ(audio->music(), "");
    using Kind = AudioCue::Kind;
    // Four cues for four real changes: start, switch off, switch on, object deactivated. The two
    // repeated onSwitched raises must add none, which the name of the playing music alone would
    // not show.
    EXPECT_EQ(musicCues(), (std::vector<Kind>{Kind::MusicStarted, Kind::MusicStopped,
                                              Kind::MusicStarted, Kind::MusicStopped}));
}

// Saved switches hold from the start; the sound switch silences the effects but not the music,
// the haptics switch the pulses only.
TEST_F(SoundDirectorTest, SwitchesSavedOffHoldFromTheStart) {
    struct Case {
        bool sound, music, haptics;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false},
                         Case{false, false, false}}) {
        {
            // The switches must be in the file before start() makes the engine that reads them; no
            // onSwitched is raised here to announce them later.
            kiln::Preferences saved(env.preferencesFile());  // as a run before this one left them
            saved.setInt(SettingsSwitches::kSoundPreference, c.sound ? 1 : 0);
            saved.setInt(SettingsSwitches::kMusicPreference, c.music ? 1 : 0);
            saved.setInt(SettingsSwitches::kHapticPreference, c.haptics ? 1 : 0);
            ASSERT_TRUE(saved.save());
        }
        start();
        EXPECT_EQ(audio->music(), c.music ? "audio/music.wav" : "");
        // Zero hit points give the shatter and a strong pulse, the gate below only a sound. That
        // makes two effects and one pulse when both switches are on.
        PlayerData::onPlayerReduceHP.raise(0);
        Gate::onEnterGates.raise(Op::ADD, 1);
        EXPECT_EQ(takeEffects().size(), c.sound ? 2u : 0u);
        EXPECT_EQ(haptics->journal().size(), c.haptics ? 1u : 0u);
        // Ends this director before the next round. The events are static, so two living directors
        // would both answer them.
        engine = nullptr;
    }
}

TEST_F(SoundDirectorTest, AMissingOrDamagedSoundLogsOneLineNamingItAndTheGameGoesOn) {
    env.assets().write("audio/coin.wav", "RIFF\x10\0\0\0WAVEfmt broken");
    // Has to exist before start(), since the music is asked for there and its missing file is
    // logged at that point.
    kiln::LogCapture capture;
    start(env.assets().path());  // here only the damaged coin: every other sound is missing
    EXPECT_EQ(audio->music(), "");
    // Three rounds ask for the same two sounds again and again, to show that a failed file is
    // reported on the first try and not on later ones.
    for (int k = 0; k < 3; ++k) {
        Coin& coin = engine->createObject("Coin").addComponent<Coin>();
        Collectible::onCollideWithPlayer.raise(&coin, 1);
        Gate::onEnterGates.raise(Op::ADD, 2);
        Obstacle::onHitPlayer.raise(1.0f);
        engine->frame();
    }
    // One line per file, not per attempt: the coin, the good gate and the music.
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 3u);
    EXPECT_EQ(capture.countContaining("assets/audio/coin.wav: not a WAV file"), 1u);
    EXPECT_EQ(capture.countContaining("assets/audio/gate_good.wav: no such file"), 1u);
    EXPECT_EQ(capture.countContaining("assets/audio/music.wav: no such file"), 1u);
    EXPECT_TRUE(takeEffects().empty());
    // One short pulse for each of the three obstacle hits, though they are only a frame apart.
    EXPECT_EQ(haptics->journal().size(), 3u) << "the pulses went on";
}

TEST_F(SoundDirectorTest, WithoutAnAudioSystemOrHapticsItSaysSoOnceAndTheGameGoesOn) {
    // Made without start(), which would add the two systems that have to be absent here.
    engine = env.makeEngine();
    kiln::LogCapture capture;
    engine->createObject("Sound").addComponent<SoundDirector>();
    // Every round needs the audio system for the gate, the shatter and the music switch, and the
    // haptics for the strong pulse, yet the three rounds together log just one line for each
    // absent system.
    for (int k = 0; k < 3; ++k) {
        Gate::onEnterGates.raise(Op::ADD, 2);
        PlayerData::onPlayerReduceHP.raise(0);
        SettingsSwitches::onSwitched.raise();
        engine->frame();
    }
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 2u);
    EXPECT_EQ(capture.countContaining("no audio system"), 1u);
    EXPECT_EQ(capture.countContaining("no haptics"), 1u);
}

}  // namespace
