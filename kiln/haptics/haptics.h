// Haptics: short vibrations through SDL's haptic interfaces: a phone's vibrator, or the rumble of
// a haptic device or a game controller on a desktop. Where none offers rumble, pulses do nothing,
// quietly: most desktops have no such device and that is no fault.
//
//   auto& haptics = engine.addSystem(std::make_unique<kiln::Haptics>());
//   haptics.pulse(kiln::HapticPulse::Strong);
//
// Silent output opens no device and keeps a journal of the pulses asked for, for headless runs
// and tests. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "kiln/core/engine_system.h"

namespace kiln {

enum class HapticsOutput { Device, Silent };

// A light tap (a hit) or a heavy jolt (the glass breaking).
enum class HapticPulse { Short, Strong };

class Haptics : public EngineSystem {
public:
    explicit Haptics(HapticsOutput output = HapticsOutput::Device);
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Whether a device with rumble was found.
    bool hasDevice() const { return device_ != nullptr; }
    // Starts one pulse; a pulse cuts the one still running.
    void pulse(HapticPulse pulse);

    // The pulses asked for, in order (silent output only).
    const std::vector<HapticPulse>& journal() const { return journal_; }

private:
    struct Device;

    bool recording_ = false;
    std::unique_ptr<Device> device_;
    std::vector<HapticPulse> journal_;
};

}  // namespace kiln
