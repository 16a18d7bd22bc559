// The audio system in its silent output, whose journal shows what would have played, and over
// SDL's dummy driver, which mixes for real without a sound card.
#include "kiln/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kiln/base/log.h"

namespace kiln {
namespace {

using Kind = AudioCue::Kind;

// A throw-away assets folder with a short tone, a second tone, and a damaged sound.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        root = std::filesystem::temp_directory_path() /
               ("kiln-audio-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(root / "audio");
        writeTone("audio/beep.wav", 880.0);
        writeTone("audio/tune.wav", 220.0);
        std::ofstream(root / "audio/damaged.wav") << "RIFF....WAVEthis is not a sound";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // 0.1 s of a sine at half scale, 16-bit mono at 22050 Hz.
    void writeTone(const std::string& name, double frequency) const {
        const std::uint32_t rate = 22050;
        std::vector<std::int16_t> samples(rate / 10);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] =
                static_cast<std::int16_t>(16000.0 * std::sin(6.2831853 * frequency * i / rate));
        }
        const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
        std::ofstream out(root / name, std::ios::binary);
        auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        put32(36 + bytes);
        out << "WAVEfmt ";
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        out << "data";
        put32(bytes);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    }

    AudioSettings silentSettings() const {
        AudioSettings settings;
        settings.output = AudioOutput::Silent;
        return settings;
    }

    std::filesystem::path root;
};

TEST_F(AudioSystemTest, SilentOutputJournalsEffectsAtTheirMixedVolume) {
    AudioSystem audio(root, silentSettings());
    ASSERT_TRUE(audio.silent());
    struct Case {
        float master, effects, own, heard;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.8f, 0.2f},
        {1.0f, 0.0f, 1.0f, 0.0f},  {2.0f, 1.0f, 1.0f, 1.0f},  // volumes are clamped to 0..1
        {1.0f, 1.0f, -3.0f, 0.0f}, {1.0f, 1.0f, NAN, 0.0f},
    };
    for (const Case& c : cases) {
        audio.clearJournal();
        audio.setMasterVolume(c.master);
        audio.setEffectsVolume(c.effects);
        EXPECT_TRUE(audio.playSound("audio/beep.wav", c.own));
        ASSERT_EQ(audio.journal().size(), 1u);
        EXPECT_EQ(audio.journal()[0].kind, Kind::Effect);
        EXPECT_EQ(audio.journal()[0].clip, "audio/beep.wav");
        EXPECT_FLOAT_EQ(audio.journal()[0].volume, c.heard)
            << c.master << " x " << c.effects << " x " << c.own;
    }
}

TEST_F(AudioSystemTest, MusicLoopsUntilStoppedOrReplaced) {
    AudioSystem audio(root, silentSettings());
    audio.setMasterVolume(0.5f);
    audio.setMusicVolume(0.6f);
    EXPECT_TRUE(audio.playMusic("audio/tune.wav"));
    EXPECT_EQ(audio.music(), "audio/tune.wav");
    EXPECT_TRUE(audio.playMusic("audio/beep.wav"));
    audio.stopMusic();
    audio.stopMusic();  // nothing plays any more: nothing to stop
    EXPECT_EQ(audio.music(), "");
    const std::vector<AudioCue> expected = {
        {Kind::MusicStarted, "audio/tune.wav", 0.3f},
        {Kind::MusicStopped, "", 0.0f},
        {Kind::MusicStarted, "audio/beep.wav", 0.3f},
        {Kind::MusicStopped, "", 0.0f},
    };
    ASSERT_EQ(audio.journal().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(audio.journal()[i].kind, expected[i].kind) << i;
        EXPECT_EQ(audio.journal()[i].clip, expected[i].clip) << i;
        EXPECT_NEAR(audio.journal()[i].volume, expected[i].volume, 1e-6f) << i;
    }
}

TEST_F(AudioSystemTest, APauseRefusesNewEffectsAndKeepsTheMusic) {
    AudioSystem audio(root, silentSettings());
    audio.playMusic("audio/tune.wav");
    audio.setPaused(true);
    EXPECT_TRUE(audio.paused());
    EXPECT_FALSE(audio.playSound("audio/beep.wav"));
    EXPECT_EQ(audio.music(), "audio/tune.wav");
    audio.setPaused(false);
    EXPECT_TRUE(audio.playSound("audio/beep.wav"));
    ASSERT_EQ(audio.journal().size(), 2u);
    EXPECT_EQ(audio.journal()[1].kind, Kind::Effect);
}

// A missing, damaged or out-of-bounds clip: one error line naming it on the first ask, nothing on
// later ones, and every other clip still plays.
TEST_F(AudioSystemTest, AnUnreadableClipLogsOneLineNamingItAndTheRestPlays) {
    struct Case {
        const char* clip;
        const char* reason;
    };
    const Case cases[] = {
        {"audio/missing.wav", "no such file"},
        {"audio/damaged.wav", "not a readable sound"},
        {"../outside.wav", "assets/../outside.wav"},
    };
    for (const Case& c : cases) {
        for (const bool music : {false, true}) {
            AudioSystem audio(root, silentSettings());
            LogCapture capture;
            for (int attempt = 0; attempt < 3; ++attempt) {
                EXPECT_FALSE(music ? audio.playMusic(c.clip) : audio.playSound(c.clip)) << c.clip;
            }
            EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u) << c.clip;
            EXPECT_EQ(capture.countContaining(c.reason), 1u) << c.clip;
            EXPECT_TRUE(audio.journal().empty());
            EXPECT_EQ(audio.music(), "");
            EXPECT_TRUE(audio.playSound("audio/beep.wav"));
            EXPECT_EQ(audio.journal().size(), 1u);
        }
    }
}

TEST_F(AudioSystemTest, DeviceOutputWithoutADeviceRunsSilentAfterOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture capture;
    AudioSystem audio(root);
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.countContaining("running silent"), 1u);
    EXPECT_TRUE(audio.playSound("audio/beep.wav"));
    EXPECT_EQ(audio.journal().size(), 1u);
}

// SDL's dummy driver takes the mix and throws it away: the mixer itself runs.
TEST_F(AudioSystemTest, ADeviceMixesEffectsOnItsChannelsAndCutsTheOldestWhenAllAreBusy) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSettings settings;
    settings.channels = 2;
    LogCapture capture;
    AudioSystem audio(root, settings);
    ASSERT_FALSE(audio.silent());
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(audio.playSound("audio/beep.wav")) << k;
    EXPECT_TRUE(audio.playMusic("audio/tune.wav"));
    audio.setPaused(true);
    EXPECT_FALSE(audio.playSound("audio/beep.wav"));
    audio.setPaused(false);
    EXPECT_FALSE(audio.playSound("audio/damaged.wav"));
    EXPECT_FALSE(audio.playMusic("audio/damaged.wav"));
    EXPECT_EQ(audio.music(), "");
    EXPECT_TRUE(audio.journal().empty()) << "a device keeps no journal";
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 2u) << "one line each for effect and music";
}

}  // namespace
}  // namespace kiln
