/*
 * Tests the components that place or turn a camera, or turn a label towards the view. Most of the
 * tests concern the follow camera: its yaw, field of view and sideways shift depend on the
 * target's heading, while its position trails the target in physics steps. They change the
 * target's pose or the input, run the engine for a while, and compare against bounds or final
 * values. Shorter tests cover the chase camera, the axis rig and the billboard, and a last one
 * plays a whole scene from the assets folder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/axis_rotate_camera.h"
#include "game/camera/billboard.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_follow.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/math/rotation.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"

namespace {

using Heading = CameraFollow::Heading;

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A right turn lies strictly between 30 and 150 degrees, a left turn strictly between 210 and 320.
// The boundary values themselves count as straight, which is why each edge is tested both on the
// value and half a degree inside the band.
TEST(CameraFollowHeadingTest, TheBandsOfATurnAreExclusive) {
    const struct {
        float yaw;
        Heading heading;
    } cases[] = {
        {0.0f, Heading::Straight},   {30.0f, Heading::Straight},   {30.5f, Heading::RightTurn},
        {90.0f, Heading::RightTurn}, {149.5f, Heading::RightTurn}, {150.0f, Heading::Straight},
        {180.0f, Heading::Straight}, {210.0f, Heading::Straight},  {210.5f, Heading::LeftTurn},
        {270.0f, Heading::LeftTurn}, {319.5f, Heading::LeftTurn},  {320.0f, Heading::Straight},
        {359.0f, Heading::Straight},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CameraFollow::HeadingAt(c.yaw), c.heading) << "yaw " << c.yaw;
    }
}

// A follow camera (field of view 60, zoom up to 80) behind a target at the origin.
class CameraFollowTest : public ::testing::Test {
protected:
    // Leaves the object inactive, so a test can still change fields before it calls start(). With
    // the target at the origin, the distances -4 and 8 are subtracted from it and give (0, 4, -8),
    // so the camera already stands on its wanted spot.
    void SetUp() override {
        engine = env.makeEngine();
        target = &engine->createObject("Ball").node();
        kiln::SceneObject& holder = engine->createObject("FollowCam");
        holder.setActive(false);
        holder.node().setPosition({0.0f, 4.0f, -8.0f});
        camera = &holder.addComponent<kiln::Camera>();
        camera->fieldOfView = 60.0f;
        follow = &holder.addComponent<CameraFollow>();
        follow->m_target = target;
        follow->distanceY = -4.0f;
        follow->distanceZ = 8.0f;
        follow->m_maxFOV = 80.0f;
        follow->speedOfCameraZoom = 40.0f;
    }
    // Sets the camera's angles before activation, because the pitch and yaw it wakes up with are
    // the ones it later keeps or returns to.
    void start(float cameraYaw = 0.0f) {
        follow->node().setEulerAngles({10.0f, cameraYaw, 0.0f});
        follow->gameObject().setActive(true);
        engine->frame();
    }
    float cameraYaw() const { return follow->node().eulerAngles().y; }

    // Members are destroyed in reverse order, so the engine goes before the environment that made
    // it.
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    kiln::SceneNode* target = nullptr;
    kiln::Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, TheCameraTurnsToAWantedYawTheShortWay) {
    start(350.0f);
    target->setEulerAngles({0.0f, 90.0f, 0.0f});  // a right turn: the camera wants yaw 12
    for (int frame = 0; frame < 120; ++frame) {
        engine->frame();
        const float yaw = cameraYaw();
        // From 350 to 12 the short way is 22 degrees through 0. The long way would pass through
        // 180 and break this condition on some frame, so the yaw is checked on each frame and not
        // only at the end.
        ASSERT_TRUE(yaw >= 349.9f || yaw <= 12.01f) << "frame " << frame << ": yaw " << yaw;
    }
    EXPECT_NEAR(cameraYaw(), 12.0f, 0.01f);
    EXPECT_NEAR(follow->node().eulerAngles().x, 10.0f, 1e-3f) << "the pitch stays as recorded";

    // The start yaw of 350 is the goal while the target heads straight, and 12 is a fixed yaw for
    // right turns, not an offset from the start.
    target->setEulerAngles({0.0f, 0.0f, 0.0f});  // straight again: back to the start yaw
    engine->runFor(2.0f);
    EXPECT_NEAR(cameraYaw(), 350.0f, 0.01f);
}

TEST_F(CameraFollowTest, TheTurnZoomStaysWithinItsBounds) {
    start();
    EXPECT_EQ(follow->m_initFOV, 60.0f);
    engine->runFor(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65.0f) << "straight ahead: never below start + 5";

    target->setEulerAngles({0.0f, 270.0f, 0.0f});
    float widest = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        engine->frame();
        // Keeps the peak over the turn. Comparing it with exactly 80 catches both a zoom that
        // overshoots for a single frame and one that stops short.
        widest = std::max(widest, camera->fieldOfView);
    }
    EXPECT_FLOAT_EQ(widest, 80.0f) << "in a turn: never beyond the upper bound";
    EXPECT_FLOAT_EQ(follow->m_distanceXAdjuster, 5.0f) << "a left turn shifts right, up to 5";

    target->setEulerAngles({0.0f, 0.0f, 0.0f});
    engine->runFor(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 65.0f);
    EXPECT_NEAR(follow->m_distanceXAdjuster, 0.0f, 1e-3f) << "the shift eases back to 0";
}

TEST_F(CameraFollowTest, TheCameraTravelsAtItsTopSpeedAndLandsOnTheWantedSpot) {
    // Must come before start(), while the component is still inactive.
    follow->movementSpeed = 10.0f;
    start();
    engine->runFor(0.2f);
    expectNear(follow->node().position(), {0.0f, 4.0f, -8.0f});

    // The wanted spot is now at z = 92, too far to reach in 0.1 s, so each physics step covers its
    // full 0.2 m and the distance travelled is a whole multiple of that. The count may be 4 to 6,
    // depending on how frames and physics steps line up.
    target->setPosition({0.0f, 0.0f, 100.0f});
    const float before = follow->node().position().z;
    engine->runFor(0.1f);  // about five physics steps of 0.02 s, each at most 0.2 m at 10 m/s
    const float steps = (follow->node().position().z - before) / 0.2f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    EXPECT_GE(steps, 4.0f);
    EXPECT_LE(steps, 6.0f);

    // Puts the wanted spot just 0.05 m ahead, less than one 0.2 m step. The camera has to land on
    // it exactly instead of passing it.
    target->setPosition({0.0f, 0.0f, follow->node().position().z + 8.05f});
    engine->runFor(0.05f);
    expectNear(follow->node().position(), {0.0f, 4.0f, target->position().z - 8.0f});

    // After DisableMe the target jumps back to the origin, and the camera must not follow it.
    follow->DisableMe();
    target->setPosition({0.0f, 0.0f, 0.0f});
    const glm::vec3 held = follow->node().position();
    engine->runFor(0.2f);
    expectNear(follow->node().position(), held);
}

TEST_F(CameraFollowTest, TheChosenFieldOfViewIsKeptAsAPreference) {
    start();
    // With nothing stored yet, the call writes 64 and leaves the start value at 60.
    follow->SetFOV();
    EXPECT_EQ(engine->preferences().getFloat("CameraFov"), 64.0f);
    EXPECT_EQ(follow->m_initFOV, 60.0f) << "the first call only stores the default";

    camera->fieldOfView = 70.0f;
    // Adds 5 to the current 70, and the resulting 75 becomes the new start value and the stored
    // preference. The upper bound goes from 80 to 105, and the later SetFOV takes it on to 109.
    follow->AddZoomAfterUpgrade();
    EXPECT_EQ(camera->fieldOfView, 75.0f);
    EXPECT_EQ(follow->m_initFOV, 75.0f);
    EXPECT_EQ(follow->m_maxFOV, 105.0f);
    EXPECT_EQ(engine->preferences().getFloat("CameraFov"), 75.0f);

    follow->SetFOV();
    EXPECT_EQ(follow->m_initFOV, 75.0f);
    EXPECT_EQ(follow->m_maxFOV, 109.0f);
}

TEST_F(CameraFollowTest, TheArrowKeysZoomWithinTheBoundsAndTheRightArrowResets) {
    start();
    engine->input().pushKey(kiln::Key::Up, true);
    engine->runFor(3.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
    // Up is released before Right is pressed, so the reset is not mixed with further zooming. It
    // returns to the start value of 60, read after a single frame.
    engine->input().pushKey(kiln::Key::Up, false);
    engine->input().pushKey(kiln::Key::Right, true);
    engine->frame();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(follow->m_fovAdder, 60.0f);
}

TEST(CameraControllerTest, TheCameraChasesTenMetresBehindTheBallAtSixMetres) {
    kiln::Engine engine;
    kiln::SceneObject& ball = engine.createObject("Ball");
    ball.node().setPosition({1.0f, 3.0f, 2.0f});
    ball.node().setEulerAngles({0.0f, 90.0f, 0.0f});  // heading along +x
    auto& chase = engine.createObject("Chase").addComponent<CameraController>();
    chase.Ball = &ball.node();
    engine.frame();
    // Ten metres behind a ball at x = 1 that heads along +x is 1 - 10 = -9, and z stays at 2.
    expectNear(chase.node().position(), {-9.0f, 6.0f, 2.0f});
}

TEST(AxisRotateCameraTest, TheNodeKeepsItsLocalHeightAndItsSquareUnderAMovingParent) {
    kiln::Engine engine;
    kiln::SceneObject& parent = engine.createObject("Pivot");
    parent.node().setPosition({3.0f, 0.0f, 3.0f});
    kiln::SceneObject& rig = engine.createObject("Rig", &parent.node());
    rig.node().setPosition({50.0f, 1.0f, -2.0f});
    rig.addComponent<AxisRotateCamera>();
    const glm::vec3 parentAt[] = {{3.0f, 0.0f, 3.0f}, {-20.0f, 5.0f, 40.0f}, {0.0f, 0.0f, 0.0f}};
    // The limits apply to local coordinates, so the parent is moved between rounds; a rig that
    // clamped its world position would fail here.
    for (const glm::vec3 at : parentAt) {
        parent.node().setPosition(at);
        for (int frame = 0; frame < 3; ++frame) {
            engine.frame();
            const glm::vec3 local = rig.node().localPosition();
            EXPECT_FLOAT_EQ(local.y, 7.13f);
            EXPECT_LE(std::abs(local.x), 10.0f);
            EXPECT_LE(std::abs(local.z), 10.0f);
        }
    }
    engine.frame();
    parent.node().setPosition({3.0f, 0.0f, 3.0f});
    // In the parent's space this world position is (47, 1, -5). x is cut to 10, the height is
    // replaced by 7.13, and z is within its range and stays.
    rig.node().setPosition({50.0f, 1.0f, -2.0f});
    engine.frame();
    expectNear(rig.node().localPosition(), {10.0f, 7.13f, -5.0f});
}

TEST(BillboardTest, ALabelFacesTheWayTheMainCameraFaces) {
    kiln::Engine engine;
    kiln::SceneObject& view = engine.createObject("Main Camera");
    view.addComponent<kiln::Camera>();
    view.node().setEulerAngles({30.0f, 20.0f, 0.0f});
    kiln::SceneObject& label = engine.createObject("Label");
    // Placed off to the side on purpose. The label has to copy the camera's direction; one that
    // turned towards the camera's position would face another way.
    label.node().setPosition({5.0f, 1.0f, 9.0f});
    label.addComponent<Billboard>();
    engine.frame();
    expectNear(label.node().forward(), view.node().forward());
    expectNear(label.node().up(), view.node().up(), 1e-3f);
}

}  // namespace

namespace {

// The designer's showcase of the follow camera: a runner drives a loop with a right and a left
// bend, the camera trails it, widens its view in the bends and swings towards them.
TEST(FollowCameraSceneTest, TheCameraTrailsTheRunnerAndWidensInTheBendsAndTheRunnerTakesAFlag) {
    // This test builds its own engine on the real assets folder instead of using env.makeEngine(),
    // so it registers the types itself, before the scene that uses them is loaded. The environment
    // only supplies the preferences file.
    kiln::registerRenderTypes();
    kiln::registerAnimTypes();
    orbel_test::GameTestEnv env;
    kiln::EngineConfig config;
    config.assetsRoot = ORBEL_ASSETS_DIR;
    config.preferencesFile = env.preferencesFile();
    kiln::Engine engine(config);
    ASSERT_TRUE(engine.loadScene("follow_camera"));
    const kiln::SceneNode& runner = *engine.findObject("Course")->node().find("Runner");
    const kiln::SceneObject& view = *engine.findObject("Follow Camera");
    const kiln::Camera& camera = *view.getComponent<kiln::Camera>();

    engine.runFor(3.0f);  // straight ahead
    EXPECT_NEAR(view.node().position().z, runner.position().z - 8.0f, 0.6f);
    EXPECT_NEAR(camera.fieldOfView, 65.0f, 1e-3f);

    engine.runFor(4.0f);  // in the right bend
    EXPECT_GT(camera.fieldOfView, 70.0f);
    EXPECT_LE(camera.fieldOfView, 80.0f);
    // The yaw may still be swinging towards 12 degrees, so a range is checked and not a value.
    const float yaw = view.node().eulerAngles().y;
    EXPECT_GT(yaw, 6.0f);
    EXPECT_LT(yaw, 12.5f);

    // A click hands the runner a flag from the scene's pool; a right click gives it back.
    engine.input().pushMouseButton(0, true, {10.0f, 10.0f});
    engine.frame();
    const kiln::SceneNode* flag = runner.find("Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->object().activeInHierarchy());
    // The flag goes back to the pool, so it leaves the runner and turns inactive but still exists;
    // that is why the old pointer can be read at the end.
    engine.input().pushMouseButton(0, false, {10.0f, 10.0f});
    engine.input().pushMouseButton(1, true, {10.0f, 10.0f});
    engine.frame();
    EXPECT_EQ(runner.find("Flag"), nullptr);
    EXPECT_FALSE(flag->object().activeSelf());
}

}  // namespace
