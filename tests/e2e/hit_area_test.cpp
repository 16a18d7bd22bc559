// Every button of every screen, laid out on a phone (1080 x 2340 pixels at 420 dpi), is at least
// 48 dp (about 9 mm) on each side: big enough for a fingertip. The main scene and the first
// level run headless; each screen is opened as the game opens it and its buttons measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ball/orbel_controller.h"
#include "game/ui/ingame/ingame_ui_controller.h"
#include "game/ui/level_select/level_select_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/pause/pause_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/settings/settings_ui_controller.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"
#include "kiln/ui/dp.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/ui_system.h"

namespace {

constexpr glm::ivec2 kPhone{1080, 2340};
constexpr float kPhoneDpi = 420.0f;

class HitAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        engine = env.makeGameEngine();
        engine->input().setScreenSize(kPhone);
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene("main"));
        engine->runFor(1.5f);
        ASSERT_NE(engine->findObjectOfType<OrbelController>(), nullptr);
    }

    // Every active button too small under a finger, named with its size in dp; `seen` gets the
    // names of all the buttons measured.
    std::vector<std::string> tooSmall(const std::string& screen, std::vector<std::string>& seen) {
        kiln::ui::UiSystem::of(*engine).layout();
        const float minimum = kiln::ui::dpToPixels(kiln::ui::kMinTouchTargetDp, kPhoneDpi);
        std::vector<std::string> small;
        int measured = 0;
        for (kiln::ui::Button* button : engine->findObjectsOfType<kiln::ui::Button>()) {
            const auto* rect = button->gameObject().getComponent<kiln::ui::RectNode>();
            if (!rect) continue;
            ++measured;
            seen.push_back(button->gameObject().name());
            const glm::vec4 r = rect->screenRect();
            if (r.z < minimum || r.w < minimum) {
                const float toDp = kiln::ui::kDpPerInch / kPhoneDpi;
                small.push_back(screen + ": " + button->gameObject().name() + " " +
                                std::to_string(static_cast<int>(r.z * toDp)) + " x " +
                                std::to_string(static_cast<int>(r.w * toDp)) + " dp");
            }
        }
        EXPECT_GT(measured, 0) << screen << " shows no button";
        return small;
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
};

template <class Controller>
Controller& screen(kiln::Engine& engine) {
    auto* found = engine.findObjectOfType<Controller>();
    EXPECT_NE(found, nullptr);
    return *found;
}

TEST_F(HitAreaTest, EveryButtonOfEveryScreenTakesAFingertip) {
    using namespace Vantorel;
    struct Screen {
        const char* name;
        std::function<void(kiln::Engine&)> open;
        std::function<void(kiln::Engine&)> close;
        const char* mustShow;  // a button of the screen, so that it is known to have been measured
        int frames = 30;       // for it to come in (frames, not seconds: a pause holds time)
    };
    const auto nothing = [](kiln::Engine&) {};
    const std::vector<Screen> screens{
        {"main menu", nothing, nothing, "Levels"},
        {"settings", [](kiln::Engine& e) { screen<SettingsUIController>(e).ShowUI(); },
         [](kiln::Engine& e) { screen<SettingsUIController>(e).HideUI(); }, "Switch"},
        {"level select",
         [](kiln::Engine& e) { screen<LevelSelectUIController>(e).OpenLevelSelect(); },
         [](kiln::Engine& e) { screen<LevelSelectUIController>(e).OnClickClose(); }, "Frame"},
        // The level starts as the main menu's tap starts it.
        {"HUD",
         [](kiln::Engine& e) {
             MainMenuUIController::onGameStarted.raise();
             screen<MainMenuUIController>(e).HideUI();
             screen<IngameUIController>(e).ShowUI();
         },
         nothing, "Restart"},
        {"pause", [](kiln::Engine& e) { screen<PauseUIController>(e).OpenPause(); },
         [](kiln::Engine& e) { screen<PauseUIController>(e).OnClickResume(); }, "Resume"},
        {"post-game", [](kiln::Engine& e) { screen<PostGameUIController>(e).ShowWinUI(); }, nothing,
         "Play", 180},
    };
    std::vector<std::string> small;
    for (const Screen& shown : screens) {
        shown.open(*engine);
        engine->runFrames(shown.frames);
        std::vector<std::string> seen;
        for (std::string& found : tooSmall(shown.name, seen)) small.push_back(std::move(found));
        EXPECT_NE(std::find(seen.begin(), seen.end(), shown.mustShow), seen.end())
            << shown.name << " shows no " << shown.mustShow;
        shown.close(*engine);
        engine->runFrames(30);
    }
    EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);
}

}  // namespace
