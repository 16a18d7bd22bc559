/*
 * Checks what a pool does with a glass ball that enters its trigger box: it splashes once at the
 * ball's place, hangs the ball's parent node (its rig) under a bobbing floater, and gives the rig
 * back to its former parent when the ball leaves or the pool is switched off. The fixture builds
 * pool, floater and splash as one tree and counts the static onSplash event. The tests then run
 * frames and read the nodes' parents, the bob values and the log.
 */
#include "game/level/pool.h"

#include <gtest/gtest.h>

#include "kiln/anim/bobbing.h"
#include "kiln/base/log.h"
#include "kiln/render/particle_system.h"
#include "physics_step_fixture.h"

namespace {

class PoolTest : public orbel_test::PhysicsStepFixture {
protected:
    void SetUp() override {
        PhysicsStepFixture::SetUp();
        Pool::onSplash.add(this, &PoolTest::OnSplash);
        kiln::SceneObject& water = engine->createObject("Pool");
        // The water stays inactive until its floater and splash are assigned, so the pool does not
        // wake half wired.
        water.setActive(false);
        addBox(water, {6, 2, 6}, true);
        pool = &water.addComponent<Pool>();
        kiln::SceneObject& floaterObject = engine->createObject("Floater", &water.node());
        floater = &floaterObject.addComponent<kiln::Bobbing>();
        floater->verticalOffsetAmplitude = 0.3f;
        floater->verticalOffsetCycleDuration = 2.0f;
        kiln::SceneObject& splashObject = engine->createObject("Splash", &water.node());
        // Starts switched off, so its active flag later tells the tests that the pool has
        // splashed.
        splashObject.setActive(false);
        splash = &splashObject.addComponent<kiln::ParticleSystem>();
        splash->playOnAwake = false;
        pool->floater = kiln::Ref<kiln::Bobbing>(floater);
        pool->goVFX = kiln::Ref<kiln::ParticleSystem>(splash);
        water.setActive(true);
        engine->frame();
    }
    // The event is static and outlives the test object, so the listener has to be taken off before
    // this object goes.
    void TearDown() override { Pool::onSplash.remove(this, &PoolTest::OnSplash); }
    void OnSplash() { ++splashes; }
    kiln::SceneNode& rig(OrbelController& ball) const { return *ball.node().parent(); }

    Pool* pool = nullptr;
    kiln::Bobbing* floater = nullptr;
    kiln::ParticleSystem* splash = nullptr;
    int splashes = 0;  // announced, for the splash sound
};

TEST_F(PoolTest, TheBallSplashesInRidesTheFloaterAndGoesHomeWhenItLeaves) {
    OrbelController& ball = makeGlassBall({1, 3, 0}, true);
    kiln::SceneNode& homeNode = *rig(ball).parent();
    kiln::LogCapture capture;
    // Waits at most 60 frames and stops at the first one that finds the splash switched on.
    for (int i = 0; i < 60 && !splash->gameObject().activeSelf(); ++i) engine->frame();
    ASSERT_TRUE(splash->gameObject().activeSelf()) << "the ball fell into the water";
    EXPECT_EQ(capture.count("HERE"), 1u);
    EXPECT_EQ(splashes, 1);
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_NEAR(splash->node().position().x, 1.0f, 1e-3f) << "the splash is where the ball is";
    EXPECT_EQ(rig(ball).parent(), &floater->node()) << "the rig hangs on the floater";
    EXPECT_TRUE(body(ball).isSleeping());
    // Entering shortens the cycle from 2 to 0.5 but leaves the amplitude at its starting 0.3.
    EXPECT_EQ(floater->verticalOffsetCycleDuration, 0.5f);
    EXPECT_EQ(floater->verticalOffsetAmplitude, 0.3f);

    engine->runFor(1.0f);
    EXPECT_EQ(floater->verticalOffsetAmplitude, -0.2f) << "a second later the bob settles";
    EXPECT_EQ(floater->verticalOffsetCycleDuration, 1.0f);

    // The box is 6 wide, so x = 20 lies far beyond its half width of 3.
    rig(ball).setPosition({20, 0, 0});  // out of the water
    engine->frame();
    EXPECT_EQ(rig(ball).parent(), &homeNode);
    const std::string ballText = "OrbelController on 'Pool/Floater/Glass Ball/Ball'";
    EXPECT_EQ(capture.count("Pool::OnTriggerExit: collided oc: " + ballText +
                            " -- existiting OC: " + ballText),
              1u);

    ball.node().setPosition({0, 0, 0});  // and back in, rolling
    // The first entry put the body to sleep, so it is woken for the second one.
    body(ball).wakeUp();
    engine->frame();
    EXPECT_EQ(rig(ball).parent(), &floater->node());
    EXPECT_EQ(capture.count("HERE"), 2u);
    EXPECT_EQ(splashes, 2);
    EXPECT_EQ(floater->verticalOffsetCycleDuration, 0.5f);
    EXPECT_EQ(floater->verticalOffsetAmplitude, -0.2f) << "kept from the first visit";
    engine->runFor(1.0f);
    EXPECT_EQ(floater->verticalOffsetCycleDuration, 1.0f);
}

TEST_F(PoolTest, HoldsOneBallAtATimeAndSendsItHomeWhenThePoolIsSwitchedOff) {
    // Both balls start within the box, 1.5 to either side of the middle, so they compete for the
    // pool in the same frame.
    OrbelController& first = makeGlassBall({-1.5f, 0, 0});
    OrbelController& second = makeGlassBall({1.5f, 0, 0});
    kiln::SceneNode& firstHome = *rig(first).parent();
    first.waterPhyMat.bounciness = 0.9f;
    kiln::LogCapture capture;
    engine->frame();
    EXPECT_EQ(capture.count("HERE"), 1u);
    ASSERT_EQ(rig(first).parent(), &floater->node()) << "the first ball found takes the pool";
    EXPECT_NE(rig(second).parent(), &floater->node());

    pool->gameObject().setActive(false);
    EXPECT_EQ(rig(first).parent(), &firstHome);
    EXPECT_EQ(first.gameObject().getComponent<kiln::Collider>()->material().bounciness, 0.9f)
        << "only sent home: the ball keeps its water surface";
}

}  // namespace
