// What the tests of the elements that act on bodies step by step (glass panels, chains, water,
// fans, platforms) add to the game's fixture: exactly one physics step per frame, of a length the
// test may choose, so that step counts and timing windows are exact; a glass ball that floats
// where it is put unless asked to fall; coloured balls that float until something moves them; and
// boxes. (TrackFixture runs the game's frames of 1/60 s with gravity on, as the track's falls and
// finish need.)
#pragma once

#include <gtest/gtest.h>

#include "game/ball/colorful_ball.h"
#include "game_fixture.h"

namespace orbel_test {

class PhysicsStepFixture : public GameFixture {
protected:
    void SetUp() override {
        frameSeconds = stepSeconds;
        fixedStep = stepSeconds;
        GameFixture::SetUp();
    }

    // The shipped glass ball with its rig at `at`, paused as a level start leaves it, without
    // gravity unless `gravity`.
    OrbelController& makeGlassBall(glm::vec3 at, bool gravity = false) {
        OrbelController& made = GameFixture::makeGlassBall(at);
        made.RigidBody().setUseGravity(gravity);
        return made;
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
    float stepSeconds = 0.02f;
};

}  // namespace orbel_test
