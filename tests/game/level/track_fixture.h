// What the track elements' tests share: a deterministic engine with the game's physics layers, a
// glass ball that falls through the elements' trigger volumes under real gravity, coloured balls,
// trigger volumes carrying the element under test, and the level start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ball/colorful_ball.h"
#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/gate.h"
#include "game/level/level.h"
#include "game_test_env.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/object_template.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "support/temp_assets.h"

namespace orbel_test {

class TrackFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        env.assets().write("project.json", R"({
            "fixedStep": 0.02,
            "gravity": [0, -9.81, 0],
            "ignoreCollisions": [["Balls", "Default"], ["Balls", "Ground"]],
            "layers": )" + kiln::test::projectLayers() +
                                               "}");
        engine = env.makeEngine();
        ASSERT_TRUE(engine->loadProjectSettings());
        start = &engine->createObject("Start").node();
        PlayerData::Initialize(true);
    }

    // A trigger volume of `size` centred at `position`, carrying a component of type T.
    template <class T>
    T& addVolume(const std::string& name, glm::vec3 position, glm::vec3 size) {
        kiln::SceneObject& object = engine->createObject(name);
        object.setActive(false);
        object.node().setPosition(position);
        kiln::BoxCollider& box = object.addComponent<kiln::BoxCollider>();
        box.setSize(size);
        box.setTrigger(true);
        T& element = object.addComponent<T>();
        object.setActive(true);
        return element;
    }

    // A new glass ball (the last one goes) at rest at `position`, empty, falling once the frames
    // run: its body, collider, controller and the keeper of its coloured balls, which makes them
    // from a small coloured-ball template.
    OrbelController& addGlassBall(glm::vec3 position) {
        if (glassBall) engine->DestroyImmediate(glassBall->node().parent()->object());
        kiln::SceneObject& holder = engine->createObject("Glass Ball");
        holder.node().setPosition(position);
        kiln::SceneObject& object = engine->createObject("Ball", &holder.node());
        object.setActive(false);
        object.addComponent<kiln::Rigidbody>();
        object.addComponent<kiln::SphereCollider>().setRadius(0.5f);
        glassBall = &object.addComponent<OrbelController>();
        InsideBallHandler& inside = object.addComponent<InsideBallHandler>();
        inside.insideParent = kiln::Ref<kiln::SceneNode>(&engine->createObject("Inside").node());
        env.assets().write("templates/coloured.json", R"({"object": {
            "name": "Coloured Ball", "layer": "Balls", "scale": [0.18, 0.18, 0.18],
            "components": [
                {"type": "Rigidbody", "fields": {"mass": 0.02}},
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "ColorfulBall"}
            ]}})");
        const kiln::ObjectTemplate* pattern = engine->loadTemplate("templates/coloured.json");
        EXPECT_NE(pattern, nullptr);
        if (pattern) {
            inside.ballsToInstantiate.emplace_back(*pattern->root().getComponent<ColorfulBall>());
        }
        glassBall->insideBallHandler = kiln::Ref<InsideBallHandler>(&inside);
        object.setActive(true);
        return *glassBall;
    }

    // A coloured ball, as released at the finish: a small free body on the "Water" layer.
    ColorfulBall& addColouredBall(glm::vec3 position) {
        kiln::SceneObject& object = engine->createObject("Coloured Ball");
        object.setActive(false);
        object.setLayer(engine->project().layerIndex("Water"));
        object.node().setPosition(position);
        object.node().setLocalScale(glm::vec3(0.18f));
        object.addComponent<kiln::Rigidbody>().setMass(0.02f);
        object.addComponent<kiln::SphereCollider>().setRadius(0.5f);
        ColorfulBall& ball = object.addComponent<ColorfulBall>();
        object.setActive(true);
        return ball;
    }

    // Gives the glass ball `count` coloured balls, the way a gate does.
    void fillGlassBall(int count) {
        Gate::onEnterGates.raise(Gate::GATE_OPERATION::ADD, static_cast<float>(count));
        engine->runFor(0.1f);
        ASSERT_EQ(glassBall->BallCount(), count);
    }

    // A straight, flat road along +z (from z = -5 to 55, its top at y = 0) with a new glass ball
    // resting on it at the origin. Road and ball are frictionless, so the ball keeps the speed
    // that `roll` gives it and rolls through the elements placed along the road.
    OrbelController& addRoadWithBall() {
        kiln::SceneObject& road = engine->createObject("Road");
        road.node().setPosition({0, -0.5f, 25});
        kiln::BoxCollider& surface = road.addComponent<kiln::BoxCollider>();
        surface.setSize({8, 1, 60});
        surface.setMaterial({0, 0, 0});
        OrbelController& ball = addGlassBall({0, 0.5f, 0});
        ball.gameObject().getComponent<kiln::SphereCollider>()->setMaterial({0, 0, 0});
        return ball;
    }
    // Sets the glass ball going at `velocity` and runs the engine for `seconds`.
    void roll(glm::vec3 velocity, float seconds) {
        glassBall->RigidBody().setVelocity(velocity);
        engine->runFor(seconds);
    }

    void loadLevel() { Level::onLevelLoaded.raise(*start); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->frame();
    }

    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    kiln::SceneNode* start = nullptr;
    OrbelController* glassBall = nullptr;
};

}  // namespace orbel_test
