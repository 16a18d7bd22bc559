/*
 * A platform moves its object to the Ground layer when it starts, and a coloured ball on the Balls
 * layer then falls through it.
 */
#include "game/level/platform.h"

#include <gtest/gtest.h>

#include "physics_step_fixture.h"

namespace {

class PlatformTest : public orbel_test::PhysicsStepFixture {};

TEST_F(PlatformTest, APlatformIsGroundFromItsStartSoTheBallsOfTheGlassPassThrough) {
    kiln::SceneObject& object = engine->createObject("Platform");
    addBox(object, {4, 0.2f, 4}, false);
    object.addComponent<Platform>();
    EXPECT_EQ(object.layer(), layer("Default")) << "set when it starts, not when it is made";
    engine->frame();
    EXPECT_EQ(object.layer(), layer("Ground"));

    ColorfulBall& inner = makeColouredBall({0, 1, 0});
    // makeColouredBall puts the ball on Water, but the ignored pairs are for Balls.
    inner.gameObject().setLayer(layer("Balls"));
    body(inner).setUseGravity(true);
    engine->runFor(1.0f);
    EXPECT_LT(inner.node().position().y, -1.0f) << "the project's matrix keeps Balls off Ground";
}

}  // namespace
