// SoundDirector: voices the game. It sits once in the main scene, listens to the game's events and
// plays the matching sound through the engine's audio system, and a vibration through its
// haptics, as the settings switches allow:
//   a gate: a rising chime for one that adds or multiplies, a falling one for one that subtracts
//     or divides (a gate without an operation is silent);
//   a hit on the glass ball: a short pulse; the hit points it leaves decide the sound, a tick
//     while the ball has at least MAX_HP - 1 left, a heavier crack below that, the shatter and a
//     strong pulse at none;
//   a fall off the track: a strong pulse;
//   the ball breaking open at the finish, and a breakable glass panel breaking: the shatter (the
//     break-open with a strong pulse); each further stage of damage of the panel: the tick at the
//     first, the heavier crack after it;
//   a coin: the coin blip; a ball pick-up: the bubbly pop;
//   the ball falling into water: the splash; the ball entering a fan: the whoosh;
//   each coloured ball coming to rest in the gumball machine: the plop, at most one every
//     kPlopSpacing seconds, so that a stream of balls patters instead of piling up into one
//     loud thud;
//   the post-game screen showing a win or a loss: the win or the lose stinger;
//   a click of any ButtonSound: the click.
// One sound starts at most once every kSameSoundSpacing seconds (the plop every kPlopSpacing):
// two coins or gates in one step sound as one, a little louder would only crowd the mix.
// The music loops while the director is enabled and the music switch is on. The switches are
// read as saved: when sound is off no effect plays, when haptics are off no pulse starts, and a
// flip of a switch (SettingsSwitches::onSwitched) takes effect at once.
//
// Without an audio system or haptics in the engine (a wiring fault of the program, not of the
// scene), it logs one line for each and the game goes on without them.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "game/level/gate.h"
#include "kiln/core/component.h"
#include "kiln/core/subscriptions.h"

class Collectible;

namespace kiln {
class AudioSystem;
class Haptics;
enum class HapticPulse;
}  // namespace kiln

class SoundDirector : public kiln::Component {
public:
    // Seconds of game time at least between two starts of the same sound.
    static constexpr double kSameSoundSpacing = 0.05;
    static constexpr double kPlopSpacing = 0.09;

    SoundDirector();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEnterGates(Gate::GATE_OPERATION p_operation, float p_factor);
    void OnHitPlayer(float p_damage);
    void OnPlayerReduceHP(int p_currentHP);
    void OnPlayerFall();
    void OnBreakBall(glm::vec3 p_position);
    void OnBreakChain();
    void OnGlassStep(int p_stage);
    void OnSplash();
    void OnFanEntered();
    void OnBallParked();
    void OnCollideWithPlayer(Collectible* p_collectible, int p_amount);
    void OnResultShown(bool p_won);
    void OnButtonClicked();
    void OnSwitched();

    // Plays an effect when the sound switch is on and the same one did not start less than
    // `p_spacing` seconds ago.
    void Play(const char* p_clip, double p_spacing = kSameSoundSpacing);
    // Starts a pulse when the haptics switch is on.
    void Pulse(kiln::HapticPulse p_pulse);
    // Starts or stops the music as the music switch says.
    void ApplyMusicSwitch();
    kiln::AudioSystem* Audio();
    kiln::Haptics* Haptics();

    // When each sound last started, in game time.
    std::map<std::string, double, std::less<>> m_startedAt;
    bool m_warnedNoAudio = false;
    bool m_warnedNoHaptics = false;

    kiln::Subscriptions m_subscriptions;
};
