/*
 * Drives a CameraManager and a CameraBrain inside a real engine, stepping time with frames and
 * checking what the two settle on. The fixture wires one virtual camera to each of the four
 * states, and the brain shows the camera whose priority the manager has raised. Each transition
 * test follows the same path: call the manager, check priorities and blend at once, then run time
 * past the blend and check the recorded state. The last tests cover the follow rig, and the
 * component that points every state camera at a level's ball when the level-loaded event is
 * raised.
 */
#include "game/camera/camera_manager.h"

#include <gtest/gtest.h>

#include "game/camera/hard_follow.h"
#include "game/game_types.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace {

using kiln::BlendStyle;
using kiln::Ref;
using kiln::VirtualCamera;

// The four cameras start with the distinct priorities 5, 4, 3 and 2, with the menu camera not the
// highest. A test that finds the menu camera live therefore proves that the manager raised it.
class CameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        brain = &engine.createObject("Main Camera").addComponent<kiln::CameraBrain>();
        kiln::SceneObject& holder = engine.createObject("CameraManager");
        // Adding a component to an active object would run Awake at once, before the references
        // below are set. The object stays inactive until line-up is complete, and the frame after
        // activation runs Start.
        holder.setActive(false);  // fields first, as a scene file sets them before Awake
        manager = &holder.addComponent<CameraManager>();
        manager->m_cameraBrain = Ref<kiln::CameraBrain>(brain);
        manager->m_camStates.mainVCam = Ref<VirtualCamera>(&camera("main", 5));
        manager->m_camStates.deadVCam = Ref<VirtualCamera>(&camera("dead", 4));
        manager->m_camStates.mainMenuVCam = Ref<VirtualCamera>(&camera("menu", 3));
        manager->m_camStates.rampcam = Ref<VirtualCamera>(&camera("ramp", 2));
        holder.setActive(true);
        engine.frame();  // Start
    }
    // Adds the framing body beside the virtual camera, because the follow test reads distance and
    // offset from a body on the same object. The engine owns the object, so the returned reference
    // lasts only as long as the object does.
    VirtualCamera& camera(const std::string& name, int priority) {
        kiln::SceneObject& object = engine.createObject(name);
        object.addComponent<kiln::FramingBody>();
        VirtualCamera& added = object.addComponent<VirtualCamera>();
        added.priority = priority;
        return added;
    }
    // Asks the manager for the camera, so the tests also check its mapping from state to field.
    VirtualCamera& cam(CameraState state) { return *manager->GetCamStateVCam(state); }

    // Owns all the objects; the two pointers below only borrow from it.
    kiln::Engine engine;
    kiln::CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, StartsOnTheMainMenuFraming) {
    EXPECT_EQ(manager->currentCamState(), CameraState::MainMenuCam);
    EXPECT_EQ(cam(CameraState::MainMenuCam).priority, 10);
    EXPECT_EQ(manager->ActiveCam(), &cam(CameraState::MainMenuCam));
    EXPECT_EQ(CameraManager::Instance.get(), manager);
    engine.frame();
    EXPECT_EQ(brain->liveCamera(), &cam(CameraState::MainMenuCam));
}

// The blend lasts 0.5 seconds, so 0.45 falls just short of it and the further 0.1 passes it. The
// callback notes which state is recorded while it runs: "before" means the manager still held the
// old one, so a callback cannot count on seeing the new state.
TEST_F(CameraManagerTest, ATransitionRecordsItsStateWhenTheBlendTimeHasPassed) {
    std::vector<std::string> order;
    manager->TransitionCamera(CameraState::Main, BlendStyle::EaseIn, 0.5f, [&] {
        order.push_back(manager->currentCamState() == CameraState::Main ? "after" : "before");
    });
    EXPECT_EQ(cam(CameraState::Main).priority, 10);
    EXPECT_EQ(cam(CameraState::MainMenuCam).priority, 8);
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::EaseIn);
    EXPECT_EQ(brain->defaultBlend.time, 0.5f);
    engine.runFor(0.45f);
    EXPECT_EQ(manager->currentCamState(), CameraState::MainMenuCam);
    EXPECT_TRUE(order.empty());
    engine.runFor(0.1f);
    EXPECT_EQ(manager->currentCamState(), CameraState::Main);
    EXPECT_EQ(order, std::vector<std::string>{"before"}) << "the callback runs first";
}

// No frame runs between the call and the checks, so a zero-time cut has to call back from inside
// TransitionCamera.
TEST_F(CameraManagerTest, ACutToTheActiveCameraCompletesAtOnce) {
    bool called = false;
    manager->TransitionCamera(CameraState::MainMenuCam, BlendStyle::Cut, 0.0f,
                              [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(cam(CameraState::MainMenuCam).priority, 10);
    EXPECT_EQ(manager->currentCamState(), CameraState::MainMenuCam);
}

// After 0.2 seconds the recorded state is still the menu, so the second call is not turned away.
// The priority of 1 set later is a marker: if the last call started a transition, the priorities
// would be written again.
TEST_F(CameraManagerTest, SwitchingToTheRampCameraOnlyWhenNotAlreadyThere) {
    manager->SwitchToRampCam();
    engine.runFor(0.2f);
    manager->SwitchToRampCam();  // still under way: starts another transition
    engine.runFor(0.6f);
    EXPECT_EQ(manager->currentCamState(), CameraState::RampCam);
    cam(CameraState::Main).priority = 1;
    manager->SwitchToRampCam();  // already there: nothing changes
    EXPECT_EQ(cam(CameraState::Main).priority, 1);
}

// The focus camera belongs to no state, so ActiveCam and currentCamState disagree afterwards. Code
// that needs the camera in use must ask for ActiveCam.
TEST_F(CameraManagerTest, ASwitchToAnyCameraLeavesTheRecordedState) {
    VirtualCamera& focus = camera("focus", 0);
    manager->SwitchCamera(Ref<VirtualCamera>(&focus), BlendStyle::EaseInOut, 1.0f);
    engine.runFor(1.2f);
    EXPECT_EQ(manager->currentCamState(), CameraState::MainMenuCam);
    EXPECT_EQ(manager->ActiveCam(), &focus);
    EXPECT_EQ(brain->liveCamera(), &focus);
}

// From 60 to 70 at 20 degrees a second takes 0.5 seconds, so 0.55 is enough. The value moves by 20
// / 60, about 0.33, each frame and is not trimmed to the target, which is why the checks allow up
// to about 70.33. The way back covers slightly more than 10 degrees and gets 0.6 seconds.
TEST_F(CameraManagerTest, TheFieldOfViewMovesGraduallyBothWays) {
    VirtualCamera& main = cam(CameraState::Main);
    main.lens.fieldOfView = 60.0f;
    manager->AdjustFOVGradually(CameraState::Main, 70.0f, 20.0f);
    engine.runFor(0.55f);
    EXPECT_GE(main.lens.fieldOfView, 70.0f);
    const float reached = main.lens.fieldOfView;
    engine.runFor(0.2f);
    EXPECT_EQ(main.lens.fieldOfView, reached) << "it stops";
    EXPECT_LT(reached, 70.0f + 20.0f / 60.0f + 1e-3f) << "overshoots by a step at most";

    manager->AdjustFOVGradually(CameraState::Main, 60.0f, 20.0f);
    engine.runFor(0.6f);
    EXPECT_LE(main.lens.fieldOfView, 60.0f);
}

TEST_F(CameraManagerTest, ResetCameraTransformRestoresThePoseAtCreation) {
    kiln::SceneNode& node = cam(CameraState::DeadCam).node();
    const glm::vec3 start = node.position();
    node.setPosition({4, 5, 6});
    node.setEulerAngles({10, 20, 0});
    node.setLocalScale({2, 2, 2});
    manager->ResetCameraTransform(CameraState::DeadCam);
    EXPECT_EQ(node.position(), start);
    EXPECT_EQ(node.localScale(), glm::vec3(1));
    EXPECT_NEAR(glm::length(node.eulerAngles() - glm::vec3(0)), 0.0f, 1e-3f);
}

TEST_F(CameraManagerTest, FollowTargetsWithOffsetsSetTheFraming) {
    kiln::SceneNode& ball = engine.createObject("ball").node();
    manager->SetFollowTarget(CameraState::Main, ball, {0, 1, 0}, {30, 0, 0}, 12.0f);
    VirtualCamera& main = cam(CameraState::Main);
    const kiln::FramingBody& body = *main.gameObject().getComponent<kiln::FramingBody>();
    EXPECT_EQ(main.follow.get(), &ball);
    EXPECT_EQ(body.cameraDistance, 12.0f);
    EXPECT_EQ(body.trackedObjectOffset, glm::vec3(0, 1, 0));
    EXPECT_NEAR(main.node().eulerAngles().x, 30.0f, 1e-3f);
    manager->ClearTargets(CameraState::Main);
    EXPECT_FALSE(main.follow);
}

// Destroying the object empties the manager's reference. dispatch turns the failed call into one
// log line, with its own label "test" in the text, instead of letting the failure reach the test.
TEST_F(CameraManagerTest, AMissingStateCameraFailsTheCallNamingTheField) {
    engine.DestroyImmediate(cam(CameraState::RampCam).gameObject());
    kiln::LogCapture capture;
    engine.dispatch(*manager, "test", [&] { manager->SwitchToRampCam(); });
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text,
              "CameraManager on 'CameraManager': test: field 'm_camStates.rampcam' is not set or "
              "its object was destroyed");
}

// The reference object is used for the check because `second` no longer names a live object after
// the frame.
TEST_F(CameraManagerTest, ASecondManagerIsDestroyed) {
    kiln::SceneObject& second = engine.createObject("second");
    second.addComponent<CameraManager>();
    kiln::Ref<kiln::SceneObject> secondRef(second);
    engine.frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CameraManager::Instance.get(), manager);
}

// The height is 5 + 2 = 7. DontFollowRot is static and shared by all rigs, so it is switched back
// off before the rig's own flag is tried; otherwise it would hide that flag's effect. The target
// stays at 180 degrees, so a rig still at 90 has not turned.
TEST(HardFollowTest, FollowsThePositionRaisedAndTheRotationUnlessSwitchedOff) {
    kiln::Engine engine;
    kiln::SceneNode& target = engine.createObject("ball").node();
    target.setPosition({1, 5, 3});
    target.setEulerAngles({0, 90, 0});
    HardFollow& rig = engine.createObject("rig").addComponent<HardFollow>();
    rig.target = Ref<kiln::SceneNode>(&target);
    rig.offsetY = 2.0f;
    engine.runFrames(2);
    EXPECT_EQ(rig.node().position(), glm::vec3(1, 7, 3));
    EXPECT_NEAR(rig.node().eulerAngles().y, 90.0f, 1e-2f);

    HardFollow::DontFollowRot = true;
    target.setEulerAngles({0, 180, 0});
    target.setPosition({0, 0, 0});
    engine.runFrames(2);
    EXPECT_EQ(rig.node().position(), glm::vec3(0, 2, 0));
    EXPECT_NEAR(rig.node().eulerAngles().y, 90.0f, 1e-2f) << "the flag stops every rig turning";

    HardFollow::DontFollowRot = false;
    rig.m_dontFollowRot = true;
    engine.runFrames(2);
    EXPECT_NEAR(rig.node().eulerAngles().y, 90.0f, 1e-2f) << "nor does this one";
}

}  // namespace

#include "game/camera/level_camera_targets.h"
#include "game/level/level.h"

namespace {

// No frame runs before the event, so the component listens from the moment it is added and reads
// trTarget when the event comes.
TEST_F(CameraManagerTest, AtLevelStartEveryStateCameraFollowsTheLevelsBall) {
    kiln::SceneNode& ball = engine.createObject("Ball").node();
    LevelCameraTargets& targets =
        engine.createObject("Camera Targets").addComponent<LevelCameraTargets>();
    targets.trTarget = Ref<kiln::SceneNode>(&ball);
    kiln::SceneNode& start = engine.createObject("Start").node();
    Level::onLevelLoaded.raise(start);
    for (CameraState state : {CameraState::Main, CameraState::DeadCam, CameraState::MainMenuCam,
                              CameraState::RampCam}) {
        EXPECT_EQ(cam(state).follow.get(), &ball);
        EXPECT_FALSE(cam(state).lookAt);
    }
    // Destroy takes effect by the end of the frame. The follow target is then emptied by hand,
    // because the ball set by the first event would otherwise still be there and the last check
    // could not tell whether the listener had gone.
    engine.Destroy(targets.gameObject());
    engine.frame();
    cam(CameraState::Main).follow.reset();
    Level::onLevelLoaded.raise(start);
    EXPECT_FALSE(cam(CameraState::Main).follow) << "gone with its level";
}

}  // namespace
