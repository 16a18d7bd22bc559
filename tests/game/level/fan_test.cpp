/*
 * Holds a glass ball in a fan's volume and reads its velocity before and after a run of physics
 * steps, once for each step length in the parameter list. The wind counts as a fixed change of
 * velocity per step, so the same number of steps has to give the same result at both lengths. The
 * ball is then lifted away to show that the push ends with the contact.
 */
#include "game/level/fan.h"

#include <gtest/gtest.h>

#include "physics_step_fixture.h"

namespace {

// The fan looks along +x; the ball starts still inside its volume.
class FanTest : public orbel_test::PhysicsStepFixture, public ::testing::WithParamInterface<float> {
protected:
    // The constructor runs before SetUp, so the step length is already in place when the base
    // fixture sets itself up.
    FanTest() { stepSeconds = GetParam(); }
    void SetUp() override {
        PhysicsStepFixture::SetUp();
        kiln::SceneObject& object = engine->createObject("Fan");
        object.node().setEulerAngles({0, 90, 0});
        addBox(object, {4, 4, 4}, true);
        fan = &object.addComponent<Fan>();
        fan->fanPower = 0.2f;
    }
    Fan* fan = nullptr;
};

TEST_P(FanTest, EveryStepTakesTheFullPowerOffAlongTheFanWhateverTheStepLength) {
    struct Entries {
        int count = 0;
        void OnEntered() { ++count; }
    } entries;
    Fan::onBallEntered.add(&entries, &Entries::OnEntered);
    OrbelController& ball = makeGlassBall({0, 0, 0});
    engine->frame();  // the ball is found inside
    // The event is static and entries is a local, so the handler has to come off before the test
    // returns.
    Fan::onBallEntered.remove(&entries, &Entries::OnEntered);
    EXPECT_EQ(entries.count, 1) << "announced once, for the whoosh";
    // Read after the entry frame, so whatever that frame did to the ball stays out of the
    // difference.
    const glm::vec3 entered = body(ball).velocity();
    engine->runFrames(10);
    const glm::vec3 blown = body(ball).velocity() - entered;
    // Ten steps at 0.2 each make -2 m/s, at 0.02 s and at 0.01 s alike. A push scaled by the step
    // length would differ between the two.
    EXPECT_NEAR(blown.x, -0.2f * 10, 1e-4f) << "towards the fan's back";
    EXPECT_NEAR(blown.y, 0.0f, 1e-4f);
    EXPECT_NEAR(blown.z, 0.0f, 1e-4f);

    ball.node().parent()->setPosition({0, 50, 0});  // out of the volume
    engine->frame();
    // Taken one frame after the move, so the comparison starts once the ball has been found
    // outside.
    const glm::vec3 outside = body(ball).velocity();
    engine->runFrames(5);
    EXPECT_NEAR(body(ball).velocity().x, outside.x, 1e-4f) << "no wind outside";
}

INSTANTIATE_TEST_SUITE_P(StepLengths, FanTest, ::testing::Values(0.02f, 0.01f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // An exact float comparison works here because the parameter comes
                             // from the same 0.02f literal.
                             return info.param == 0.02f ? "Step20ms" : "Step10ms";
                         });

}  // namespace
