// What the screen tests share: the game's own screen templates (with their sprites, fonts and
// animations) copied into a throw-away assets folder, a main scene holding the UI canvas and
// the four screen controllers as the game's main scene does, and small helpers to reach the
// screens' widgets and to tap the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/ingame/ingame_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game/ui/settings/settings_ui_controller.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/button.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"
#include "kiln/ui/ui_system.h"

namespace orbel_test {

// Copies the folders the screen templates read from the game's assets into `assets`.
inline void copyScreenAssets(const kiln::test::TempDir& assets) {
    const std::filesystem::path game = ORBEL_ASSETS_DIR;
    for (const char* folder : {"templates/ui", "sprites/ui", "fonts", "animations"}) {
        std::filesystem::create_directories(assets.path() / folder);
        std::filesystem::copy(game / folder, assets.path() / folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
}

// The main scene's UI part: camera, canvas, configuration (in hide-UI mode when `hideUI`) and
// the four screen controllers, plus `extraObjects` (JSON objects, each followed by a comma).
inline std::string screensScene(const std::string& extraObjects = "", bool hideUI = false) {
    return R"({"objects": [)" + extraObjects + R"(
  {"name": "Main Camera", "position": [0, 6, -10], "components": [{"type": "Camera"}]},
  {"name": "UI", "components": [{"type": "RectNode"}, {"type": "Canvas"},
      {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920],
                                          "screenMatchMode": "Expand"}}]},
  {"name": "UIConfig", "components": [{"type": "Vantorel.UIConfig", "fields": {"canvas": "UI",
      "hideUI": )" +
           std::string(hideUI ? "true" : "false") + R"(}}]},
  {"name": "Screens", "children": [
    {"name": "MainMenuUIController", "components": [{"type": "Vantorel.MainMenuUIController",
        "fields": {"_canvas": "UI", "m_mainMenuUIModel": "templates/ui/main_menu.json",
                   "m_ingameUIController": "Screens/IngameUIController"}}]},
    {"name": "SettingsUIController", "components": [{"type": "Vantorel.SettingsUIController",
        "fields": {"_canvas": "UI", "m_settingsUIModel": "templates/ui/settings.json"}}]},
    {"name": "IngameUIController", "components": [{"type": "Vantorel.IngameUIController",
        "fields": {"_canvas": "UI", "siblingIndex": 0, "m_ingameUIModel": "templates/ui/ingame.json"}}]},
    {"name": "PostGameUIController", "components": [{"type": "Vantorel.PostGameUIController",
        "fields": {"_canvas": "UI", "m_postGameUIModel": "templates/ui/post_game.json"}}]}]}]})";
}

// The camera manager with its four state cameras and the brain, for the start of a level.
inline std::string cameraObjects() {
    return R"(
  {"name": "Brain", "components": [{"type": "CameraBrain"}]},
  {"name": "CameraManager", "components": [{"type": "CameraManager", "fields": {
      "m_cameraBrain": "Brain", "m_camStates": {"mainVCam": "Cams/Main", "deadVCam": "Cams/Dead",
          "mainMenuVCam": "Cams/Menu", "rampcam": "Cams/Ramp"}}}]},
  {"name": "Cams", "children": [
    {"name": "Main", "components": [{"type": "VirtualCamera", "fields": {"priority": 5}},
                                    {"type": "FramingBody"}]},
    {"name": "Dead", "components": [{"type": "VirtualCamera", "fields": {"priority": 4}},
                                    {"type": "FramingBody"}]},
    {"name": "Menu", "components": [{"type": "VirtualCamera", "fields": {"priority": 3}},
                                    {"type": "FramingBody"}]},
    {"name": "Ramp", "components": [{"type": "VirtualCamera", "fields": {"priority": 2}},
                                    {"type": "FramingBody"}]}]},
  {"name": "Analytics", "components": [{"type": "SornManager", "fields": {"useSorn": true}}]},)";
}

// Runs `check` when a controller raises onUIINstantiated, to see the binding step half done.
struct BindingProbe {
    std::function<void()> check;
    int calls = 0;
    void OnBound() {
        ++calls;
        if (check) check();
    }
};

// A phone held upright at the layout's reference size: canvas units are pixels.
constexpr glm::ivec2 kPhoneScreen{1080, 1920};

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        copyScreenAssets(env.assets());
        engine->input().setScreenSize(kPhoneScreen);
    }

    // Writes the main scene, loads it and runs its first frame, in which every screen is
    // created and bound. `beforeFirstFrame` runs between the load and that frame.
    void loadScreens(const std::string& extraObjects = "",
                     const std::function<void()>& beforeFirstFrame = {}, bool hideUI = false) {
        env.assets().write("scenes/main.json", screensScene(extraObjects, hideUI));
        ASSERT_TRUE(engine->loadScene("main"));
        mainMenu = engine->findObjectOfType<Vantorel::MainMenuUIController>();
        settings = engine->findObjectOfType<Vantorel::SettingsUIController>();
        ingame = engine->findObjectOfType<Vantorel::IngameUIController>();
        postGame = engine->findObjectOfType<Vantorel::PostGameUIController>();
        ASSERT_TRUE(mainMenu && settings && ingame && postGame);
        if (beforeFirstFrame) beforeFirstFrame();
        engine->frame();
    }

    // The live model of a screen, found through the view object named after its class.
    template <class View>
    auto& modelOf(const char* viewName) const {
        kiln::SceneObject* object = engine->findObject(viewName);
        EXPECT_NE(object, nullptr) << viewName;
        return *object->getComponent<View>()->UIModel();
    }
    template <class View>
    View& viewOf(const char* viewName) const {
        return *engine->findObject(viewName)->getComponent<View>();
    }

    // The object at `path` below a screen's display node.
    static kiln::SceneObject& part(const Vantorel::MVCUIModel& model, const std::string& path) {
        kiln::SceneNode* node = model.parentDisplay->find(path);
        EXPECT_NE(node, nullptr) << path;
        return node->object();
    }

    // The centre of a laid-out UI object, in screen pixels.
    glm::vec2 centreOf(const kiln::SceneObject& object) const {
        kiln::ui::UiSystem::of(*engine).layout();
        const glm::vec4 rect = object.getComponent<kiln::ui::RectNode>()->screenRect();
        return {rect.x + rect.z / 2, rect.y + rect.w / 2};
    }
    // A point on the screen that no screen's widget covers while the main menu shows.
    static constexpr glm::vec2 kOpenGround{540, 1100};

    void press(glm::vec2 point) {
        engine->input().pushMouseButton(0, true, point);
        engine->frame();
    }
    void release(glm::vec2 point) {
        engine->input().pushMouseButton(0, false, point);
        engine->frame();
    }
    // A mouse click: pressed in one frame, released in the next.
    void tap(glm::vec2 point) {
        press(point);
        release(point);
    }
    void tap(const kiln::SceneObject& object) { tap(centreOf(object)); }

    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
    Vantorel::MainMenuUIController* mainMenu = nullptr;
    Vantorel::SettingsUIController* settings = nullptr;
    Vantorel::IngameUIController* ingame = nullptr;
    Vantorel::PostGameUIController* postGame = nullptr;
};

}  // namespace orbel_test
