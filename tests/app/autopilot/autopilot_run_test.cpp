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
#include "game/level/coin.h"
#include "game/level/gumball_machine.h"
#include "game/level/obstacle.h"
#include "game/level/spawner.h"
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
        int money;  // collected in the level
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
        played.push_back({PlayerData::levelInPlay(), won, engine->time().time - startedAt,
                          PlayerData::moneyCollectedPerLevel});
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
    // autopilot playing; with `idle` seconds more of game time before it looks at the screen.
    void startGame(int level = -1, int money = 0, double idle = 0.0) {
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
        engine->setInputPump([this, idle](kiln::Input& input, std::uint64_t frame) {
            if (engine->time().time >= idle) pilot->pump(input, frame);
        });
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

// A player who leaves the main menu waiting before the first tap: what the level holds does not
// pile up meanwhile (its spawners start with the run), so the level plays as it would have: won,
// and paying no more than one run can, its coins and what its coin spawners have out at most.
// (Not to the coin: what moves by itself, a sweeper or a bobbing float, stands elsewhere after
// the wait, and the line changes with it.) The levels with spawners: coins in the first and the
// ninth, crates dropped in the eleventh. The same wait under the sanitizers, where the game runs
// some fifteen times slower, would take minutes: there the eleventh level waits a minute.
struct IdleCase {
    int level;  // counted from 0
    double idle;
};

class IdleOnTheMenuTest : public AutopilotRunTest, public ::testing::WithParamInterface<IdleCase> {
protected:
    // The level played to its result from a save that has just reached it.
    Outcomes::Played play(double idle) {
        outcomes = Outcomes();
        startGame(GetParam().level, 0, idle);
        const double until = idle + 150.0;
        while (outcomes.played.empty() && engine->time().time < until) engine->frame();
        EXPECT_FALSE(outcomes.played.empty()) << whereTheBallIs();
        return outcomes.played.empty() ? Outcomes::Played{} : outcomes.played.front();
    }
    int copiesOut() const {
        return static_cast<int>(engine->findObjectsOfType<Obstacle>().size() +
                                engine->findObjectsOfType<Coin>().size());
    }
    // The coins out, and the most the coin spawners put out at once.
    int moneyOnOffer() const {
        int money = 0;
        for (const Coin* coin : engine->findObjectsOfType<Coin>()) money += coin->amount;
        for (const Spawner* spawner : engine->findObjectsOfType<Spawner>()) {
            const kiln::SceneNode* made = spawner->spawnTemplate.get();
            const Coin* coin = made ? made->object().getComponent<Coin>() : nullptr;
            if (coin) money += coin->amount * spawner->maxCopies;
        }
        return money;
    }
};

TEST_P(IdleOnTheMenuTest, AWaitOnTheMainMenuChangesNothingOfTheLevel) {
    const Outcomes::Played prompt = play(0.0);
    engine.reset();

    outcomes = Outcomes();
    startGame(GetParam().level, 0, GetParam().idle);
    engine->runFor(2.0f);  // loaded, faded in, the menu waiting
    const int laidOut = copiesOut();
    engine->runFor(static_cast<float>(GetParam().idle) - 2.0f);
    EXPECT_EQ(outcomes.started, 0);
    EXPECT_EQ(copiesOut(), laidOut) << "nothing was made while the menu waited";
    const int onOffer = moneyOnOffer();
    while (outcomes.played.empty() && engine->time().time < GetParam().idle + 150.0) {
        engine->frame();
    }
    ASSERT_FALSE(outcomes.played.empty()) << whereTheBallIs();
    const Outcomes::Played late = outcomes.played.front();
    EXPECT_TRUE(prompt.won);
    EXPECT_TRUE(late.won) << whereTheBallIs();
    EXPECT_LE(prompt.money, onOffer);
    EXPECT_LE(late.money, onOffer)
        << "the wait paid: " << late.money << " against " << prompt.money << " without it";
}

std::string idleName(const ::testing::TestParamInfo<IdleCase>& info) {
    return "Level" + std::to_string(info.param.level + 1) + "Waits" +
           std::to_string(static_cast<int>(info.param.idle)) + "s";
}

#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Levels, IdleOnTheMenuTest, ::testing::Values(IdleCase{10, 60.0}),
                         idleName);
#else
INSTANTIATE_TEST_SUITE_P(Levels, IdleOnTheMenuTest,
                         ::testing::Values(IdleCase{0, 300.0}, IdleCase{8, 300.0},
                                           IdleCase{10, 300.0}),
                         idleName);
#endif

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
