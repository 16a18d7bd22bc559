// The first level played headless with every asset served from a pack image in memory, as from
// inside a phone's app package: the engine has no assets folder at all, so a loader that went
// around the asset reader would find nothing and say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/ball/orbel_controller.h"
#include "game/level/level.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/asset_pack.h"
#include "kiln/assets/project_settings.h"
#include "kiln/audio/audio_system.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"

namespace {

struct Progress {
    int gameStarted = 0;
    float best = -1.0f;
    void OnGameStarted() { ++gameStarted; }
    void OnDistance(float share) { best = std::max(best, share); }
};

TEST(PackedLevelRun, TheFirstLevelPlaysFromAPackImage) {
    orbel_test::GameTestEnv env;
    kiln::registerRenderTypes();
    kiln::registerAnimTypes();
    std::string error;
    auto image = kiln::packFolder(ORBEL_ASSETS_DIR, error);
    ASSERT_TRUE(image) << error;
    auto pack = kiln::AssetReader::fromPackImage(std::move(*image), "orbel.pack", error);
    ASSERT_TRUE(pack) << error;

    kiln::EngineConfig config;  // no assets folder
    config.assets = *pack;
    config.preferencesFile = env.preferencesFile();
    kiln::Engine engine(config);
    engine.addSystem(std::make_unique<kiln::AudioSystem>(
        engine.assets(), kiln::AudioSettings{.output = kiln::AudioOutput::Silent}));
    engine.input().setScreenSize(orbel_test::kPhoneScreen);
    kiln::ScriptedInput script(engine.input());
    engine.setInputPump([&](kiln::Input&, std::uint64_t frame) { script.feed(frame); });

    Progress progress;
    Vantorel::MainMenuUIController::onGameStarted.add(&progress, &Progress::OnGameStarted);
    Level::distanceUpdate.add(&progress, &Progress::OnDistance);
    kiln::LogCapture capture;
    ASSERT_TRUE(engine.loadProjectSettings());
    ASSERT_TRUE(engine.loadScene(engine.project().mainScene));
    engine.runFor(1.5f);
    EXPECT_NE(engine.getSceneByName("level01"), nullptr);
    auto* ball = engine.findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    const glm::vec3 start = ball->node().position();

    // A tap on open ground starts the level; swipes up the screen push the ball down the track.
    const std::uint64_t now = engine.time().frameCount;
    script.tap(now + 2, orbel_test::kPlayTap);
    for (std::uint64_t k = 0; k < 8; ++k) {
        script.drag(now + 20 + 40 * k, {540, 400}, {540, 1500}, 10);
    }
    engine.runFor(6.0f);
    Vantorel::MainMenuUIController::onGameStarted.remove(&progress, &Progress::OnGameStarted);
    Level::distanceUpdate.remove(&progress, &Progress::OnDistance);

    EXPECT_EQ(progress.gameStarted, 1);
    EXPECT_GT(progress.best, 0.05f);
    EXPECT_GT(glm::distance(ball->node().position(), start), 3.0f);
    EXPECT_EQ(engine.failedSceneLoads(), 0);
    // Every scene, template, material, mesh, sprite, font and sound came out of the pack: no
    // error names an asset file (the game's own chatter is logged as errors too).
    EXPECT_EQ(capture.countContaining("assets/"), 0u) << ::testing::PrintToString(capture.texts());
}

}  // namespace
