// A game scenario in a few lines: a deterministic engine on the game's own project settings
// (assets/project.json: layers, collision matrix, fixed step, gravity), the main scene's cameras
// (the brain on the main camera and the camera manager with its four framings), the level start
// and the glass ball (body, collider, controller, grounder) under its home and parent nodes.
// addTrack() lays a short slope of ground below the start.
//
//   class RollTest : public orbel_test::GameFixture {};
//   TEST_F(RollTest, TheBallRollsDownTheTrack) {
//       addTrack();
//       rollFromStart();
//       step(60);
//       EXPECT_GT(ball->node().position().z, 1.0f);
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ball/ball_grounder.h"
#include "game/ball/gesture_controller.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/level/level.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game_test_env.h"
#include "kiln/assets/project_settings.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "kiln/vcam/camera_brain.h"
#include "kiln/vcam/virtual_camera.h"

namespace orbel_test {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        engine = env.makeGameEngine();
        ASSERT_TRUE(engine->loadProjectSettings());
        buildCameras();
        buildBall();
        start = &engine->createObject("Start").node();
    }

    // A slope of ground `length` long going down along +z under the start, `degrees` steep.
    kiln::BoxCollider& addTrack(float length = 30.0f, float degrees = 10.0f) {
        kiln::SceneObject& track = engine->createObject("Track");
        track.setLayer(engine->project().layerIndex("Ground"));
        track.node().setLocalEulerAngles({degrees, 0.0f, 0.0f});
        // Its top face passes half a ball below the start, the start a little way onto it.
        const glm::vec3 down = track.node().transformDirection({0.0f, -1.0f, 0.0f});
        const glm::vec3 along = track.node().transformDirection({0.0f, 0.0f, 1.0f});
        track.node().setPosition(start->position() + down * 1.0f + along * (length / 2 - 2.0f));
        kiln::BoxCollider& box = track.addComponent<kiln::BoxCollider>();
        box.setSize({6.0f, 1.0f, length});
        return box;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->frame(kStep);
    }
    void startLevel() { Level::onLevelLoaded.raise(*start); }
    void startGame() { Vantorel::MainMenuUIController::onGameStarted.raise(); }
    void swipe(float x, float y) { Orbel::GestureController::onSwipe.raise(x, y); }
    // Places the ball, starts the game and gives it its first swipe, which resumes the body.
    void rollFromStart() {
        startLevel();
        startGame();
        swipe(0.0f, -1.0f);
    }
    kiln::VirtualCamera& cam(CameraState state) { return *manager->GetCamStateVCam(state); }

    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    kiln::CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
    kiln::SceneNode* home = nullptr;
    kiln::SceneNode* parent = nullptr;
    kiln::SceneNode* start = nullptr;
    kiln::Rigidbody* body = nullptr;
    kiln::SphereCollider* collider = nullptr;
    OrbelController* ball = nullptr;
    BallGrounder* grounder = nullptr;
    kiln::SceneObject* effect = nullptr;

private:
    // As the main scene has them: the main framing first, then the dead, menu and ramp ones.
    void buildCameras() {
        brain = &engine->createObject("Main Camera").addComponent<kiln::CameraBrain>();
        kiln::SceneObject& holder = engine->createObject("CameraManager");
        holder.setActive(false);
        manager = &holder.addComponent<CameraManager>();
        manager->m_cameraBrain = kiln::Ref<kiln::CameraBrain>(brain);
        manager->m_camStates.mainVCam = kiln::Ref<kiln::VirtualCamera>(&camera("main", 5));
        manager->m_camStates.deadVCam = kiln::Ref<kiln::VirtualCamera>(&camera("dead", 4));
        manager->m_camStates.mainMenuVCam = kiln::Ref<kiln::VirtualCamera>(&camera("menu", 3));
        manager->m_camStates.rampcam = kiln::Ref<kiln::VirtualCamera>(&camera("ramp", 2));
        holder.setActive(true);
    }
    kiln::VirtualCamera& camera(const std::string& name, int priority) {
        kiln::SceneObject& object = engine->createObject(name);
        object.addComponent<kiln::FramingBody>();
        kiln::VirtualCamera& added = object.addComponent<kiln::VirtualCamera>();
        added.priority = priority;
        return added;
    }

    // Home node > parent node > the ball with its body, collider, controller and grounder.
    void buildBall() {
        home = &engine->createObject("Home").node();
        parent = &engine->createObject("Glass Ball", home).node();
        kiln::SceneObject& object = engine->createObject("Ball", parent);
        object.setActive(false);
        body = &object.addComponent<kiln::Rigidbody>();
        body->setMass(2.0f);
        collider = &object.addComponent<kiln::SphereCollider>();
        ball = &object.addComponent<OrbelController>();
        grounder = &engine->createObject("Grounder", &object.node()).addComponent<BallGrounder>();
        grounder->lengthRaycast = 100.0f;
        effect = &engine->createObject("Hit FX");
        effect->setActive(false);
        ball->goVFXBallHit = kiln::Ref<kiln::SceneObject>(effect);
        ball->ballGrounder = kiln::Ref<BallGrounder>(grounder);
        ball->velocityLimit = 10.0f;
        ball->waterPhyMat = {0.1f, 0.1f, 0.0f};
        ball->normalPhyMat = {0.6f, 0.6f, 0.2f};
        object.setActive(true);
    }
};

}  // namespace orbel_test
