/*
 * Drives coloured balls through a real engine, frame by frame, and compares their velocity, layer
 * and collider state with worked-out values. The fixture writes and loads the project's layers,
 * adds cameras turned by a known yaw and runs a frame before a test makes its balls. Gravity is
 * off and a frame lasts one physics step, so a velocity follows from impulse, mass and step count.
 * The tests call a ball directly or raise the static events it listens to.
 */
#include "game/ball/colorful_ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/ball/hp_visual_handler.h"
#include "game/camera/camera_manager.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game_fixture.h"
#include "kiln/assets/project_settings.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "support/temp_assets.h"

namespace {

using kiln::Ref;

constexpr float kYawDegrees = 30.0f;
constexpr float kMass = 2.0f;

// Yaw turns +z towards +x, so 30 degrees gives the unit vector (0.5, 0, 0.866). It must match the
// rotation that addCameraManager gives the cameras, which is why both read kYawDegrees.
glm::vec3 cameraForward() {
    const float yaw = kYawDegrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

class ColorfulBallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before loadProjectSettings reads it; layer() later looks up
        // "Balls" and "Water" in what was loaded.
        env.assets().write("project.json", "{\"layers\": " + kiln::test::projectLayers() + "}");
        kiln::EngineConfig config;
        config.assetsRoot = env.assets().path();
        config.preferencesFile = env.preferencesFile();
        config.frameDuration = 0.02f;  // one physics step per frame
        engine = std::make_unique<kiln::Engine>(config);
        ASSERT_TRUE(engine->loadProjectSettings());
        addCameraManager();
        engine->frame();  // the manager's Start picks its active camera
    }

    // Every state camera turned by the same yaw, so the forward axis is known whatever is active.
    void addCameraManager() {
        const CameraManager::CamStates& states =
            orbel_test::addMainCameras(*engine).manager->m_camStates;
        for (const Ref<kiln::VirtualCamera>& camera :
             {states.mainVCam, states.deadVCam, states.mainMenuVCam, states.rampcam}) {
            camera->node().setLocalEulerAngles({0.0f, kYawDegrees, 0.0f});
        }
    }

    ColorfulBall& makeBall(glm::vec3 at) {
        kiln::SceneObject& object = engine->createObject("Coloured Ball");
        // Held inactive until the body, the collider and the ball component are together, so the
        // ball does not come alive on a half-built object.
        object.setActive(false);
        object.setLayer(layer("Balls"));
        object.node().setPosition(at);
        auto& body = object.addComponent<kiln::Rigidbody>();
        body.setMass(kMass);
        body.setUseGravity(false);
        object.addComponent<kiln::SphereCollider>().setRadius(0.1f);
        ColorfulBall& ball = object.addComponent<ColorfulBall>();
        object.setActive(true);
        return ball;
    }
    static kiln::Rigidbody& body(ColorfulBall& ball) {
        return *ball.gameObject().getComponent<kiln::Rigidbody>();
    }
    int layer(const char* name) const { return engine->project().layerIndex(name); }

    orbel_test::GameTestEnv env;
    // Declared after env and therefore destroyed before it, so the engine is gone before the
    // environment whose asset path it was given.
    std::unique_ptr<kiln::Engine> engine;
};

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(ColorfulBallTest, TheReleasePushGoesStraightOutAndRollingAcceleratesAlongTheCamera) {
    ColorfulBall& ball = makeBall({0, 0, 0});
    engine->frame();
    const glm::vec3 forward = cameraForward();
    ball.IncreaseVelocityDoubled();
    // The push is (0, 1.25, 43.3) before the mass: the z part is 50 * 0.866 and the camera's x
    // part is dropped. Divided by 2 kg it gives a velocity of (0, 0.625, 21.65).
    const glm::vec3 pushed = glm::vec3(0.0f, 1.25f, 50.0f * forward.z) / kMass;
    expectNear(body(ball).velocity(), pushed, "an impulse, without the camera's sideways part");
    // Speed along the camera's axis grows by 4 m/s a frame, so the fifth pass expects 20 m/s more,
    // or (10, 0, 17.32) on top of the push. Here the sideways part does count.
    for (int step = 1; step <= 5; ++step) {
        engine->frame();
        // 200 m/s² along the camera's forward axis, for one 0.02 s step each frame.
        expectNear(body(ball).velocity(), pushed + forward * (200.0f * 0.02f * step), "rolling");
    }
}

TEST_F(ColorfulBallTest, TheGlassPanelsPushOnlyMakesARollingBallFaster) {
    ColorfulBall& ball = makeBall({0, 0, 0});
    engine->frame();
    ball.StartRolling();  // no acceleration has been given yet
    engine->runFrames(3);
    expectNear(body(ball).velocity(), glm::vec3(0.0f), "rolling without a push");
    ball.StopRolling();
    // Raised while the ball is stopped: the acceleration is stored but moves nothing until
    // StartRolling, after which two frames give 8 m/s along the camera.
    BreakableGlass::onBreakChain.raise();
    engine->runFrames(3);
    expectNear(body(ball).velocity(), glm::vec3(0.0f), "a ball that does not roll stays put");
    ball.StartRolling();
    engine->runFrames(2);
    expectNear(body(ball).velocity(), cameraForward() * (200.0f * 0.02f * 2), "after the push");
}

class RollingStopsTest : public ColorfulBallTest, public ::testing::WithParamInterface<int> {};

TEST_P(RollingStopsTest, TheEndOfTheLevelStopsTheRolling) {
    ColorfulBall& ball = makeBall({0, 0, 0});
    engine->frame();
    ball.IncreaseVelocityDoubled();
    engine->runFrames(2);
    if (GetParam() == 0) {
        GumballMachine::onDone.raise();
    } else {
        BreakableGlass::onGameOver.raise();
    }
    // Read after the event with no frame between, so a single further rolling step would show as a
    // difference of 4 m/s.
    const glm::vec3 stopped = body(ball).velocity();
    engine->runFrames(5);
    expectNear(body(ball).velocity(), stopped, "no more acceleration, the speed it had stays");
}

INSTANTIATE_TEST_SUITE_P(Events, RollingStopsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "GumballMachineDone" : "GlassPanelGameOver";
                         });

class WaterLayerTest : public ColorfulBallTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaterLayerTest, EveryEnabledBallMovesToTheWaterLayerOnItsOwn) {
    kiln::Event<>& event =
        GetParam() == 0 ? HPVisualHandler::onDead : FinishLine::onReachedFinishLine;
    ColorfulBall& first = makeBall({0, 0, 0});
    ColorfulBall& second = makeBall({1, 0, 0});
    ColorfulBall& off = makeBall({2, 0, 0});
    // The events are static, so this exact count holds only while nothing but these three balls
    // listens.
    EXPECT_EQ(event.size(), 3u) << "each ball subscribes itself";
    off.setEnabled(false);
    EXPECT_EQ(event.size(), 2u) << "and leaves when it is disabled";
    event.raise();
    EXPECT_EQ(first.gameObject().layer(), layer("Water"));
    EXPECT_EQ(second.gameObject().layer(), layer("Water"));
    EXPECT_EQ(off.gameObject().layer(), layer("Balls"));
    // Destroying a ball unsubscribes it at once, without a frame; with the third ball disabled,
    // the first is the one left.
    engine->DestroyImmediate(second.gameObject());
    EXPECT_EQ(event.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Events, WaterLayerTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Dead" : "ReachedFinishLine";
                         });

TEST_F(ColorfulBallTest, TheGumballMachineParksAndSwallowsBalls) {
    ColorfulBall& parked = makeBall({0, 0, 0});
    ColorfulBall& swallowed = makeBall({1, 0, 0});
    engine->frame();
    // Both balls are moving first, so the zero velocity below comes from parking and not from a
    // ball at rest.
    for (ColorfulBall* ball : {&parked, &swallowed}) ball->IncreaseVelocityDoubled();
    engine->runFrames(2);

    parked.StayInsideGumballMachine();
    EXPECT_TRUE(body(parked).isSleeping());
    expectNear(body(parked).velocity(), glm::vec3(0.0f), "parked");
    EXPECT_TRUE(parked.gameObject().getComponent<kiln::SphereCollider>()->enabled());
    const glm::vec3 parkedAt = parked.node().position();
    engine->runFrames(5);
    expectNear(parked.node().position(), parkedAt, "a parked ball no longer rolls");

    // Unlike parking, this also switches the collider off.
    swallowed.DisablePhysics();
    EXPECT_TRUE(body(swallowed).isSleeping());
    EXPECT_FALSE(swallowed.gameObject().getComponent<kiln::SphereCollider>()->enabled());
}

}  // namespace
