// WAV sounds, read as the game reads a clip: by the audio system without a device, where SDL's
// reader decodes it, and by the mixer's effect and music readers, which the audio system hands a
// file once it has passed the check. (The mixer stays open on SDL's dummy device: opening one per
// input would take longer than the reading.) The seeds are the game's button click and small
// files of each kind of sample the game plays (8-bit stereo, 24-bit, 32-bit floats, an
// extensible header) with the chunks readers skip (LIST, fact, an odd length and its pad byte).
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_support.h"
#include "kiln/audio/audio_system.h"
#include "kiln/audio/wav_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kiln::AssetReader assets = [] {
        fuzz::silenceLog();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            std::abort();
        }
        return kiln::AssetReader(fuzz::scratchFolder());
    }();
    fuzz::writeFile(fuzz::scratchFolder() / "audio" / "fuzz.wav", data, size);
    kiln::AudioSettings silent;
    silent.output = kiln::AudioOutput::Silent;
    kiln::AudioSystem audio(assets, silent);
    audio.playSound("audio/fuzz.wav");

    if (!kiln::wavProblem(std::span(data, size)).empty()) return 0;
    Mix_FreeChunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
    Mix_FreeMusic(Mix_LoadMUS_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
    return 0;
}
