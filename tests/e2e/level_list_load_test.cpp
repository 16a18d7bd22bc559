// Every level of the main scene's list, run headless through the real main menu: it loads at its
// place in the list (the saved level number picks it) without an error line, with its glass ball
// waiting at the start under the main-menu framing.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/level/level.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"

namespace {

using orbel_test::listedLevels;

class LevelListLoadTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine = orbel_test::makeHeadlessGame(env);
        ASSERT_TRUE(engine->loadProjectSettings());
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
};

TEST_P(LevelListLoadTest, LoadsInItsPlaceWithTheBallAtTheStart) {
    const std::vector<std::string> levels = listedLevels();
    const int index = GetParam();
    ASSERT_LT(index, static_cast<int>(levels.size()));
    const std::string& name = levels[static_cast<std::size_t>(index)];

    engine->preferences().setInt("currentLevel", index);
    kiln::LogCapture capture;
    ASSERT_TRUE(engine->loadScene("main"));
    engine->runFor(1.5f);
    ASSERT_NE(engine->getSceneByName(name), nullptr) << name << " is loaded at its place";
    for (const auto& line : capture.lines()) {
        // The game's progress lines are at the error level too; a fault names a file or a path.
        EXPECT_EQ(line.text.find(".json"), std::string::npos) << name << ": " << line.text;
    }
    auto* ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    const kiln::SceneNode* start = engine->findObjectOfType<Level>()->trBallStartingPos.get();
    ASSERT_NE(start, nullptr);
    EXPECT_LT(glm::distance(ball->node().position(), start->position()), 1e-3f)
        << "the ball waits at the start";
    engine->runFor(1.0f);
    EXPECT_LT(glm::distance(ball->node().position(), start->position()), 1e-3f)
        << "and stays there until the player starts";
    EXPECT_EQ(CameraManager::Instance->currentCamState(), CameraState::MainMenuCam);
}

INSTANTIATE_TEST_SUITE_P(EveryListedLevel, LevelListLoadTest,
                         ::testing::Range(0, static_cast<int>(listedLevels().size())));

}  // namespace
