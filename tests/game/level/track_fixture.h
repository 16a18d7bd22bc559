// What the track elements' tests add to the game's fixture: trigger volumes carrying the element
// under test, a glass ball that falls through them under the game's gravity, coloured balls, and a
// flat road to roll along.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/ball/colorful_ball.h"
#include "game/core/player_data.h"
#include "game/level/gate.h"
#include "game_fixture.h"

namespace orbel_test {

class TrackFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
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

    // A fresh glass ball (the previous one goes) at rest at `position`, empty, falling once the
    // frames run.
    OrbelController& placeGlassBall(glm::vec3 position) {
        if (parent) engine->DestroyImmediate(parent->object());
        return addGlassBall(position);
    }

    // A coloured ball, as released at the finish: a small free body on the "Water" layer.
    ColorfulBall& addColouredBall(glm::vec3 position) {
        kiln::SceneObject& object = engine->createObject("Coloured Ball");
        object.setActive(false);
        object.setLayer(layer("Water"));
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
    // resting on it at the origin. The road, like the ball, is frictionless, so the ball keeps the
    // speed that `roll` gives it and rolls through the elements placed along the road.
    OrbelController& addRoadWithBall() {
        kiln::SceneObject& road = engine->createObject("Road");
        road.setLayer(layer("Ground"));
        road.node().setPosition({0, -0.5f, 25});
        kiln::BoxCollider& surface = road.addComponent<kiln::BoxCollider>();
        surface.setSize({8, 1, 60});
        surface.setMaterial({0, 0, 0});
        return placeGlassBall({0, 0.5f, 0});
    }
    // Sets the glass ball going at `velocity` and runs the engine for `seconds`.
    void roll(glm::vec3 velocity, float seconds) {
        glassBall->RigidBody().setVelocity(velocity);
        engine->runFor(seconds);
    }
};

}  // namespace orbel_test
