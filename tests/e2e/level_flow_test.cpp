// The flow between levels when the deciding events of a level come late: after a restart has
// begun, or after the player has continued. The main scene and the first level run headless;
// after each race exactly one level is loaded, the main menu of the new level shows with no
// result over it, and the saved level number is that of the run that really ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game/ui/ingame/restart_level_button.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/preferences.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"

namespace {

constexpr glm::ivec2 kScreen{1080, 1920};

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.deterministic = true;
        config.preferencesFile = env.preferencesFile();
        engine = std::make_unique<kiln::Engine>(config);
        engine->input().setScreenSize(kScreen);
        script = std::make_unique<kiln::ScriptedInput>(engine->input());
        engine->setInputPump([this](kiln::Input&, std::uint64_t frame) { script->feed(frame); });
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene("main"));
        engine->runFor(1.5f);
        postGame = engine->findObjectOfType<Vantorel::PostGameUIController>();
        mainMenu = engine->findObjectOfType<Vantorel::MainMenuUIController>();
        ASSERT_NE(postGame, nullptr);
        ASSERT_NE(mainMenu, nullptr);
    }

    // The first tap starts the level; the HUD's restart button is then on screen.
    void startLevel() {
        script->tap(engine->time().frameCount + 2, glm::vec2(kScreen) * glm::vec2(0.5f, 0.45f));
        engine->runFor(0.5f);
        ASSERT_FALSE(mainMenu->IsShowing());
    }
    void restart() {
        auto* button = engine->findObjectOfType<RestartLevelButton>();
        ASSERT_NE(button, nullptr);
        button->RestartLevel();
    }
    // The gumball machine has taken the balls in: the win panel shows 2 s later.
    void winAndWaitForThePanel() {
        GumballMachine::onDone.raise();
        engine->runFor(2.2f);
        ASSERT_TRUE(postGame->IsShowing());
        ASSERT_TRUE(postGame->m_isWon);
    }
    int loadedLevels() const {
        int count = 0;
        for (const kiln::Scene* scene : engine->loadedScenes()) {
            count += scene->name().rfind("level", 0) == 0;
        }
        return count;
    }
    // Long enough for the fade, the unload, the load, the next level's start and any result
    // wait that might still be pending.
    void settle() { engine->runFor(4.0f); }
    void expectAFreshLevelAt(int level) {
        EXPECT_EQ(loadedLevels(), 1);
        EXPECT_TRUE(mainMenu->IsShowing()) << "the next level waits at its main menu";
        EXPECT_FALSE(postGame->IsShowing()) << "no result over it";
        EXPECT_EQ(PlayerData::currentLevel, level);
        EXPECT_EQ(engine->preferences().getInt("currentLevel"), level);
        // X
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::ScriptedInput> script;
    Vantorel::PostGameUIController* postGame = nullptr;
    Vantorel::MainMenuUIController* mainMenu = nullptr;
};

TEST_F(LevelFlowTest, ALastHitDuringARestartsFadeShowsNoLossOverTheNextLevel) {
    startLevel();
    restart();
    engine->runFor(0.3f);  // the screen is fading out
    PlayerData::DoDirectDamage(100.0f);
    settle();
    expectAFreshLevelAt(0);
}

TEST_F(LevelFlowTest, TheGumballMachineFinishingDuringARestartWinsNothing) {
    startLevel();
    restart();
    engine->runFor(0.3f);
    GumballMachine::onDone.raise();
    settle();
    expectAFreshLevelAt(0);
    // Nothing carried over for the next Continue to advance on either.
    GumballMachine::onDone.raise();
    engine->runFor(2.2f);
    ASSERT_TRUE(postGame->IsShowing());
    postGame->OnClickPlay();
    settle();
    expectAFreshLevelAt(1);
}

TEST_F(LevelFlowTest, ASecondOnDoneAfterContinueShowsNoPanelOverTheNextLevel) {
    startLevel();
    winAndWaitForThePanel();
    postGame->OnClickPlay();
    engine->runFor(0.3f);
    GumballMachine::onDone.raise();
    settle();
    expectAFreshLevelAt(1);
}

TEST_F(LevelFlowTest, TwoContinuesAdvanceOnce) {
    startLevel();
    winAndWaitForThePanel();
    postGame->OnClickPlay();
    postGame->OnClickPlay();
    settle();
    expectAFreshLevelAt(1);
}

TEST_F(LevelFlowTest, NoRestartOnceTheGlassBallHasBrokenOpenAtTheFinish) {
    startLevel();
    FinishLine::onReachedFinishLine.raise();
    restart();
    settle();
    EXPECT_FALSE(GameManager::instance()->isLeavingLevel()) << "the level goes on";
    EXPECT_FALSE(mainMenu->IsShowing());
    EXPECT_EQ(loadedLevels(), 1);
}

}  // namespace
