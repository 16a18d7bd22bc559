/*
 * Plays WAV clips through SDL_mixer, or records what would have played when there is no device.
 * The constructor settles which by setting device_, and playback branches on that flag.
 * playSound() and playMusic() both get their data from clip(), which reads, checks and decodes a
 * file on first use and caches the outcome, failures included. Levels are cleaned by clampVolume()
 * as they come in, multiplied as floats and turned into the mixer's integers last.
 */
#include "kiln/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "kiln/assets/asset_path.h"
#include "kiln/audio/wav_check.h"
#include "kiln/base/log.h"

namespace kiln {

namespace {

constexpr int kBufferSamples = 1024;  // about 23 ms at 44.1 kHz: short enough for a click

// Scales 0..1 to the mixer's integer range, 0 to 128: 0.25 gives 32.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// std::clamp returns a NaN unchanged, so NaN is turned to silence first; once stored it would
// spoil every product.
float clampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// A clip as read once: the mixer's copy with a device, nothing but its validity without one.
struct AudioSystem::Clip {
    // Runs before the members are destroyed, so the music is freed while the bytes it streams from
    // still exist.
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
    bool readable = false;
    std::vector<std::uint8_t> file;  // the music streams from it while it plays
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

AudioSystem::AudioSystem(AssetReader assets, AudioSettings settings)
    : assets_(std::move(assets)), settings_(settings) {
    if (settings_.output == AudioOutput::Silent) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound device (") + SDL_GetError() +
                     "); running silent");
        return;
    }
    if (Mix_OpenAudio(settings_.frequency, AUDIO_S16SYS, 2, kBufferSamples) != 0) {
        log::warning(std::string("audio: no sound device (") + Mix_GetError() +
                     "); running silent");
        // The destructor does nothing when device_ is false, so the subsystem is closed here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device_ = true;
    Mix_AllocateChannels(std::max(1, settings_.channels));
    applyMusicVolume();
    log::info(std::string("audio: playing through ") + SDL_GetCurrentAudioDriver());
}

AudioSystem::~AudioSystem() {
    if (!device_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    clips_.clear();  // the mixer's copies go before the mixer
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem::Clip* AudioSystem::clip(std::string_view path, bool asMusic) {
    // A file may serve as an effect and as music: the mixer keeps the two kinds apart.
    const std::string key = (asMusic ? "music:" : "effect:") + std::string(path);
    auto found = clips_.find(key);
    if (found != clips_.end()) return found->second->readable ? found->second.get() : nullptr;

    auto& entry = clips_[key];
    // The entry exists before the read, so each early return below leaves a remembered failure and
    // the error is logged once per key.
    entry = std::make_unique<Clip>();
    const std::string name = assetDisplayName(path);
    std::string error;
    auto file = assets_.read(path, error);
    if (!file) {
        log::error("audio: " + error);
        return nullptr;
    }
    // SDL's and the mixer's WAV readers trust the file's header: the check comes first.
    if (const std::string problem = wavProblem(*file); !problem.empty()) {
        log::error("audio: " + name + ": " + problem);
        return nullptr;
    }
    // The bytes move to their final home before the stream is made: SDL_RWFromConstMem keeps a
    // pointer to them and copies nothing.
    entry->file = std::move(*file);
    SDL_RWops* stream =
        SDL_RWFromConstMem(entry->file.data(), static_cast<int>(entry->file.size()));
    if (!device_) {
        // No mixer to decode for: SDL's own reader checks the file as the mixer would.
        SDL_AudioSpec format;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(stream, 1, &format, &samples, &length)) {
            log::error("audio: " + name + ": not a readable sound (" + SDL_GetError() + ")");
            return nullptr;
        }
        SDL_FreeWAV(samples);
    } else if (asMusic) {
        entry->music = Mix_LoadMUS_RW(stream, 1);
        if (!entry->music) {
            log::error("audio: " + name + ": not a readable sound (" + Mix_GetError() + ")");
            return nullptr;
        }
    } else {
        // An effect is decoded whole here, so several channels can share the chunk; music is
        // decoded as it plays.
        entry->chunk = Mix_LoadWAV_RW(stream, 1);
        if (!entry->chunk) {
            log::error("audio: " + name + ": not a readable sound (" + Mix_GetError() + ")");
            return nullptr;
        }
    }
    entry->readable = true;
    return entry.get();
}

bool AudioSystem::playSound(std::string_view path, float volume) {
    // Checked before clip(), so a paused game neither reads the file nor logs its faults.
    if (paused_) return false;
    Clip* sound = clip(path, false);
    if (!sound) return false;
    const float level = master_ * effects_ * clampVolume(volume);
    if (!device_) {
        journal_.push_back({AudioCue::Kind::Effect, std::string(path), level});
        return true;
    }
    // The channel's volume is set before the sound starts on it, so no sample plays too loud.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    if (channel < 0) return false;
    Mix_Volume(channel, mixerVolume(level));
    return Mix_PlayChannel(channel, sound->chunk, 0) >= 0;
}

bool AudioSystem::playMusic(std::string_view path) {
    // Comes first, so a silent replacement journals MusicStopped and then MusicStarted, and a
    // failed load leaves no music.
    stopMusic();
    Clip* track = clip(path, true);
    if (!track) return false;
    music_ = std::string(path);
    if (!device_) {
        journal_.push_back({AudioCue::Kind::MusicStarted, music_, master_ * musicLevel_});
        return true;
    }
    applyMusicVolume();
    if (Mix_PlayMusic(track->music, -1) != 0) {
        log::error("audio: " + assetDisplayName(path) + ": cannot play (" + Mix_GetError() + ")");
        // Cleared again, because a non-empty music_ means that music is playing or held.
        music_.clear();
        return false;
    }
    // setPaused() acts only on a change, so music started during a pause has to be held here;
    // resuming then releases it.
    if (paused_) Mix_PauseMusic();
    return true;
}

void AudioSystem::stopMusic() {
    if (music_.empty()) return;
    music_.clear();
    if (device_) {
        Mix_HaltMusic();
    } else {
        journal_.push_back({AudioCue::Kind::MusicStopped, {}, 0.0f});
    }
}

void AudioSystem::setMasterVolume(float volume) {
    master_ = clampVolume(volume);
    applyMusicVolume();
}

void AudioSystem::setEffectsVolume(float volume) {
    // Nothing to apply: playSound() reads the level at each start, and sounds already playing keep
    // theirs.
    effects_ = clampVolume(volume);
}

void AudioSystem::setMusicVolume(float volume) {
    musicLevel_ = clampVolume(volume);
    applyMusicVolume();
}

void AudioSystem::applyMusicVolume() {
    if (device_) Mix_VolumeMusic(mixerVolume(master_ * musicLevel_));
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Without a device the flag alone does the work, as playSound() checks it.
    if (!device_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace kiln
