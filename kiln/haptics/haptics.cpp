/*
 * Plays short vibrations through one SDL device picked at construction, or only records them when
 * the output is silent. The constructor tries haptic devices first and game controllers second,
 * and keeps device_ only if one of them can rumble; pulse then drives whichever handle is set.
 */
#include "kiln/haptics/haptics.h"

#include <SDL.h>

#include "kiln/base/log.h"

namespace kiln {

namespace {

struct PulseShape {
    float strength;  // 0 to 1
    Uint32 milliseconds;
};

PulseShape shapeOf(HapticPulse pulse) {
    return pulse == HapticPulse::Strong ? PulseShape{0.9f, 140} : PulseShape{0.45f, 35};
}

}  // namespace

// The first device found with rumble: a haptic device (a phone's vibrator is one), else a game
// controller.
struct Haptics::Device {
    // The handles must be closed before their subsystems are quit.
    ~Device() {
        if (haptic) SDL_HapticClose(haptic);
        if (controller) SDL_GameControllerClose(controller);
        SDL_QuitSubSystem(kSubsystems);
    }
    static constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
};

Haptics::Haptics(HapticsOutput output) {
    if (output == HapticsOutput::Silent) {
        recording_ = true;
        return;
    }
    // Returns before a Device exists, since its destructor would quit subsystems that never
    // started. From the next line on, that destructor balances this call, also when no device is
    // found.
    if (SDL_InitSubSystem(Device::kSubsystems) != 0) return;
    auto device = std::make_unique<Device>();
    for (int i = 0; i < SDL_NumHaptics() && !device->haptic; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        // SDL wants rumble initialised once on a device before SDL_HapticRumblePlay can use it.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            device->haptic = haptic;
            log::info(std::string("haptics: rumble through ") + SDL_HapticName(i));
        } else {
            SDL_HapticClose(haptic);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks() && !device->haptic && !device->controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            device->controller = controller;
            log::info(std::string("haptics: rumble through ") + SDL_GameControllerName(controller));
        } else {
            SDL_GameControllerClose(controller);
        }
    }
    if (device->haptic || device->controller) device_ = std::move(device);
}

// Defined here, where Device is complete, because unique_ptr needs the full type to delete it.
Haptics::~Haptics() = default;

void Haptics::pulse(HapticPulse pulse) {
    if (recording_) {
        journal_.push_back(pulse);
        return;
    }
    if (!device_) return;
    const PulseShape shape = shapeOf(pulse);
    if (device_->haptic) {
        SDL_HapticRumblePlay(device_->haptic, shape.strength, shape.milliseconds);
    } else {
        // Scales 0 to 1 onto SDL's 16-bit range, dropping the fraction: 0.45 gives 29490. Both
        // motors get the same level.
        const auto level = static_cast<Uint16>(shape.strength * 0xFFFF);
        SDL_GameControllerRumble(device_->controller, level, level, shape.milliseconds);
    }
}

}  // namespace kiln
