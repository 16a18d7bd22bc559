// The game's test fixture: a deterministic engine on the game's own assets and project settings
// (assets/project.json: layers, collision matrix, fixed step, gravity), a level root with the level
// start, and the shipped glass ball (templates/ball/glass_ball.json: its body, collider, inner
// shell, controller, hit points, grounder, coloured balls and fall checker), instantiated under
// the level root as every level scene holds it. A test adds what its scene needs in a line each:
// the main scene's cameras, ground, track elements.
//
//   class RollTest : public orbel_test::GameFixture {};
//   TEST_F(RollTest, TheBallRollsDownTheTrack) {
//       addCameras();
//       addGlassBall();
//       addTrack();
//       rollFromStart();
//       step(60);
//       EXPECT_GT(glassBall->node().position().z, 1.0f);
//   }
//
// A fixture for one kind of test derives from this one and sets `frameSeconds` (and, for tests of
// the step length itself, `fixedStep`) in its constructor.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/ball/ball_grounder.h"
#include "game/ball/gesture_controller.h"
#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/level/level.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game_test_env.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/object_template.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "kiln/vcam/camera_brain.h"
#include "kiln/vcam/virtual_camera.h"

namespace orbel_test {

struct MainCameras {
    kiln::CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
};

// As the main scene has them: the brain on the main camera, and the camera manager with the main
// framing first, then the dead, menu and ramp ones.
inline MainCameras addMainCameras(kiln::Engine& engine) {
    MainCameras made;
    made.brain = &engine.createObject("Main Camera").addComponent<kiln::CameraBrain>();
    kiln::SceneObject& holder = engine.createObject("CameraManager");
    holder.setActive(false);
    made.manager = &holder.addComponent<CameraManager>();
    made.manager->m_cameraBrain = kiln::Ref<kiln::CameraBrain>(made.brain);
    auto camera = [&engine](const char* name, int priority) {
        kiln::SceneObject& object = engine.createObject(name);
        object.addComponent<kiln::FramingBody>();
        kiln::VirtualCamera& added = object.addComponent<kiln::VirtualCamera>();
        added.priority = priority;
        return kiln::Ref<kiln::VirtualCamera>(&added);
    };
    CameraManager::CamStates& states = made.manager->m_camStates;
    states.mainVCam = camera("main", 5);
    states.deadVCam = camera("dead", 4);
    states.mainMenuVCam = camera("menu", 3);
    states.rampcam = camera("ramp", 2);
    holder.setActive(true);
    return made;
}

class GameFixture : public ::testing::Test {
protected:
    static constexpr const char* kGlassBallTemplate = "templates/ball/glass_ball.json";

    void SetUp() override {
        engine = env.makeGameEngine(frameSeconds);
        ASSERT_TRUE(engine->loadProjectSettings());
        if (fixedStep) engine->time().fixedDeltaTime = *fixedStep;
        level = &engine->createObject("Level").node();
        start = &engine->createObject("Start", level).node();
    }

    // A glass ball from the shipped template, its rig (the template's root, which a level start
    // moves) at `position` under the level root, its home.
    OrbelController& makeGlassBall(glm::vec3 position = glm::vec3(0.0f)) {
        const kiln::ObjectTemplate* glass = engine->loadTemplate(kGlassBallTemplate);
        if (!glass) throw std::runtime_error(std::string(kGlassBallTemplate) + " cannot be loaded");
        kiln::SceneObject& rig =
            engine->instantiate(glass->root(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), level);
        return *rig.getComponentInChildren<OrbelController>();
    }
    // The same, and the fields below name its parts from then on.
    OrbelController& addGlassBall(glm::vec3 position = glm::vec3(0.0f)) {
        glassBall = &makeGlassBall(position);
        parent = glassBall->node().parent();
        body = &glassBall->RigidBody();
        collider = glassBall->gameObject().getComponent<kiln::SphereCollider>();
        inside = &*glassBall->insideBallHandler;
        grounder = &*glassBall->ballGrounder;
        effect = &*glassBall->goVFXBallHit;
        return *glassBall;
    }

    // The main scene's cameras (addMainCameras).
    void addCameras() {
        const MainCameras made = addMainCameras(*engine);
        brain = made.brain;
        manager = made.manager;
    }

    // A slope of ground `length` long going down along +z under the start, `degrees` steep.
    kiln::BoxCollider& addTrack(float length = 30.0f, float degrees = 10.0f) {
        kiln::SceneObject& track = engine->createObject("Track");
        track.setLayer(layer("Ground"));
        track.node().setLocalEulerAngles({degrees, 0.0f, 0.0f});
        // Its top face passes half a ball below the start, the start a little way onto it.
        const glm::vec3 down = track.node().transformDirection({0.0f, -1.0f, 0.0f});
        const glm::vec3 along = track.node().transformDirection({0.0f, 0.0f, 1.0f});
        track.node().setPosition(start->position() + down * 1.0f + along * (length / 2 - 2.0f));
        kiln::BoxCollider& box = track.addComponent<kiln::BoxCollider>();
        box.setSize({6.0f, 1.0f, length});
        return box;
    }

    int layer(const char* name) const { return engine->project().layerIndex(name); }

    // Frames of `frameSeconds`.
    void step(int frames = 1) { engine->runFrames(frames); }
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

    // Set before SetUp: every frame's length (the game's 1/60 s unless a test needs another), and
    // a physics step other than the project's.
    float frameSeconds = 1.0f / 60.0f;
    std::optional<float> fixedStep;

    GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    kiln::SceneNode* level = nullptr;
    kiln::SceneNode* start = nullptr;

    // The parts of the glass ball added last.
    OrbelController* glassBall = nullptr;
    kiln::SceneNode* parent = nullptr;
    kiln::Rigidbody* body = nullptr;
    kiln::SphereCollider* collider = nullptr;
    InsideBallHandler* inside = nullptr;
    BallGrounder* grounder = nullptr;
    kiln::SceneObject* effect = nullptr;

    // The cameras, once added.
    kiln::CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
};

}  // namespace orbel_test
