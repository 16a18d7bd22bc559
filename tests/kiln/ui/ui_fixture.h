// Small UI trees built in code on a deterministic engine, for the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "kiln/core/engine.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"
#include "kiln/ui/ui_system.h"
#include "kiln/ui/ui_types.h"
#include "support/temp_assets.h"

namespace kiln::test {

inline EngineConfig uiEngineConfig(std::filesystem::path assetsRoot) {
    EngineConfig config;
    config.assetsRoot = std::move(assetsRoot);
    return config;
}

// Expects two rectangles (x, y, width, height) to match within `tolerance`.
inline ::testing::AssertionResult rectNear(glm::vec4 actual, glm::vec4 expected,
                                           float tolerance = 1e-3f) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "rect (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                   << actual.w << "), wanted (" << expected.x << ", " << expected.y << ", "
                   << expected.z << ", " << expected.w << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class UiTest : public ::testing::Test {
protected:
    // An engine on the game's assets folder (for its fonts), or on another.
    explicit UiTest(std::filesystem::path assetsRoot = ORBEL_ASSETS_DIR)
        : engine(uiEngineConfig(std::move(assetsRoot))) {
        ui::registerTypes();
    }

    // A screen-overlay canvas with a scaler for `reference` on a screen of `screen` pixels.
    ui::Canvas& overlay(glm::ivec2 screen, glm::vec2 reference = {1080.0f, 1920.0f},
                        const std::string& name = "Canvas") {
        engine.input().setScreenSize(screen);
        SceneObject& object = engine.createObject(name);
        object.addComponent<ui::RectNode>();
        ui::Canvas& canvas = object.addComponent<ui::Canvas>();
        object.addComponent<ui::CanvasScaler>().setReferenceResolution(reference);
        return canvas;
    }

    // A UI object under `parent` with anchors, pivot, position and size.
    ui::RectNode& rect(SceneNode& parent, const std::string& name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                       glm::vec2 sizeDelta) {
        SceneObject& object = engine.createObject(name, &parent);
        auto& node = object.addComponent<ui::RectNode>();
        node.setAnchors(anchorMin, anchorMax);
        node.setPivot(pivot);
        node.setAnchoredPosition(position);
        node.setSizeDelta(sizeDelta);
        return node;
    }

    // A centred image of `size` at `position` from its parent's centre.
    ui::Image& image(SceneNode& parent, const std::string& name, glm::vec2 position,
                     glm::vec2 size) {
        ui::RectNode& node =
            rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return node.gameObject().addComponent<ui::Image>();
    }

    // An image with a button on the same object.
    ui::Button& button(SceneNode& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size) {
        return image(parent, name, position, size).gameObject().addComponent<ui::Button>();
    }

    ui::UiSystem& ui() { return ui::UiSystem::of(engine); }

    // A mouse click (press in one frame, release in the next) at a screen point.
    void clickAt(glm::vec2 point) {
        engine.input().pushMouseButton(0, true, point);
        engine.frame();
        engine.input().pushMouseButton(0, false, point);
        engine.frame();
    }

    Engine engine;
};

}  // namespace kiln::test
