/*
 * Plays pulses through a Haptics of each output kind and reads back its journal. The silent output
 * keeps the pulses in call order, repeats included; the device output without hardware keeps none
 * and logs no warning or error.
 */
#include "kiln/haptics/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "kiln/base/log.h"

namespace kiln {
namespace {

TEST(HapticsTest, SilentOutputJournalsThePulsesInOrder) {
    Haptics haptics(HapticsOutput::Silent);
    EXPECT_FALSE(haptics.hasDevice());
    haptics.pulse(HapticPulse::Short);
    haptics.pulse(HapticPulse::Strong);
    haptics.pulse(HapticPulse::Short);
    EXPECT_EQ(haptics.journal(), (std::vector<HapticPulse>{HapticPulse::Short, HapticPulse::Strong,
                                                           HapticPulse::Short}));
}

// The test machines have no vibrator and no controller: pulses go nowhere, without a word.
TEST(HapticsTest, WithoutARumbleDevicePulsesDoNothingQuietly) {
    LogCapture capture;
    Haptics haptics(HapticsOutput::Device);
    // With a rumble device the pulse would really play, so the test steps aside there.
    if (haptics.hasDevice()) GTEST_SKIP() << "this machine has a rumble device";
    haptics.pulse(HapticPulse::Strong);
    EXPECT_TRUE(haptics.journal().empty());
    EXPECT_EQ(capture.countLevel(LogLevel::Warning) + capture.countLevel(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace kiln
