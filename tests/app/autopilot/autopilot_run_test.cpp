// The autopilot plays the game's own main scene and levels, headless with no rendering and every
// frame 1/60 s: it taps to start, steers the ball down the track through the gates it chose,
// and continues from the post-game screen with its button, like a player.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "app/autopilot/autopilot.h"
#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/gumball_machine.h"
#include "game/level/obstacle.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game_test_env.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/core/time.h"

namespace {

constexpr glm::ivec2 kScreen{1080, 1920};

// What the game said about the levels played, with the seconds of play from the start tap to
// the post-game button.
struct Outcomes {
    struct Played {
        int level;
        bool won;
        double seconds;
    };
    int started = 0;
    int won = 0;
    int continued = 0;
    bool lastWon = false;
    double startedAt = 0.0;
    std::vector<Played> played;
    const kiln::Engine* engine = nullptr;  // whose game time the seconds are
    void OnGameStarted() {
        ++started;
        startedAt = engine->time().time;
    }
    void OnMachineDone() { ++won; }
    void OnContinue(bool won) {
        ++continued;
        lastWon = won;
        played.push_back({PlayerData::levelInPlay(), won, engine->time().time - startedAt});
    }
};

class AutopilotRunTest : public ::testing::Test {
protected:
    void SetUp() override { registerAllTypes(); }
    void TearDown() override {
        Vantorel::MainMenuUIController::onGameStarted.remove(&outcomes, &Outcomes::OnGameStarted);
        GumballMachine::onDone.remove(&outcomes, &Outcomes::OnMachineDone);
        Vantorel::PostGameUIController::onClickedContinue.remove(&outcomes, &Outcomes::OnContinue);
    }

    // A save at `level` with `money` (none: a fresh save), then the game starts with the
    // autopilot playing.
    void startGame(int level = -1, int money = 0) {
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.deterministic = true;
        config.preferencesFile = env.preferencesFile();
        engine = std::make_unique<kiln::Engine>(config);
        ASSERT_TRUE(engine->loadProjectSettings());
        // After the engine: a new engine starts the game's events empty.
        outcomes.engine = engine.get();
        Vantorel::MainMenuUIController::onGameStarted.add(&outcomes, &Outcomes::OnGameStarted);
        GumballMachine::onDone.add(&outcomes, &Outcomes::OnMachineDone);
        Vantorel::PostGameUIController::onClickedContinue.add(&outcomes, &Outcomes::OnContinue);
        if (level >= 0) {
            engine->preferences().setInt("currentLevel", level);
            engine->preferences().setInt("currentMoney", money);
            ASSERT_TRUE(engine->preferences().save());
        }
        engine->input().setScreenSize(kScreen);
        pilot = std::make_unique<Autopilot>(*engine);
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
    // The level list of the main scene, as the game will load it.
    static std::vector<std::string> levelNames() {
        std::ifstream file(std::string(ORBEL_ASSETS_DIR) + "/scenes/main.json");
        std::vector<std::string> names;
        findLevelList(nlohmann::json::parse(file, nullptr, false), names);
        return names;
    }
    static void findLevelList(const nlohmann::json& node, std::vector<std::string>& names) {
        if (node.is_object()) {
            if (const auto list = node.find("m_levelSceneNames"); list != node.end()) {
                names = list->get<std::vector<std::string>>();
                return;
            }
        }
        if (node.is_structured()) {
            for (const nlohmann::json& child : node) findLevelList(child, names);
        }
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<Autopilot> pilot;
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

    // The next level of the list loads, and the autopilot starts it too.
    const double until = engine->time().time + 10.0;
    while (outcomes.started < 2 && engine->time().time < until) engine->frame();
    EXPECT_EQ(outcomes.started, 2) << "the next level was started";
    const std::vector<std::string> names = levelNames();
    EXPECT_NE(engine->getSceneByName(names[1 % names.size()]), nullptr);
}

// A run that loses (here a hit that takes every hit point, a few seconds in) ends on the lose
// panel: the autopilot continues with the same button, and the same level comes again and is
// started again.
TEST_F(AutopilotRunTest, RetriesALostLevelFromTheLosePanel) {
    startGame();
    const double until = engine->time().time + 20.0;
    while (outcomes.started < 1 && engine->time().time < until) engine->frame();
    ASSERT_EQ(outcomes.started, 1);
    engine->runFor(3.0f);
    Obstacle::onHitPlayer.raise(static_cast<float>(PlayerData::MAX_HP));
    ASSERT_EQ(PlayerData::currentHP, 0);
    ASSERT_TRUE(playLevels(1, 10.0f)) << "the lose panel was continued";
    EXPECT_FALSE(outcomes.lastWon);
    while (outcomes.started < 2 && engine->time().time < until + 20.0) engine->frame();
    EXPECT_EQ(outcomes.started, 2) << "the level was started again";
    EXPECT_EQ(PlayerData::currentLevel, 0) << "a loss keeps the level number";
    EXPECT_NE(engine->getSceneByName(levelNames()[0]), nullptr);
}

// A save that has won every level of the list comes round to the first level again: the
// autopilot wins it once more, and the win adds to the saved money and level.
TEST_F(AutopilotRunTest, WinsTheFirstLevelAgainFromASaveThatHasWonIt) {
    const int levels = static_cast<int>(levelNames().size());
    ASSERT_GT(levels, 0);
    startGame(levels, 250);
    engine->runFor(0.5f);
    ASSERT_NE(engine->getSceneByName(levelNames()[0]), nullptr) << "the list came round";
    ASSERT_TRUE(playLevels(1, 120.0f)) << whereTheBallIs();
    EXPECT_TRUE(outcomes.lastWon) << whereTheBallIs();
    EXPECT_EQ(engine->preferences().getInt("currentLevel"), levels + 1);
    EXPECT_GT(engine->preferences().getInt("currentMoney"), 250) << "the level's coins were added";
}

// The whole list in order from a fresh save, each level won (a lost try is retried from the
// post-game screen, as a player would, and reported). About half a minute for every five levels,
// so it is run by hand: --gtest_also_run_disabled_tests --gtest_filter=*EveryLevel*
TEST_F(AutopilotRunTest, DISABLED_WinsEveryLevelOfTheListInOrder) {
    const int levels = static_cast<int>(levelNames().size());
    startGame();
    constexpr int kTriesPerLevel = 3;
    const double until = 120.0 * levels;
    while (PlayerData::currentLevel < levels && engine->time().time < until &&
           outcomes.played.size() < static_cast<std::size_t>(kTriesPerLevel * levels)) {
        engine->frame();
    }
    for (const Outcomes::Played& level : outcomes.played) {
        std::cout << levelNames()[static_cast<std::size_t>(level.level % levels)]
                  << (level.won ? " won in " : " lost after ") << level.seconds << " s\n";
    }
    EXPECT_EQ(PlayerData::currentLevel, levels) << whereTheBallIs();
}

}  // namespace
