// TrackFixture: a straight, flat stretch of road along +z with the glass ball resting at its
// start, in a deterministic engine with real physics. The ball is the bare body the track
// elements recognise (Rigidbody, SphereCollider, OrbelController): paused, as before the first
// swipe, so only the velocity a test gives it moves it.
//
//   kiln::SceneObject& gate = addVolume("Gate", {0, 1, 10}, {3, 2, 0.4f});
//   ... add the element's component to `gate` ...
//   roll({0, 0, 8}, 2.0f);  // through it at 8 m/s
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ball/colorful_ball.h"
#include "game/ball/orbel_controller.h"
#include "game_test_env.h"
#include "kiln/core/engine.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"

namespace orbel_test {

class TrackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        env.assets().write("project.json", R"({
            "fixedStep": 0.02,
            "gravity": [0, -9.81, 0],
            "layers": ["Default", "Ground", "Ramp", "Water", "Balls"]
        })");
        engine = env.makeEngine();
        ASSERT_TRUE(engine->loadProjectSettings());

        kiln::SceneObject& road = engine->CreateObject("Road");
        road.node().setPosition({0, -0.5f, 25});
        // Frictionless, so that the ball keeps the speed a test gives it.
        auto& surface = road.AddComponent<kiln::BoxCollider>();
        surface.setSize({8, 1, 60});
        surface.setMaterial({0, 0, 0});

        kiln::SceneObject& object = engine->CreateObject("Glass Ball");
        object.node().setPosition({0, 0.5f, 0});
        body = &object.AddComponent<kiln::Rigidbody>();
        object.AddComponent<kiln::SphereCollider>().setMaterial({0, 0, 0});
        ball = &object.AddComponent<OrbelController>();
    }

    // A box-shaped trigger volume centred at `position`.
    kiln::SceneObject& addVolume(const std::string& name, glm::vec3 position, glm::vec3 size) {
        kiln::SceneObject& object = engine->CreateObject(name);
        object.node().setPosition(position);
        auto& volume = object.AddComponent<kiln::BoxCollider>();
        volume.setSize(size);
        volume.setTrigger(true);
        return object;
    }

    // A coloured ball let out of the glass, rolling on the road like the glass ball.
    kiln::SceneObject& addColouredBall(glm::vec3 position) {
        kiln::SceneObject& object = engine->CreateObject("Coloured Ball");
        object.node().setPosition(position);
        object.AddComponent<kiln::Rigidbody>().setMass(0.02f);
        object.AddComponent<kiln::SphereCollider>().setRadius(0.09f);
        object.AddComponent<ColorfulBall>();
        return object;
    }

    // Sets the glass ball going at `velocity` and runs the engine for `seconds`.
    void roll(glm::vec3 velocity, float seconds) {
        body->setVelocity(velocity);
        engine->runFor(seconds);
    }

    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    kiln::Rigidbody* body = nullptr;
    OrbelController* ball = nullptr;
};

}  // namespace orbel_test
