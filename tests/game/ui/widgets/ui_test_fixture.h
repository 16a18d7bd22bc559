// Small UI trees built in code on a deterministic engine, shared by the tests of the game's UI
// widgets, money notes and level select.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <initializer_list>
#include <memory>
#include <string>

#include "game_test_env.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"

namespace orbel_test {

class UiFixture : public ::testing::Test {
protected:
    // A screen-overlay canvas laid out for the game's 1080 × 1920 reference on a screen of
    // `screen` pixels.
    kiln::SceneObject& overlay(glm::ivec2 screen = {1080, 1920}) {
        engine->input().setScreenSize(screen);
        kiln::SceneObject& object = engine->createObject("Canvas");
        object.addComponent<kiln::ui::RectNode>();
        object.addComponent<kiln::ui::Canvas>();
        object.addComponent<kiln::ui::CanvasScaler>().setReferenceResolution({1080, 1920});
        return object;
    }

    // A UI object centred in its parent, `position` from the centre.
    kiln::SceneObject& uiObject(kiln::SceneNode& parent, const std::string& name,
                                glm::vec2 size = {200, 100}, glm::vec2 position = {0, 0}) {
        kiln::SceneObject& object = engine->createObject(name, &parent);
        auto& rect = object.addComponent<kiln::ui::RectNode>();
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(position);
        return object;
    }
    kiln::ui::Image& image(kiln::SceneNode& parent, const std::string& name,
                           glm::vec2 size = {200, 100}, glm::vec2 position = {0, 0}) {
        return uiObject(parent, name, size, position).addComponent<kiln::ui::Image>();
    }
    kiln::ui::Text& text(kiln::SceneNode& parent, const std::string& name) {
        return uiObject(parent, name).addComponent<kiln::ui::Text>();
    }
    kiln::ui::Button& button(kiln::SceneNode& parent, const std::string& name,
                             glm::vec2 size = {200, 100}, glm::vec2 position = {0, 0}) {
        return image(parent, name, size, position).gameObject().addComponent<kiln::ui::Button>();
    }

    // The main camera, which keeps the screens' views.
    kiln::Camera& mainCamera() {
        return engine->createObject("Main Camera").addComponent<kiln::Camera>();
    }

    // Copies files of the game's own assets folder (paths under it) into the test's.
    void ship(std::initializer_list<const char*> files) const {
        for (const char* file : files) {
            const std::filesystem::path to = env.assets().path() / file;
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(std::filesystem::path(ORBEL_ASSETS_DIR) / file, to,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // A mouse click: pressed in one frame, released in the next, at a screen pixel.
    void clickAt(glm::vec2 point) {
        engine->input().pushMouseButton(0, true, point);
        engine->frame();
        engine->input().pushMouseButton(0, false, point);
        engine->frame();
    }

    // Runs `call` as a callback of `component`, as the engine runs designer-bound calls: a
    // wiring fault ends it with one error line. Returns whether it completed.
    bool asCallback(kiln::Component& component, const std::function<void()>& call) {
        return engine->dispatch(component, "test call", call);
    }

    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
};

}  // namespace orbel_test
