// AudioSystem: the game's sound, over SDL_mixer. Sound effects play once each on the first free
// one of a fixed set of mixing channels (when all are busy, the one playing longest is cut); one
// music stream loops until it is stopped or replaced. Three volumes multiply: master × effects
// for every effect (times the effect's own volume), master × music for the music.
//
//   auto& audio =
//   engine.addSystem(std::make_unique<kiln::AudioSystem>(engine.assets()));
//   audio.playSound("audio/coin.wav");
//   audio.playMusic("audio/music.wav");
//   audio.setPaused(true);  // the window lost focus: everything holds, nothing new starts
//
// Clips are WAV files named by their asset path, read on first use and kept. A missing or damaged
// file logs one error line naming it, the first time it is asked for; later asks for it play
// nothing and log nothing, and the game goes on.
//
// Silent output has no device and makes no sound: the same calls keep a journal of what would
// have played, for headless runs and tests. Device output that cannot open a device (none on
// the machine, no driver) runs silent instead, after one warning line.
//
// Main thread only; SDL_mixer mixes on its own audio thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/assets/asset_reader.h"
#include "kiln/core/engine_system.h"

namespace kiln {

enum class AudioOutput { Device, Silent };

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    int frequency = 44100;  // of the device, Hz; clips of other rates are converted on load
    int channels = 16;      // sound effects that can sound at once
};

// One line of the silent journal.
struct AudioCue {
    enum class Kind { Effect, MusicStarted, MusicStopped };
    Kind kind;
    std::string clip;     // the asset path; empty for MusicStopped
    float volume = 0.0f;  // the volume it plays at, all three volumes applied
    bool operator==(const AudioCue&) const = default;
};

class AudioSystem : public EngineSystem {
public:
    // Opens the device now (Device output). Clips are asset paths read through `assets` (an
    // assets folder converts to its reader).
    AudioSystem(AssetReader assets, AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // True for Silent output, and for Device output that found no device.
    bool silent() const { return !device_; }

    // Plays `clip` once at `volume` (0 to 1, before the master and effects volumes). Returns
    // false, playing nothing, while paused or when the clip cannot be read.
    bool playSound(std::string_view clip, float volume = 1.0f);
    // Loops `clip` as the music from its start, replacing any music. Returns false when the clip
    // cannot be read (the old music has stopped then too). While paused it starts paused.
    bool playMusic(std::string_view clip);
    // Stops the music; nothing when none plays.
    void stopMusic();
    // The music that plays (or is held by a pause); empty when none.
    const std::string& music() const { return music_; }

    // Each volume is clamped to 0..1; a change reaches the music at once and the effects that
    // start after it.
    void setMasterVolume(float volume);
    void setEffectsVolume(float volume);
    void setMusicVolume(float volume);
    float masterVolume() const { return master_; }
    float effectsVolume() const { return effects_; }
    float musicVolume() const { return musicLevel_; }

    // Holds every playing sound and the music where they are, and refuses new effects, until
    // resumed; for the game losing focus or going to the background.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // What would have played, in order (silent output only; empty with a device).
    const std::vector<AudioCue>& journal() const { return journal_; }
    void clearJournal() { journal_.clear(); }

private:
    struct Clip;
    // The clip of that asset path, read on first use; null when it cannot be read.
    Clip* clip(std::string_view path, bool asMusic);
    void applyMusicVolume();

    AssetReader assets_;
    AudioSettings settings_;
    bool device_ = false;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
    std::string music_;
    float master_ = 1.0f;
    float effects_ = 1.0f;
    float musicLevel_ = 1.0f;
    bool paused_ = false;
    std::vector<AudioCue> journal_;
};

}  // namespace kiln
