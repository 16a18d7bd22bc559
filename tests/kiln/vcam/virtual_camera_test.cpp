/*
 * Runs virtual cameras in a real Engine and checks where they end up, then checks how their
 * settings load from scene JSON. The two motion tests build objects in code, call frame() and read
 * the node's transform afterwards, since the camera's result is written to its own node. The
 * loading test never runs a frame: it inspects the components the reader built, then the error
 * logged for a bad value.
 */
#include "kiln/vcam/virtual_camera.h"

#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_file.h"
#include "kiln/vcam/camera_brain.h"
#include "kiln/vcam/vcam_system.h"

namespace kiln::testing {
namespace {

// Compares each axis within 1e-4, as rotations through sines and cosines leave float rounding.
// EXPECT lets all three axes report in one run.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(VirtualCamera, AFramingBodyKeepsTheCameraBehindTheTargetAlongItsOwnView) {
    Engine engine;
    SceneObject& ball = engine.createObject("ball");
    ball.node().setPosition({0, 0, 5});
    SceneObject& rig = engine.createObject("rig");
    rig.node().setEulerAngles({30, 0, 0});
    VirtualCamera& camera = rig.addComponent<VirtualCamera>();
    FramingBody& body = rig.addComponent<FramingBody>();
    body.cameraDistance = 10.0f;
    body.trackedObjectOffset = {0, 1, 0};
    camera.follow = Ref<SceneNode>(ball.node());
    engine.frame();
    // Forward of a 30° pitch is (0, -0.5, 0.866): ten metres back from (0, 1, 5).
    expectNear(rig.node().position(), {0, 6, 5 - 8.660254f});
    ball.node().setPosition({3, 0, 5});
    engine.frame();
    // The target's 3 units sideways arrive in full after one frame, so a body with its other
    // fields at their defaults follows without lag.
    expectNear(rig.node().position(), {3, 6, 5 - 8.660254f});
}

TEST(VirtualCamera, ALookAtTargetTurnsTheCameraToFaceIt) {
    Engine engine;
    SceneObject& target = engine.createObject("target");
    target.node().setPosition({10, 0, 0});
    VirtualCamera& camera = engine.createObject("camera").addComponent<VirtualCamera>();
    camera.lookAt = Ref<SceneNode>(target.node());
    engine.frame();
    // The camera stays at the origin, so the direction to (10, 0, 0) normalizes to (1, 0, 0).
    expectNear(camera.node().forward(), {1, 0, 0});
}

TEST(VirtualCamera, LensAndBlendAreReadFromSceneFiles) {
    registerVcamTypes();
    Engine engine;
    SceneFileReader reader(engine);
    auto roots = reader.readSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "cam", "components": [
            {"type": "VirtualCamera", "fields": {"priority": 9, "lens": {"fieldOfView": 45}}},
            {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "EaseIn", "time": 0.5}}}
        ]}]})"),
                                      "test.json");
    // Stops the test here on a failed read, before roots is dereferenced.
    ASSERT_TRUE(roots);
    SceneObject& cam = *roots->front();
    EXPECT_EQ(cam.getComponent<VirtualCamera>()->priority, 9);
    EXPECT_EQ(cam.getComponent<VirtualCamera>()->lens.fieldOfView, 45.0f);
    // The file's lens gives only fieldOfView; fields it omits keep their defaults.
    EXPECT_EQ(cam.getComponent<VirtualCamera>()->lens.nearClip, 0.3f);
    EXPECT_EQ(cam.getComponent<CameraBrain>()->defaultBlend.style, BlendStyle::EaseIn);
    EXPECT_EQ(cam.getComponent<CameraBrain>()->defaultBlend.time, 0.5f);

    // Created before the failing read so that it catches the message.
    LogCapture capture;
    EXPECT_FALSE(reader.readSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "cam", "components": [
            {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Wobble"}}}]}]})"),
                                      "bad.json"));
    EXPECT_EQ(capture.count("bad.json: /objects/0/components/0/fields/defaultBlend/style: "
                            "expected Cut, EaseInOut, EaseIn or Linear"),
              1u);
}

}  // namespace
}  // namespace kiln::testing
