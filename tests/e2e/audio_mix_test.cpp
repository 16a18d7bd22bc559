// What a player would hear: the game's main scene and first level played through SDL_mixer into
// SDL's disk audio driver, which writes the finished mix to a file instead of a sound card. The
// driver is told to mix about twice as fast as real time, and the game's frames follow the
// mix's own clock, so the file holds the level as it sounds, in a fraction of its length. Over the
// music, the run plays the loud moments of a level close together: gates, a coin, a ball pick-up,
// hits, the break-open and the win. The mix must sound all through the level and never clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/level/ball.h"
#include "game/level/coin.h"
#include "game/level/gate.h"
#include "game/level/gumball_machine.h"
#include "game/level/obstacle.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/audio/audio_system.h"
#include "kiln/core/engine.h"
#include "kiln/haptics/haptics.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"

namespace {

constexpr glm::ivec2 kScreen{1080, 1920};
constexpr int kRate = 44100;
constexpr int kBytesPerSecond = kRate * 2 * 2;  // 16-bit stereo, as the audio system opens it

struct MixFigures {
    double peak = 0.0;           // of full scale
    double rms = 0.0;            // of full scale, over the part measured
    double soundingShare = 0.0;  // of 50 ms windows louder than -50 dBFS
    int clippedSamples = 0;      // at full scale
};

// The loudest sample of a 16-bit WAV file as the synthesiser writes it (a 44-byte header), of
// full scale.
double wavPeak(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    double peak = 0.0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(sample / 32768.0));
    }
    return peak;
}

// Reads the 16-bit stereo mix and measures it from `fromSeconds` to `toSeconds`.
MixFigures measure(const std::filesystem::path& file, double fromSeconds, double toSeconds) {
    std::ifstream raw(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);

    MixFigures figures;
    const std::size_t first = static_cast<std::size_t>(fromSeconds * kRate) * 2;
    const std::size_t last =
        std::min(samples.size(), static_cast<std::size_t>(toSeconds * kRate) * 2);
    const std::size_t window = kRate / 20 * 2;
    double sum = 0.0;
    int windows = 0, sounding = 0;
    for (std::size_t start = first; start + window <= last; start += window) {
        double windowSum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            const double x = samples[i] / 32768.0;
            figures.peak = std::max(figures.peak, std::abs(x));
            if (samples[i] >= 32767 || samples[i] <= -32768) ++figures.clippedSamples;
            windowSum += x * x;
        }
        sum += windowSum;
        ++windows;
        if (std::sqrt(windowSum / window) > std::pow(10.0, -50.0 / 20.0)) ++sounding;
    }
    if (windows > 0) {
        figures.rms = std::sqrt(sum / (double(windows) * window));
        figures.soundingShare = double(sounding) / windows;
    }
    return figures;
}

TEST(AudioMixTest, ALevelThroughTheDiskDriverSoundsAllThroughAndNeverClips) {
    orbel_test::GameTestEnv env;
    const std::filesystem::path mixFile = env.data().path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);  // ms per 1024-sample buffer: ~2.3 times real time

    kiln::registerRenderTypes();
    kiln::registerAnimTypes();
    kiln::EngineConfig config;
    config.assetsRoot = ORBEL_ASSETS_DIR;
    config.preferencesFile = env.preferencesFile();
    auto engine = std::make_unique<kiln::Engine>(config);
    engine->input().setScreenSize(kScreen);
    kiln::ScriptedInput script(engine->input());
    engine->setInputPump([&](kiln::Input&, std::uint64_t frame) { script.feed(frame); });
    auto& audio = engine->addSystem(std::make_unique<kiln::AudioSystem>(config.assetsRoot));
    if (audio.silent()) GTEST_SKIP() << "SDL has no disk audio driver here";
    engine->addSystem(std::make_unique<kiln::Haptics>(kiln::HapticsOutput::Silent));
    ASSERT_TRUE(engine->loadProjectSettings());
    ASSERT_TRUE(engine->loadScene("main"));

    // The game's frames wait for the mix to catch up with game time. The device has been mixing
    // silence while the scene loaded, and a slow machine may fall behind the mix: what is
    // measured is therefore placed by the mix's own clock, read when it matters.
    const auto began = std::chrono::steady_clock::now();
    auto mixedSeconds = [&] {
        std::error_code ignored;
        return double(std::filesystem::file_size(mixFile, ignored)) / kBytesPerSecond;
    };
    const double mixAtFirstFrame = mixedSeconds();
    auto runUntil = [&](double gameSeconds) {
        while (engine->time().time < gameSeconds) {
            while (mixedSeconds() - mixAtFirstFrame < engine->time().time) {
                ASSERT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60))
                    << "the disk driver stopped mixing";
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            engine->frame();
        }
    };

    runUntil(1.5);  // the level has loaded and faded in
    ASSERT_EQ(audio.music(), "audio/music.wav");
    const double levelStart = mixedSeconds();
    const std::uint64_t now = engine->time().frameCount;
    script.tap(now + 2, glm::vec2(kScreen) * glm::vec2(0.5f, 0.45f));
    for (int k = 0; k < 8; ++k) {
        script.drag(now + 20 + 40 * std::uint64_t(k), {540, 400}, {540 + (k % 2 ? 60 : -60), 1500},
                    10);
    }
    kiln::SceneObject& pickups = engine->createObject("Pick-ups");
    Coin& coin = pickups.addComponent<Coin>();
    Ball& ballPickup = pickups.addComponent<Ball>();
    auto* ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    // The level's events, bunched so that several sound at once over the music.
    const std::vector<std::pair<double, std::function<void()>>> moments = {
        {2.0, [] { Gate::onEnterGates.raise(Gate::GATE_OPERATION::ADD, 5); }},
        {2.05, [&] { Collectible::onCollideWithPlayer.raise(&coin, 10); }},
        {2.6, [&] { Collectible::onCollideWithPlayer.raise(&ballPickup, 3); }},
        {2.65, [] { Gate::onEnterGates.raise(Gate::GATE_OPERATION::MULTIPLY, 2); }},
        {3.2, [] { Obstacle::onHitPlayer.raise(1.0f); }},
        {3.25, [] { Gate::onEnterGates.raise(Gate::GATE_OPERATION::DIVIDE, 2); }},
        {3.8, [] { Obstacle::onHitPlayer.raise(1.0f); }},
        {3.82, [&] { Collectible::onCollideWithPlayer.raise(&coin, 10); }},
        {4.5, [&] { ball->BreakOuterBallForWin(ball->node().position()); }},
        {5.5, [] { GumballMachine::onDone.raise(); }},  // the win shows 2 s later
    };
    for (const auto& [at, raise] : moments) {
        runUntil(at);
        raise();
    }
    runUntil(9.0);
    // More than a frame or two means the machine could not keep up and the moments bunched up.
    const double mixAhead = mixedSeconds() - mixAtFirstFrame - engine->time().time;
    engine.reset();  // closes the device, which writes out the rest of the mix

    const MixFigures figures = measure(mixFile, levelStart, 1e9);
    const double musicPeak = wavPeak(std::filesystem::path(ORBEL_ASSETS_DIR) / "audio/music.wav");
    std::cout << "disk-driver mix of the level: peak " << figures.peak << " of full scale ("
              << 20.0 * std::log10(figures.peak) << " dBFS), RMS " << figures.rms << " ("
              << 20.0 * std::log10(figures.rms) << " dBFS), sounding in "
              << 100.0 * figures.soundingShare << "% of 50 ms windows, " << figures.clippedSamples
              << " samples at full scale; the music alone peaks at " << musicPeak
              << "; the mix ran " << mixAhead << " s ahead of the game\n";
    ::testing::Test::RecordProperty("peak", std::to_string(figures.peak));
    ::testing::Test::RecordProperty("rms", std::to_string(figures.rms));
    ::testing::Test::RecordProperty("sounding_share", std::to_string(figures.soundingShare));
    EXPECT_GT(mixedSeconds() - mixAtFirstFrame, 8.5) << "the mix covers the run";
    EXPECT_GT(figures.soundingShare, 0.95) << "the music sounds all through the level";
    EXPECT_GT(figures.rms, 0.02);
    EXPECT_LT(figures.peak, 0.95) << "headroom left at the loudest moment";
    EXPECT_GT(figures.peak, musicPeak + 0.1) << "the effects sound over the music";
    EXPECT_EQ(figures.clippedSamples, 0);
}

}  // namespace
