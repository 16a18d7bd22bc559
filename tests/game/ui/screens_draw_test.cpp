// The screens drawn offscreen over the game's own main scene and first level, as a phone held
// upright shows them (and the main menu on a landscape desktop window): the main menu, the HUD
// in play, the post-game win and lose panels, and the level select. Each picture is checked for
// what must show, and written as a PNG to $ORBEL_SCREENSHOT_DIR (the README's pictures:
// docs/screenshots; the ES ones to its gles/ folder) or to a throw-away folder. Drawn on GL 3.3
// core and on ES 3.0, each checked the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/player_data.h"
#include "game/level/breakable_glass.h"
#include "game/level/gumball_machine.h"
#include "game/ui/ingame/ingame_ui_controller.h"
#include "game/ui/level_select/level_select_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/pause/pause_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/settings/settings_ui_controller.h"
#include "game/ui/skins/skins_ui_controller.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/app/application.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"
#include "kiln/render/texture.h"
#include "support/gl_apis.h"

namespace {

// Counts the pixels of a picture that pass `test`, in a band of rows given as shares of the
// height from the bottom.
int countPixels(const kiln::Texture& picture, float fromShare, float toShare,
                const std::function<bool(glm::u8vec4)>& test) {
    int count = 0;
    const int from = static_cast<int>(fromShare * picture.height());
    const int to = static_cast<int>(toShare * picture.height());
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < picture.width(); ++x) count += test(picture.texel(x, y)) ? 1 : 0;
    }
    return count;
}

bool white(glm::u8vec4 p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}
bool gold(glm::u8vec4 p) {
    return p.r > 220 && p.g > 150 && p.g < 225 && p.b < 90;
}
bool green(glm::u8vec4 p) {
    return p.g > 170 && p.r < 110 && p.b < 140;
}
// The level select's tiles: bright blue for a level that can be played, slate grey for a locked
// one.
bool openTile(glm::u8vec4 p) {
    return p.b > 225 && p.g > 165 && p.g < 200 && p.r < 70;
}
bool lockedTile(glm::u8vec4 p) {
    return p.b > 90 && p.b < 112 && p.g > 80 && p.g < 100 && p.r > 58 && p.r < 80;
}
// The panel's own colour (#26336b).
bool panelBlue(glm::u8vec4 p) {
    return std::abs(p.r - 0x26) < 12 && std::abs(p.g - 0x33) < 12 && std::abs(p.b - 0x6b) < 14;
}
bool red(glm::u8vec4 p) {
    return p.r > 220 && p.g < 140 && p.b < 140;
}

class ScreensDrawTest : public ::testing::TestWithParam<kiln::GlApi> {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        const char* folder = std::getenv("ORBEL_SCREENSHOT_DIR");
        output = folder ? std::filesystem::path(folder) : scratch.path();
        if (GetParam() == kiln::GlApi::Es30) output /= "gles";
        std::filesystem::create_directories(output);
    }

    // The game's main scene in an offscreen window of `size` pixels, run until the first level
    // has loaded, faded in and shown the main menu.
    void start(glm::ivec2 size) {
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.preferencesFile = env.preferencesFile();
        engine = std::make_unique<kiln::Engine>(config);
        kiln::AppSettings settings;
        // Pictures only: the music of the main scene stays off the developer's speakers.
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
        settings.mode = kiln::AppMode::Offscreen;
        settings.size = size;
        settings.vsync = false;
        settings.gl = GetParam();
        app = std::make_unique<kiln::Application>(settings);
        app->attach(*engine);
        ASSERT_NE(app->renderer(), nullptr)
            << "no offscreen " << kiln::glApiName(GetParam()) << " context";
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene(engine->project().mainScene));
        run(1.5f);
        mainMenu = engine->findObjectOfType<Vantorel::MainMenuUIController>();
        ingame = engine->findObjectOfType<Vantorel::IngameUIController>();
        postGame = engine->findObjectOfType<Vantorel::PostGameUIController>();
        ASSERT_TRUE(mainMenu && ingame && postGame);
        ASSERT_TRUE(mainMenu->IsShowing());
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    void run(float seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) app->step();
    }
    // Draws one more frame into `name` and reads it back.
    std::shared_ptr<kiln::Texture> picture(const std::string& name) {
        const std::filesystem::path file = output / name;
        app->requestScreenshot(file);
        app->step();
        return kiln::Texture::loadPng(file);
    }
    void tapAt(glm::vec2 share) {
        const glm::vec2 point = share * glm::vec2(engine->input().screenSize());
        engine->input().pushMouseButton(0, true, point);
        app->step();
        engine->input().pushMouseButton(0, false, point);
        app->step();
    }

    orbel_test::GameTestEnv env;
    kiln::test::TempDir scratch;
    std::filesystem::path output;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::Application> app;
    Vantorel::MainMenuUIController* mainMenu = nullptr;
    Vantorel::IngameUIController* ingame = nullptr;
    Vantorel::PostGameUIController* postGame = nullptr;
};

INSTANTIATE_TEST_SUITE_P(, ScreensDrawTest, kiln::test::kBothGlApis, kiln::test::glApiTestName);

constexpr glm::ivec2 kPortrait{540, 960};

TEST_P(ScreensDrawTest, TheMainMenuItsSettingsThenTheHudInPlay) {
    start(kPortrait);
    auto menu = picture("main_menu.png");
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(countPixels(*menu, 0.75f, 0.9f, white), 2000) << "the title";
    EXPECT_EQ(countPixels(*menu, 0.9f, 1.0f, gold), 0) << "no HUD yet";

    auto* settingsScreen = engine->findObjectOfType<Vantorel::SettingsUIController>();
    tapAt({0.893f, 0.94f});  // the gear in the top right corner
    ASSERT_TRUE(settingsScreen->IsShowing());
    auto settings = picture("settings.png");
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(countPixels(*settings, 0.3f, 0.65f, green), 3000) << "three switches, all on";
    tapAt({0.88f, 0.719f});  // its close button
    EXPECT_FALSE(settingsScreen->IsShowing());
    EXPECT_FALSE(ingame->IsShowing()) << "neither tap started the level";

    PlayerData::currentMoney = 120;
    tapAt({0.5f, 0.55f});  // open ground: starts the level
    ASSERT_TRUE(ingame->IsShowing());
    PlayerData::onMoneyUpdated.raise(135);
    PlayerData::onBaallsUpdated.raise(24);
    run(0.5f);
    auto hud = picture("hud.png");
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(countPixels(*hud, 0.9f, 1.0f, gold), 300) << "the coin of the money counter";
    EXPECT_LT(countPixels(*hud, 0.75f, 0.88f, white), 200) << "the title has gone";
}

TEST_P(ScreensDrawTest, ThePauseScreenOverTheHud) {
    start(kPortrait);
    tapAt({0.5f, 0.55f});  // open ground: starts the level
    ASSERT_TRUE(ingame->IsShowing());
    engine->input().pushKey(kiln::Key::Escape, true);
    engine->input().pushKey(kiln::Key::Escape, false);
    app->step();
    auto* pause = engine->findObjectOfType<Vantorel::PauseUIController>();
    ASSERT_TRUE(pause && pause->IsShowing());
    auto paused = picture("pause.png");
    ASSERT_NE(paused, nullptr);
    EXPECT_GT(countPixels(*paused, 0.55f, 0.62f, green), 12000) << "RESUME";
    EXPECT_GT(countPixels(*paused, 0.6f, 0.7f, white), 1000) << "the title";
}

TEST_P(ScreensDrawTest, TheWinAndTheLosePanels) {
    struct Result {
        const char* picture;
        void (*decide)();
        bool won;
    };
    const Result results[] = {
        {"post_game_win.png", [] { GumballMachine::onDone.raise(); }, true},
        {"post_game_lose.png", [] { BreakableGlass::onGameOver.raise(); }, false}};
    for (const Result& result : results) {
        SCOPED_TRACE(result.picture);
        start(kPortrait);  // a level of its own: a level has one result
        tapAt({0.5f, 0.55f});
        PlayerData::currentLevel = 2;
        PlayerData::moneyCollectedPerLevel = 35;
        PlayerData::currentMoney = 1250;
        PlayerData::onMoneyUpdated.raise(PlayerData::currentMoney);  // the HUD under the panel
        PlayerData::currentHP = PlayerData::MAX_HP;
        result.decide();
        run(2.0f + 1.5f);  // the wait, then the stars' animation
        ASSERT_TRUE(postGame->IsShowing());
        auto shown = picture(result.picture);
        ASSERT_NE(shown, nullptr);
        // The panel keeps to the lower part of the screen, under the filled gumball machine.
        EXPECT_GT(countPixels(*shown, 0.02f, 0.1f, green), 3000) << "the continue button";
        EXPECT_LT(countPixels(*shown, 0.45f, 0.85f, panelBlue), 100) << "nothing of it up there";
        if (result.won) {
            EXPECT_GT(countPixels(*shown, 0.2f, 0.295f, gold), 2000) << "three gold stars";
            EXPECT_EQ(countPixels(*shown, 0.3f, 0.37f, red), 0);
        } else {
            EXPECT_GT(countPixels(*shown, 0.3f, 0.37f, red), 1000) << "the red header";
            EXPECT_LT(countPixels(*shown, 0.2f, 0.295f, gold), 100) << "no stars";
        }
        TearDown();
    }
}

TEST_P(ScreensDrawTest, TheLevelSelectOverTheMainMenu) {
    start(kPortrait);
    // The shipped levels, the sixth one reached.
    PlayerData::currentLevel = 5;
    auto* levelSelect = engine->findObjectOfType<Vantorel::LevelSelectUIController>();
    tapAt({0.736f, 0.94f});  // the levels button, left of the gear
    ASSERT_TRUE(levelSelect->IsShowing());
    run(0.2f);
    auto shown = picture("level_select.png");
    ASSERT_NE(shown, nullptr);
    // Rows of four from the top of the list: the first row and a half open, the rest under locks.
    EXPECT_GT(countPixels(*shown, 0.62f, 0.84f, openTile), 6000) << "levels 1 to 6";
    EXPECT_GT(countPixels(*shown, 0.62f, 0.72f, lockedTile), 2000) << "levels 7 and 8, locked";
    EXPECT_LT(countPixels(*shown, 0.49f, 0.61f, openTile), 100) << "the third row all locked";
    EXPECT_GT(countPixels(*shown, 0.49f, 0.61f, lockedTile), 4000) << "levels 9 to 12";
    EXPECT_GT(countPixels(*shown, 0.88f, 0.94f, red), 500) << "the close button";
}

TEST_P(ScreensDrawTest, TheSkinsScreenOverTheMainMenu) {
    {  // A save with 420 coins, and Ocean bought and worn.
        kiln::Preferences saved(env.preferencesFile());
        saved.setInt("currentMoney", 420);
        saved.setInt("skinOwned2", 1);
        saved.setInt("skinChosen", 2);
        ASSERT_TRUE(saved.save());
    }
    start(kPortrait);
    auto* skins = engine->findObjectOfType<Vantorel::SkinsUIController>();
    tapAt({0.578f, 0.94f});  // the shop button, left of the levels button
    ASSERT_TRUE(skins && skins->IsShowing());
    ASSERT_EQ(skins->cards().size(), 8u);
    run(0.2f);
    auto shown = picture("skins.png");
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(countPixels(*shown, 0.56f, 0.74f, gold), 1000) << "the frame of the skin worn";
    EXPECT_GT(countPixels(*shown, 0.88f, 0.94f, red), 500) << "the close button";
}

TEST_P(ScreensDrawTest, TheMainMenuOnALandscapeDesktopWindow) {
    start({1280, 720});
    auto menu = picture("main_menu_landscape.png");
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(countPixels(*menu, 0.7f, 0.9f, white), 2000) << "the title";
}

}  // namespace
