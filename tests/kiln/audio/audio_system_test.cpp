// The audio system in its silent output, whose journal shows what would have played, and over
// SDL's dummy driver, which mixes for real without a sound card.
#include "kiln/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kiln/base/log.h"

namespace kiln {
namespace {

using Kind = AudioCue::Kind;

// The fields of a WAV file's 'fmt ' chunk, as the game's own sounds have them.
struct WavFormat {
    // The defaults make a playable file, so a test changes just the field it wants wrong.
    std::uint16_t format = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    // Bytes in one frame: 1 channel of 16 bits makes 2. It is not worked out from the other
    // fields, so a case that changes those has to keep it in step, or can make it lie.
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    std::string extension;      // after the 16 bytes every format has
    std::uint32_t fmtSize = 0;  // 0: as long as its fields
};

// Writes the lowest byte first, as WAV files do: little(1000, 4) gives E8 03 00 00. At most 4
// bytes, since shifting a 32-bit value by 32 or more is undefined.
std::string little(std::uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i));
    return text;
}

std::string fmtChunk(const WavFormat& f) {
    // Without an extension this comes to 16 bytes. The fourth field is bytes per second: 22050 * 2
    // = 44100 by default.
    std::string body = little(f.format, 2) + little(f.channels, 2) + little(f.rate, 4) +
                       little(f.rate * f.blockAlign, 4) + little(f.blockAlign, 2) +
                       little(f.bits, 2) + f.extension;
    // The size written below follows the shortened body, so with fmtSize 10 the file stays well
    // formed and it is the format that is too short.
    if (f.fmtSize != 0) body.resize(f.fmtSize, '\0');
    return "fmt " + little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string wavFile(const WavFormat& format, const std::string& data) {
    const std::string chunks =
        fmtChunk(format) + "data" + little(static_cast<std::uint32_t>(data.size()), 4) + data;
    // The RIFF size counts "WAVE" and the chunks but not the 8 bytes before them. With a plain
    // format the 'data' chunk starts at byte 36: 12 for this header and 24 for the 'fmt ' chunk.
    return "RIFF" + little(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// A throw-away assets folder with a short tone, a second tone, and a damaged sound.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two random numbers in the name keep test processes running side by side out of each
        // other's folder.
        std::random_device seed;
        root = std::filesystem::temp_directory_path() /
               ("kiln-audio-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(root / "audio");
        writeTone("audio/beep.wav", 880.0);
        writeTone("audio/tune.wav", 220.0);
        // The start passes for a WAV header. "this" is then read as a chunk's name and " is " as
        // its size, far more than the 11 bytes left.
        std::ofstream(root / "audio/damaged.wav") << "RIFF....WAVEthis is not a sound";
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // 0.1 s of a sine at half scale, 16-bit mono at 22050 Hz.
    void writeTone(const std::string& name, double frequency) const {
        const std::uint32_t rate = 22050;
        // 22050 / 10 = 2205 samples, or 4410 bytes.
        std::vector<std::int16_t> samples(rate / 10);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] =
                static_cast<std::int16_t>(16000.0 * std::sin(6.2831853 * frequency * i / rate));
        }
        std::string data(samples.size() * 2, '\0');
        std::memcpy(data.data(), samples.data(), data.size());
        write(name, wavFile({}, data));
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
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
    // The volume heard is the product of the three, each clamped first: 0.5 * 0.5 * 0.8 = 0.2.
    // Clamping only the product would not do: 2 * 0.5 would come out as 1. Not a number counts as
    // 0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.8f, 0.2f},
        {1.0f, 0.0f, 1.0f, 0.0f},  {2.0f, 1.0f, 1.0f, 1.0f},  // volumes are clamped to 0..1
        {1.0f, 1.0f, -3.0f, 0.0f}, {1.0f, 1.0f, NAN, 0.0f},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so entry 0 is the sound just played. An effect at volume 0 is
        // still accepted and entered.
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
    // Music is entered at master times music volume, 0.5 * 0.6 = 0.3. Replacing a tune stops the
    // old one before it starts the new one, and the second stopMusic leaves no entry.
    const std::vector<AudioCue> expected = {
        {Kind::MusicStarted, "audio/tune.wav", 0.3f},
        {Kind::MusicStopped, "", 0.0f},
        {Kind::MusicStarted, "audio/beep.wav", 0.3f},
        {Kind::MusicStopped, "", 0.0f},
    };
    // Fatal, because the loop below indexes the journal by the expected entries.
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
    // The music's start and the one effect after the pause: the refused effect was dropped, not
    // kept for later, and pausing leaves no entry of its own.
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
        {"audio/damaged.wav", "cut short: the 'this' chunk"},
        {"../outside.wav", "assets/../outside.wav"},
    };
    for (const Case& c : cases) {
        // A new system for each use: the clip's failure is remembered, so asking the same system
        // again would add no line to count.
        for (const bool music : {false, true}) {
            AudioSystem audio(root, silentSettings());
            LogCapture capture;
            for (int attempt = 0; attempt < 3; ++attempt) {
                EXPECT_FALSE(music ? audio.playMusic(c.clip) : audio.playSound(c.clip)) << c.clip;
            }
            EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u) << c.clip;
            EXPECT_EQ(capture.countContaining(c.reason), 1u) << c.clip;
            // A failed clip must leave no trace in the journal and must not count as the current
            // music.
            EXPECT_TRUE(audio.journal().empty());
            EXPECT_EQ(audio.music(), "");
            EXPECT_TRUE(audio.playSound("audio/beep.wav"));
            EXPECT_EQ(audio.journal().size(), 1u);
        }
    }
}

// A damaged header is refused before SDL or the mixer reads the file, with the reason.
TEST_F(AudioSystemTest, DamagedWavHeadersAreRefusedWithTheReason) {
    const std::string samples(4410, '\0');  // 0.1 s of silence
    const std::string good = wavFile({}, samples);
    // Changes one thing in a good format and keeps the samples, so the reason given can come from
    // that change alone.
    auto with = [&](auto change) {
        WavFormat format;
        change(format);
        return wavFile(format, samples);
    };
    // The size of 1000 fits none of the short files built on this header, yet each is refused for
    // its chunks: the RIFF size is not what gets them refused.
    const std::string riff = "RIFF" + little(1000, 4) + "WAVE";
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    // The figures follow from the layout. Cut to 100 bytes, a file whose samples start at byte 44
    // keeps 56 of them; cut to 40, it keeps 4 of the 8 bytes of the 'data' chunk's header. At 1000
    // one-byte samples a second, 660000 bytes last 660 seconds.
    const std::vector<Case> cases = {
        {"text", "not a sound", "not a WAV file (no RIFF WAVE header)"},
        {"cut in its samples", good.substr(0, 100),
         "cut short: the 'data' chunk at byte 36 claims 4410 bytes, 56 remain"},
        {"cut in a chunk's header", good.substr(0, 40), "cut short inside a chunk's header"},
        {"compressed samples", with([](WavFormat& f) { f.format = 2; }),
         "its samples are in format 2, not PCM or floating point"},
        {"no channels", with([](WavFormat& f) { f.channels = 0; }), "0 channels (1 to 8 expected)"},
        {"200 channels", with([](WavFormat& f) {
             f.channels = 200;
             // 200 channels of 2 bytes: the frame size is kept right so that the channel count is
             // the only thing wrong.
             f.blockAlign = 400;
         }),
         "200 channels (1 to 8 expected)"},
        {"no rate", with([](WavFormat& f) { f.rate = 0; }),
         "a rate of 0 samples a second (1000 to 384000 expected)"},
        {"12-bit samples", with([](WavFormat& f) { f.bits = 12; }),
         "12-bit PCM samples, which are not played"},
        {"64-bit floats", with([](WavFormat& f) {
             f.format = 3;
             f.bits = 64;
             f.blockAlign = 8;
         }),
         "64-bit floating-point samples, which are not played"},
        {"frames that lie", with([](WavFormat& f) { f.blockAlign = 7; }),
         "its frames of 7 bytes do not fit 1 channel of 16 bits"},
        {"a short format", with([](WavFormat& f) { f.fmtSize = 10; }),
         "its 'fmt ' chunk is 10 bytes"},
        {"an extensible format cut short", with([](WavFormat& f) { f.format = 0xFFFE; }),
         "its extensible 'fmt ' chunk is cut short"},
        {"samples before their format", riff + "data" + little(4, 4) + "abcd" + fmtChunk({}),
         "its 'data' chunk comes before its 'fmt ' chunk"},
        {"no samples", riff + fmtChunk({}), "no 'data' chunk"},
        {"no format", riff + "LIST" + little(2, 4) + "ab", "no 'fmt ' chunk"},
        {"eleven minutes",
         wavFile({.rate = 1000, .blockAlign = 1, .bits = 8, .extension = {}},
                 std::string(660000, '\x80')),
         "660 seconds long, longer than the 600 a sound may last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("audio/case.wav", c.file);
        // Each case overwrites the same file, so a new system is needed: one that had already
        // refused this name would log nothing more.
        AudioSystem audio(root, silentSettings());
        LogCapture capture;
        EXPECT_FALSE(audio.playSound("audio/case.wav"));
        EXPECT_EQ(capture.countContaining(std::string("audio: assets/audio/case.wav: ") + c.reason),
                  1u)
            << ::testing::PrintToString(capture.texts());
    }
    // An extensible header naming PCM samples plays.
    const std::string pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71",
                              16);
    // The extension's first field is the length of what follows: 2 bytes of valid bits, 4 of
    // channel mask and 16 of format id make 22. The id holds zero bytes, which is why its length
    // of 16 is given when the string is built.
    write("audio/case.wav", with([&](WavFormat& f) {
              f.format = 0xFFFE;
              f.extension = little(22, 2) + little(16, 2) + little(4, 4) + pcmGuid;
          }));
    AudioSystem audio(root, silentSettings());
    EXPECT_TRUE(audio.playSound("audio/case.wav"));
}

TEST_F(AudioSystemTest, DeviceOutputWithoutADeviceRunsSilentAfterOneWarning) {
    // Has to be set before the system is built, as the device is opened there. It stays set for
    // the rest of the process, so the next test sets its own.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture capture;
    AudioSystem audio(root);
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.countContaining("running silent"), 1u);
    // Once it has fallen back, the system acts as if silent output had been asked for: sounds are
    // accepted and entered in the journal.
    EXPECT_TRUE(audio.playSound("audio/beep.wav"));
    EXPECT_EQ(audio.journal().size(), 1u);
}

// SDL's dummy driver takes the mix and throws it away: the mixer itself runs.
TEST_F(AudioSystemTest, ADeviceMixesEffectsOnItsChannelsAndCutsTheOldestWhenAllAreBusy) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSettings settings;
    // Few enough to run out: the loop below starts five sounds of 0.1 s one right after the other,
    // and each must be accepted although two channels cannot hold them.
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
    // The tune was playing until then: a failed request for new music still ends the old.
    EXPECT_EQ(audio.music(), "");
    EXPECT_TRUE(audio.journal().empty()) << "a device keeps no journal";
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 2u) << "one line each for effect and music";
}

}  // namespace
}  // namespace kiln
