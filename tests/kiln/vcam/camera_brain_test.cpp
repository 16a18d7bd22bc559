/*
 * Runs an engine with one camera brain and two virtual cameras and follows where the brain's node
 * ends up. The tests change priorities, enabled states or the default blend, step frames, and
 * compare the shown position with the cameras' own. Several run one frame before the change so
 * that camera a is already live and there is something to switch from. A frame is a sixtieth of a
 * second, which the blend tests count on.
 */
#include "kiln/vcam/camera_brain.h"

#include <gtest/gtest.h>

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/vcam/impulse_source.h"
#include "kiln/vcam/virtual_camera.h"

namespace kiln::testing {
namespace {

class Brain : public ::testing::Test {
protected:
    // Adds a virtual camera on an object of its own; the position tells the tests which camera is
    // being shown.
    VirtualCamera& camera(const std::string& name, glm::vec3 position, int priority) {
        SceneObject& object = engine.createObject(name);
        object.node().setPosition(position);
        VirtualCamera& added = object.addComponent<VirtualCamera>();
        added.priority = priority;
        return added;
    }
    glm::vec3 shown() const { return brain.node().position(); }

    // The engine is declared first because the initialisers below create their objects in it, and
    // members are built in order of declaration.
    Engine engine;
    CameraBrain& brain = engine.createObject("Main Camera").addComponent<CameraBrain>();
    VirtualCamera& a = camera("a", {0, 0, 0}, 10);
    VirtualCamera& b = camera("b", {10, 0, 0}, 8);
};

TEST_F(Brain, ShowsTheLiveCameraOfHighestPriority) {
    engine.frame();
    EXPECT_EQ(brain.liveCamera(), &a);
    EXPECT_EQ(shown(), glm::vec3(0, 0, 0));
    b.priority = 11;
    // A cut removes the blend time, so one frame is enough to see the switch.
    brain.defaultBlend = {BlendStyle::Cut, 0.0f};
    engine.frame();
    EXPECT_EQ(brain.liveCamera(), &b);
    EXPECT_EQ(shown(), glm::vec3(10, 0, 0)) << "a cut shows the new camera at once";
}

TEST_F(Brain, TheMainCameraTakesTheLensOfTheCameraShown) {
    // The lens values are copied to a Camera on the brain's own object, so the component has to be
    // added there.
    Camera& lens = brain.gameObject().addComponent<Camera>();
    b.lens.fieldOfView = 40.0f;
    b.lens.farClip = 200.0f;
    b.priority = 11;
    brain.defaultBlend = {BlendStyle::Cut, 0.0f};
    engine.frame();
    EXPECT_EQ(lens.fieldOfView, 40.0f);
    EXPECT_EQ(lens.farClipPlane, 200.0f);
}

TEST_F(Brain, AnEaseInBlendIsUnderWayAtAQuarterSecondAndExactAtHalfASecond) {
    engine.frame();
    brain.defaultBlend = {BlendStyle::EaseIn, 0.5f};
    b.priority = 11;
    engine.frame();  // the switch is seen: the view still starts from a
    EXPECT_TRUE(brain.isBlending());
    EXPECT_EQ(shown(), glm::vec3(0, 0, 0));
    engine.runFrames(15);  // 0.25 s
    EXPECT_GT(shown().x, 2.5f);
    EXPECT_LT(shown().x, 6.0f) << "an ease in has covered less than half of the way";
    // 29 frames have now passed since the switch, about 0.483 s, so the blend must still be short
    // of its end.
    engine.runFrames(14);
    EXPECT_LT(shown().x, 10.0f);
    engine.frame();  // 0.5 s
    EXPECT_FLOAT_EQ(shown().x, 10.0f);
    EXPECT_FALSE(brain.isBlending());
}

TEST_F(Brain, TheBlendGoesToTheNewCameraEvenWhileItMoves) {
    engine.frame();
    brain.defaultBlend = {BlendStyle::EaseInOut, 0.5f};
    b.priority = 11;
    engine.frame();
    // The target moves after the blend has begun. Ending at 20 and not 10 shows that the blend
    // follows the camera and does not keep its starting position.
    b.node().setPosition({20, 0, 0});
    engine.runFrames(30);
    EXPECT_FLOAT_EQ(shown().x, 20.0f);
}

TEST_F(Brain, SwitchesAwayWhenTheLiveCameraIsDestroyed) {
    engine.frame();
    brain.defaultBlend = {BlendStyle::Cut, 0.0f};
    // The object survives until the end of the next frame, so a second frame is needed before b
    // takes over.
    engine.Destroy(a.gameObject());
    engine.frame();  // destroyed at the end of this frame
    engine.frame();
    EXPECT_EQ(brain.liveCamera(), &b);
    EXPECT_EQ(shown(), glm::vec3(10, 0, 0));
}

TEST_F(Brain, AmongEqualPrioritiesTheCameraEnabledLastWins) {
    // Camera b was created after a and so was enabled later, which breaks the tie in its favour.
    b.priority = 10;
    engine.frame();
    EXPECT_EQ(brain.liveCamera(), &b);
    // Switching a off and on again makes it the latest one enabled.
    a.setEnabled(false);
    a.setEnabled(true);
    engine.frame();
    EXPECT_EQ(brain.liveCamera(), &a);
}

TEST_F(Brain, AnImpulseShakesTheViewAndDiesAway) {
    ImpulseSource& source = engine.createObject("shake").addComponent<ImpulseSource>();
    source.amplitude = 0.5f;
    source.duration = 0.4f;
    // Camera a stands at the origin, so from here on the shown position is the shake alone.
    engine.frame();
    source.generateImpulse();
    float largest = 0.0f;
    // 20 frames are about 0.33 s, inside the impulse's 0.4 s.
    for (int i = 0; i < 20; ++i) {
        engine.frame();
        largest = std::max(largest, glm::length(shown()));
    }
    EXPECT_GT(largest, 0.05f);
    // With up to 0.5 on each of three axes, the longest offset is 0.5 × √3, about 0.866.
    EXPECT_LE(largest, 0.5f * std::sqrt(3.0f));
    engine.runFor(0.5f);
    EXPECT_EQ(shown(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace kiln::testing
