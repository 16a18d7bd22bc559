// A small scene with real physics for the tests of the elements that act on bodies step by step
// (glass panels, chains, water, fans, platforms): the game's layers and exactly one physics step
// per frame, of a length the test may choose, so step counts and timing windows are exact. Its
// glass ball sits under its rig and home nodes as the ball template has it, and its balls float
// where they are put until something moves them. (TrackFixture runs frames of 1/60 s with
// gravity on, as the track's falls and finish need.)
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ball/colorful_ball.h"
#include "game/ball/orbel_controller.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/fx/fx_types.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "kiln/render/render_system.h"
#include "support/temp_assets.h"

namespace orbel_test {

class PhysicsStepFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerFxTypes();
        kiln::registerAnimTypes();
        env.assets().write("project.json", R"({"fixedStep": )" + std::to_string(step) + R"(,
            "ignoreCollisions": [["Balls", "Default"], ["Balls", "Ground"], ["Balls", "Ramp"]],
            "layers": )" + kiln::test::projectLayers() +
                                               "}");
        kiln::EngineConfig config;
        config.assetsRoot = env.assets().path();
        config.preferencesFile = env.preferencesFile();
        config.frameDuration = step;  // one physics step per frame
        engine = std::make_unique<kiln::Engine>(config);
        ASSERT_TRUE(engine->loadProjectSettings());
    }

    int layer(const char* name) const { return engine->project().layerIndex(name); }

    // The glass ball, paused as a level start leaves it: home node, rig, then the ball's body.
    OrbelController& makeGlassBall(glm::vec3 at, bool gravity = false) {
        kiln::SceneObject& home = engine->createObject("Ball Home");
        kiln::SceneObject& rig = engine->createObject("Glass Ball", &home.node());
        rig.node().setPosition(at);
        kiln::SceneObject& ball = engine->createObject("Ball", &rig.node());
        ball.setActive(false);
        auto& body = ball.addComponent<kiln::Rigidbody>();
        body.setUseGravity(gravity);
        ball.addComponent<kiln::SphereCollider>().setRadius(0.5f);
        OrbelController& controller = ball.addComponent<OrbelController>();
        ball.setActive(true);
        return controller;
    }

    // A released coloured ball, on the layer the finish line moves it to.
    ColorfulBall& makeColouredBall(glm::vec3 at) {
        kiln::SceneObject& object = engine->createObject("Coloured Ball");
        object.setActive(false);
        object.setLayer(layer("Water"));
        object.node().setPosition(at);
        object.addComponent<kiln::Rigidbody>().setUseGravity(false);
        object.addComponent<kiln::SphereCollider>().setRadius(0.1f);
        ColorfulBall& ball = object.addComponent<ColorfulBall>();
        object.setActive(true);
        return ball;
    }

    kiln::BoxCollider& addBox(kiln::SceneObject& object, glm::vec3 size, bool trigger) {
        auto& box = object.addComponent<kiln::BoxCollider>();
        box.setSize(size);
        box.setTrigger(trigger);
        return box;
    }

    static kiln::Rigidbody& body(kiln::Component& component) {
        return *component.gameObject().getComponent<kiln::Rigidbody>();
    }

    // The physics step and the frame; a test may change it before SetUp.
    float step = 0.02f;
    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
};

}  // namespace orbel_test
