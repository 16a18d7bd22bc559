/*
 * Turns the game's events into sounds, haptic pulses and music. The subscriptions made in the
 * constructor lead each event to a handler, which picks a clip or a pulse and passes it to Play or
 * Pulse. Those two read the player's switch on every call, then ask the engine for the system that
 * does the work, and do nothing if it is absent. Music goes its own way through ApplyMusicSwitch,
 * run on enable and after every switch change.
 */
#include "game/audio/sound_director.h"

#include "game/audio/game_sounds.h"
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
#include "kiln/audio/audio_system.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/haptics/haptics.h"

// The list is written here rather than in the header so that the header needs none of the
// events' owners.
SoundDirector::SoundDirector()
    : m_subscriptions{
          this,
          {
              {Gate::onEnterGates, &SoundDirector::OnEnterGates},
              {Obstacle::onHitPlayer, &SoundDirector::OnHitPlayer},
              {PlayerData::onPlayerReduceHP, &SoundDirector::OnPlayerReduceHP},
              {PlayerData::onPlayerFall, &SoundDirector::OnPlayerFall},
              {OrbelController::onBreakBall, &SoundDirector::OnBreakBall},
              {BreakableGlass::onBreakChain, &SoundDirector::OnBreakChain},
              {BreakableGlass::onGlassStep, &SoundDirector::OnGlassStep},
              {Pool::onSplash, &SoundDirector::OnSplash},
              {Fan::onBallEntered, &SoundDirector::OnFanEntered},
              {GumballMachine::onBallParked, &SoundDirector::OnBallParked},
              {Collectible::onCollideWithPlayer, &SoundDirector::OnCollideWithPlayer},
              {Vantorel::PostGameUIController::onResultShown, &SoundDirector::OnResultShown},
              {ButtonSound::onClicked, &SoundDirector::OnButtonClicked},
              {SettingsSwitches::onSwitched, &SoundDirector::OnSwitched},
          }} {}

void SoundDirector::OnEnable() {
    ApplyMusicSwitch();
}

void SoundDirector::OnDisable() {
    if (kiln::AudioSystem* audio = Audio()) audio->stopMusic();
}

void SoundDirector::OnEnterGates(Gate::GATE_OPERATION p_operation, float) {
    switch (p_operation) {
        case Gate::GATE_OPERATION::ADD:
        case Gate::GATE_OPERATION::MULTIPLY:
            Play(GameSounds::kGateGood);
            break;
        case Gate::GATE_OPERATION::SUB:
        case Gate::GATE_OPERATION::DIVIDE:
            Play(GameSounds::kGateBad);
            break;
        default:
            break;
    }
}

// Only the pulse belongs to the hit; the glass sounds follow the remaining health, in
// OnPlayerReduceHP.
void SoundDirector::OnHitPlayer(float) {
    Pulse(kiln::HapticPulse::Short);
}

// The zero test must come first, since zero would otherwise count as a crack. If MAX_HP were 3,
// falling to 2 would give the tick, 1 the crack, and 0 the shatter with a strong pulse.
void SoundDirector::OnPlayerReduceHP(int p_currentHP) {
    if (p_currentHP <= 0) {
        Play(GameSounds::kGlassShatter);
        Pulse(kiln::HapticPulse::Strong);
    } else if (p_currentHP < PlayerData::MAX_HP - 1) {
        Play(GameSounds::kGlassCrack);
    } else {
        Play(GameSounds::kGlassTick);
    }
}

void SoundDirector::OnPlayerFall() {
    Pulse(kiln::HapticPulse::Strong);
}

void SoundDirector::OnBreakBall(glm::vec3) {
    Play(GameSounds::kGlassShatter);
    Pulse(kiln::HapticPulse::Strong);
}

void SoundDirector::OnBreakChain() {
    Play(GameSounds::kGlassShatter);
}

void SoundDirector::OnGlassStep(int p_stage) {
    Play(p_stage <= 1 ? GameSounds::kGlassTick : GameSounds::kGlassCrack);
}

void SoundDirector::OnSplash() {
    Play(GameSounds::kSplash);
}

void SoundDirector::OnFanEntered() {
    Play(GameSounds::kFanWhoosh);
}

// Balls may park in quick succession, so a plop that comes less than kPlopSpacing after the last
// one started is dropped, not queued.
void SoundDirector::OnBallParked() {
    Play(GameSounds::kGumballPlop, kPlopSpacing);
}

// The clip depends on the collectible's dynamic type; one that is neither a Coin nor a Ball, or a
// null pointer, makes no sound.
void SoundDirector::OnCollideWithPlayer(Collectible* p_collectible, int) {
    if (dynamic_cast<Coin*>(p_collectible)) {
        Play(GameSounds::kCoin);
    } else if (dynamic_cast<Ball*>(p_collectible)) {
        Play(GameSounds::kBallPickup);
    }
}

void SoundDirector::OnResultShown(bool p_won) {
    Play(p_won ? GameSounds::kWin : GameSounds::kLose);
}

void SoundDirector::OnButtonClicked() {
    Play(GameSounds::kUiClick);
}

// The event doesn't say which switch changed, so the music is brought in line after any of them.
void SoundDirector::OnSwitched() {
    ApplyMusicSwitch();
}

void SoundDirector::Play(const char* p_clip, double p_spacing) {
    if (!SettingsSwitches::IsOn(engine().preferences(), SettingsSwitches::kSoundPreference)) return;
    const double now = engine().time().time;
    const auto started = m_startedAt.find(p_clip);
    // Spacing is counted per clip: with a spacing of 0.1 and a start at 5.0, a call at 5.06 is
    // dropped and one at 5.2 plays.
    if (started != m_startedAt.end() && now - started->second < p_spacing) return;
    kiln::AudioSystem* audio = Audio();
    // The time is noted only when playSound reports success, so a failed start doesn't hold back
    // the next try.
    if (audio && audio->playSound(p_clip)) m_startedAt[p_clip] = now;
}

void SoundDirector::Pulse(kiln::HapticPulse p_pulse) {
    if (!SettingsSwitches::IsOn(engine().preferences(), SettingsSwitches::kHapticPreference))
        return;
    if (kiln::Haptics* haptics = Haptics()) haptics->pulse(p_pulse);
}

// Can be called repeatedly: the track is started only if the audio system isn't already on it, so
// flipping the sound or haptics switch doesn't restart the music.
void SoundDirector::ApplyMusicSwitch() {
    kiln::AudioSystem* audio = Audio();
    if (!audio) return;
    const bool on =
        SettingsSwitches::IsOn(engine().preferences(), SettingsSwitches::kMusicPreference);
    if (!on) {
        audio->stopMusic();
    } else if (audio->music() != GameSounds::kMusic) {
        audio->playMusic(GameSounds::kMusic);
    }
}

// Looks the system up anew on each call and may return null, which callers must check. The flag
// limits the error to one log line, as this runs for every sound.
kiln::AudioSystem* SoundDirector::Audio() {
    kiln::AudioSystem* audio = engine().system<kiln::AudioSystem>();
    if (!audio && !m_warnedNoAudio) {
        m_warnedNoAudio = true;
        kiln::log::error("SoundDirector: the engine has no audio system; the game plays silent");
    }
    return audio;
}

kiln::Haptics* SoundDirector::Haptics() {
    kiln::Haptics* haptics = engine().system<kiln::Haptics>();
    if (!haptics && !m_warnedNoHaptics) {
        m_warnedNoHaptics = true;
        kiln::log::error("SoundDirector: the engine has no haptics; the game runs without them");
    }
    return haptics;
}
