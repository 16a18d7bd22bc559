// The game's own main scene with forty levels (the first level's scene listed forty times) and the
// sixth one saved, run headless with scripted input through the real screens: the main menu's
// levels button opens the level select, which lists every level with those past the saved one
// locked; the list scrolls to the last level; a locked level cannot be chosen; an earlier level is
// chosen, comes in through the fade, and is won, which keeps the saved level and adds its money.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/coin.h"
#include "game/level/gumball_machine.h"
#include "game/ui/level_select/level_select_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_model.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "game_test_env.h"
#include "headless_game.h"
#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/input/scripted_input.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/ui_system.h"

namespace {

constexpr int kLevels = 40;
constexpr int kSavedLevel = 5;
constexpr int kSavedMoney = 100;

class LevelSelectRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        engine = env.makeGameEngine();
        engine->preferences().setInt("currentLevel", kSavedLevel);
        engine->preferences().setInt("currentMoney", kSavedMoney);
        engine->preferences().save();
        engine->input().setScreenSize(orbel_test::kPhoneScreen);
        script = std::make_unique<kiln::ScriptedInput>(engine->input());
        engine->setInputPump([this](kiln::Input&, std::uint64_t frame) { script->feed(frame); });
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene("main"));
        GameManager* game = engine->findObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        game->setLevelSceneNames(std::vector<std::string>(kLevels, "level01"));
        ASSERT_TRUE(runUntil([this] { return levelReady(); }, 5.0f));
        engine->runFor(0.5f);  // the level start shows the main menu
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        const double until = engine->time().time + seconds;
        while (!done() && engine->time().time < until) engine->frame();
        return done();
    }
    bool levelReady() {
        const kiln::SceneObject* black = engine->findObject("Black");
        return engine->getSceneByName("level01") && engine->findObjectOfType<OrbelController>() &&
               (!black || !black->activeInHierarchy());
    }
    glm::vec4 screenRectOf(const kiln::Component& component) {
        kiln::ui::UiSystem::of(*engine).layout();
        return component.gameObject().getComponent<kiln::ui::RectNode>()->screenRect();
    }
    void tapAt(glm::vec2 point) {
        script->tap(engine->time().frameCount + 1, point);
        engine->runFor(0.1f);
    }
    void click(const kiln::Component& button) {
        const glm::vec4 rect = screenRectOf(button);
        tapAt({rect.x + rect.z / 2, rect.y + rect.w / 2});
    }
    Vantorel::LevelSelectUIController& levelSelect() {
        return *engine->findObjectOfType<Vantorel::LevelSelectUIController>();
    }
    kiln::ui::ScrollRect& list() { return *engine->findObjectOfType<kiln::ui::ScrollRect>(); }
    // Whether the level button lies wholly inside the list's window.
    bool inView(const LevelButton& button) {
        const glm::vec4 item = screenRectOf(button);
        const glm::vec4 window = screenRectOf(list());
        return item.y >= window.y && item.y + item.w <= window.y + window.w;
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::ScriptedInput> script;
};

TEST_F(LevelSelectRunTest, AnEarlierLevelChosenFromTheMainMenuIsWonWithoutLosingProgress) {
    // The main menu's levels button, beside the settings gear.
    auto* menu = engine->findObjectOfType<MainMenuUIModel>();
    ASSERT_NE(menu, nullptr);
    kiln::SceneNode* levelsButton = menu->node().find("Display/Levels");
    ASSERT_NE(levelsButton, nullptr);
    click(*levelsButton->object().getComponent<kiln::ui::Button>());
    Vantorel::LevelSelectUIController& screen = levelSelect();
    ASSERT_TRUE(screen.IsShowing());

    // One button per level, those past the saved level locked.
    const auto& buttons = screen.buttons();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        const bool locked = i > kSavedLevel;
        EXPECT_EQ(buttons[i]->myButton->isInteractable(), !locked) << "level " << i + 1;
        EXPECT_EQ(buttons[i]->imgLock->gameObject().activeSelf(), locked) << "level " << i + 1;
    }

    // A long list: the last level starts out of view and a few drags up bring it in.
    const LevelButton& last = *buttons.back();
    EXPECT_FALSE(inView(last));
    const glm::vec4 window = screenRectOf(list());
    for (int drag = 0; drag < 6 && !inView(last); ++drag) {
        const std::uint64_t now = engine->time().frameCount;
        script->drag(now + 1, {540, window.y + 0.2f * window.w}, {540, window.y + 0.8f * window.w},
                     20);
        engine->runFor(1.5f);  // the drag and its fling
    }
    ASSERT_TRUE(inView(last)) << "scrolled to the last level";
    EXPECT_FLOAT_EQ(list().scrollOffset(), list().maxScrollOffset());

    // A locked level does nothing.
    kiln::LogCapture log;
    click(last);
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_EQ(log.count("Level 11 Selected"), 0u);
    EXPECT_EQ(PlayerData::levelInPlay(), kSavedLevel);

    // The wheel brings the first rows back; level 3 is chosen and comes in through the fade.
    engine->input().pushMouseMove({540, window.y + window.w / 2});
    engine->input().pushWheel({0, 100});
    engine->frame();
    ASSERT_TRUE(inView(*buttons[2]));
    click(*buttons[2]);
    EXPECT_EQ(log.count("Level 2 Selected"), 1u);
    EXPECT_FALSE(screen.IsShowing());
    ASSERT_TRUE(runUntil([this] { return !engine->getSceneByName("level01"); }, 3.0f))
        << "the level in play is unloaded behind the fade";
    ASSERT_TRUE(runUntil([this] { return levelReady(); }, 5.0f)) << "and level 3 loaded";
    engine->runFor(0.5f);
    EXPECT_TRUE(menu->node().find("Display")->object().activeSelf()) << "its main menu waits";
    EXPECT_EQ(PlayerData::levelInPlay(), 2);

    // Played: a tap starts it; the ball's run is stood in for by what the level raises on the way
    // (a coin of the level collected, the gumball machine done), as a full run is played in
    // LevelRunTest.
    tapAt(orbel_test::kPlayTap);
    auto* coin = engine->findObjectOfType<Coin>();
    ASSERT_NE(coin, nullptr);
    Collectible::onCollideWithPlayer.raise(coin, coin->amount);
    ASSERT_GT(PlayerData::moneyCollectedPerLevel, 0) << "the coin counts";
    GumballMachine::onDone.raise();
    auto* postGame = engine->findObjectOfType<PostGameUIModel>();
    ASSERT_NE(postGame, nullptr);
    engine->runFor(2.5f);  // the win shows
    click(*postGame->btnPlay);
    ASSERT_TRUE(runUntil([this] { return !engine->getSceneByName("level01"); }, 3.0f));
    ASSERT_TRUE(runUntil([this] { return levelReady(); }, 5.0f));

    kiln::Preferences stored(env.preferencesFile());
    EXPECT_EQ(stored.getInt("currentLevel", -1), kSavedLevel) << "the saved level is unchanged";
    EXPECT_GT(stored.getInt("currentMoney", -1), kSavedMoney) << "the money has grown";
    EXPECT_EQ(PlayerData::levelInPlay(), 3) << "the next past level follows";
}

}  // namespace
