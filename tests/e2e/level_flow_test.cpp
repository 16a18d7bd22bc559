// The flow between levels when the deciding events of a level come late: after a restart has
// begun, or after the player has continued. The main scene and the first level run headless;
// after each race exactly one level is loaded, the main menu of the new level shows with no
// result over it, and the saved level number is that of the run that really ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/ball/orbel_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game/level/obstacle.h"
#include "game/ui/ingame/restart_level_button.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/ui_system.h"

namespace {

class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = orbel_test::makeHeadlessGame(env);
        script = orbel_test::scriptedPlayer(*engine);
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
        script->tap(engine->time().frameCount + 2, orbel_test::kPlayTap);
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
    // `afterRestart`: a restart goes straight back into play; any other change of level waits
    // at the main menu.
    void expectAFreshLevelAt(int level, bool afterRestart = false) {
        EXPECT_EQ(loadedLevels(), 1);
        EXPECT_EQ(mainMenu->IsShowing(), !afterRestart) << "the main menu, unless restarted";
        EXPECT_FALSE(postGame->IsShowing()) << "no result over it";
        EXPECT_EQ(PlayerData::currentLevel, level);
        EXPECT_EQ(engine->preferences().getInt("currentLevel"), level);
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
    expectAFreshLevelAt(0, true);
}

TEST_F(LevelFlowTest, TheGumballMachineFinishingDuringARestartWinsNothing) {
    startLevel();
    restart();
    engine->runFor(0.3f);
    GumballMachine::onDone.raise();
    settle();
    expectAFreshLevelAt(0, true);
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
    EXPECT_FALSE(GameManager::instance(*engine)->isLeavingLevel()) << "the level goes on";
    EXPECT_FALSE(mainMenu->IsShowing());
    EXPECT_EQ(loadedLevels(), 1);
}

// The player swipes on after the last hit broke the glass: the lose panel shows while a swipe
// still holds the pointer, and the tap on its CONTINUE, at once, moves on.
TEST_F(LevelFlowTest, ATapOnContinueDuringAHeldSwipeRightAfterAHitPointLossMovesOn) {
    struct HitCounter {
        int hits = 0;
        void OnHit(float) { ++hits; }
    } counter;
    Obstacle::onHitPlayer.add(&counter, &HitCounter::OnHit);
    startLevel();
    PlayerData::DoDirectDamage(3.0f);  // one hit point left for the spike strip
    ASSERT_EQ(PlayerData::currentHP, 1);
    // Quick swipes straight down the road until the result shows.
    const double until = engine->time().time + 30.0;
    while (!postGame->IsShowing() && engine->time().time < until) {
        const std::uint64_t frame = engine->time().frameCount;
        if (frame % 20 == 0) script->drag(frame + 1, {540, 400}, {540, 1500}, 10);
        engine->frame();
    }
    Obstacle::onHitPlayer.remove(&counter, &HitCounter::OnHit);
    ASSERT_TRUE(postGame->IsShowing());
    ASSERT_EQ(PlayerData::currentHP, 0);
    ASSERT_GE(counter.hits, 1) << "lost to an obstacle's hit";
    // The player has not seen the panel yet and begins one more swipe.
    script->drag(engine->time().frameCount + 1, {540, 400}, {540, 1500}, 30);
    engine->runFor(0.05f);
    ASSERT_TRUE(engine->input().getMouseButton(0)) << "a swipe holds the pointer";

    auto* screen = engine->findObjectOfType<PostGameUIModel>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->goLose->activeSelf());
    kiln::ui::UiSystem::of(*engine).layout();
    const glm::vec4 rect =
        screen->btnPlay->gameObject().getComponent<kiln::ui::RectNode>()->screenRect();
    script->tap(engine->time().frameCount + 1, {rect.x + rect.z / 2, rect.y + rect.w / 2});
    engine->runFor(0.1f);
    EXPECT_TRUE(GameManager::instance(*engine)->isLeavingLevel()) << "the tap continued";
    EXPECT_FALSE(postGame->IsShowing());
    settle();
    expectAFreshLevelAt(0);
}

}  // namespace
