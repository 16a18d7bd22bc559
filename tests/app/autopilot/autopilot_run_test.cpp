// The autopilot plays the game's own main scene and levels, headless with no rendering and every
// frame 1/60 s: it taps to start, steers the ball down the track through the gates it chose,
// and continues from the post-game screen with its button, like a player.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/all_types.h"
#include "app/autopilot/autopilot.h"
#include "game/ball/orbel_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/gumball_machine.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game_test_env.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/preferences.h"

namespace {

constexpr glm::ivec2 kScreen{1080, 1920};

// What the game said about the levels played.
struct Outcomes {
    int started = 0;
    int won = 0;
    int continued = 0;
    bool lastWon = false;
    void OnGameStarted() { ++started; }
    void OnMachineDone() { ++won; }
    void OnContinue(bool won) {
        ++continued;
        lastWon = won;
    }
};

class AutopilotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        Vantorel::MainMenuUIController::onGameStarted.add(&outcomes, &Outcomes::OnGameStarted);
        GumballMachine::onDone.add(&outcomes, &Outcomes::OnMachineDone);
        Vantorel::PostGameUIController::onClickedContinue.add(&outcomes, &Outcomes::OnContinue);
    }
    void TearDown() override {
        Vantorel::MainMenuUIController::onGameStarted.remove(&outcomes, &Outcomes::OnGameStarted);
        GumballMachine::onDone.remove(&outcomes, &Outcomes::OnMachineDone);
        Vantorel::PostGameUIController::onClickedContinue.remove(&outcomes, &Outcomes::OnContinue);
    }

    // A save at `level` (none: a fresh one), then the game starts with the autopilot playing.
    void startGame(int level = -1) {
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.deterministic = true;
        config.preferencesFile = env.preferencesFile();
        engine = std::make_unique<kiln::Engine>(config);
        ASSERT_TRUE(engine->loadProjectSettings());
        if (level >= 0) {
            engine->preferences().setInt("currentLevel", level);
            ASSERT_TRUE(engine->preferences().save());
        }
        engine->input().setScreenSize(kScreen);
        pilot = std::make_unique<autopilot::Autopilot>(*engine);
        engine->setInputPump(
            [this](kiln::Input& input, std::uint64_t frame) { pilot->pump(input, frame); });
        ASSERT_TRUE(engine->loadScene("main"));
    }
    // Runs until the player has continued from `levels` post-game screens, or for `seconds`.
    bool playLevels(int levels, float seconds) {
        const double until = engine->time().time + seconds;
        while (outcomes.continued < levels && engine->time().time < until) engine->frame();
        return outcomes.continued >= levels;
    }
    std::string whereTheBallIs() const {
        std::ostringstream out;
        if (const auto* ball = engine->findObjectOfType<OrbelController>()) {
            const glm::vec3 at = ball->node().position();
            out << "ball at (" << at.x << ", " << at.y << ", " << at.z << ") with "
                << ball->BallCount() << " balls, " << PlayerData::currentHP << " hit points";
        }
        return out.str();
    }
    int levelCount() const {
        const auto* manager = engine->findObjectOfType<GameManager>();
        return manager ? manager->levelCount() : 0;
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<autopilot::Autopilot> pilot;
    Outcomes outcomes;
};

TEST_F(AutopilotRunTest, WinsTheFirstLevelFromAFreshSaveAndContinuesToTheNextWithItsButton) {
    startGame();
    ASSERT_TRUE(playLevels(1, 120.0f)) << whereTheBallIs();
    EXPECT_EQ(outcomes.started, 1) << "one tap started the level";
    EXPECT_GE(outcomes.won, 1) << "the gumball machine took the balls in";
    EXPECT_TRUE(outcomes.lastWon) << whereTheBallIs();
    EXPECT_EQ(PlayerData::currentLevel, 1);
    EXPECT_EQ(engine->preferences().getInt("currentLevel"), 1) << "the win was saved";
    EXPECT_GT(PlayerData::currentMoney, 0) << "coins on the way";

    // The next level loads, and the autopilot starts it too.
    const double until = engine->time().time + 10.0;
    while (outcomes.started < 2 && engine->time().time < until) engine->frame();
    EXPECT_EQ(outcomes.started, 2) << "the next level was started";
}

}  // namespace
