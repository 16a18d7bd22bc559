// Bodies under gravity, drag, pushes and freezes, measured against the laws of motion.
#include <cmath>

#include "kiln/base/assert.h"
#include "kiln/base/log.h"
#include "world_fixture.h"

namespace kiln::test {
namespace {

// Expected values are worked out with this, so it must match the gravity the fixture's world
// starts with.
constexpr float kG = 9.81f;

using Motion = WorldFixture;

TEST_F(Motion, FreeFallCoversHalfGTSquared) {
    BodyId ball = sphereBody({0, 100, 0});
    const float seconds = 3.0f;
    simulate(seconds);
    float fallen = 100.0f - world.bodyPose(ball).position.y;
    // Moving in steps instead of smoothly can shift the fall by about half a step's worth of
    // speed, 9.81 · 0.02 · 3 / 2 ≈ 0.29 m out of 44.1 m, which the 1 % allows.
    EXPECT_NEAR(fallen, 0.5f * kG * seconds * seconds, 0.01f * 0.5f * kG * seconds * seconds);
    EXPECT_NEAR(-world.linearVelocity(ball).y, kG * seconds, 0.01f * kG * seconds);
}

TEST_F(Motion, GravityOffLeavesABodyCoasting) {
    BodyId ball = sphereBody({0, 10, 0});
    world.setUseGravity(ball, false);
    world.setLinearVelocity(ball, {1, 0, 0});
    simulate(1.0f);
    EXPECT_NEAR(world.bodyPose(ball).position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.bodyPose(ball).position.y, 10.0f, 1e-4f);
}

TEST_F(Motion, SolidSphereRollsDownA20DegreeSlopeAtFiveSeventhsGSinTheta) {
    const float theta = 20.0f * kPi / 180.0f;
    glm::quat tilt = glm::angleAxis(theta, glm::vec3(0, 0, 1));
    glm::vec3 normal = tilt * glm::vec3(0, 1, 0);
    // Turning by +θ about z lifts the +x side, so downhill points to −x and down.
    glm::vec3 downhill = -glm::vec3(std::cos(theta), std::sin(theta), 0.0f);
    staticBox({0, 0, 0}, {60, 0.5f, 5}, 0, false, tilt);
    const float radius = 0.5f;
    // Half the slab's thickness plus the radius, along the slope's normal, sets the ball down just
    // touching the surface.
    BodyId ball = sphereBody(normal * (0.5f + radius), radius, 2.0f);

    // The first half second lets the ball settle into rolling. Taking the difference of two later
    // speeds keeps that start out of the measured acceleration.
    simulate(0.5f);
    float v1 = glm::dot(world.linearVelocity(ball), downhill);
    simulate(1.0f);
    float v2 = glm::dot(world.linearVelocity(ball), downhill);
    float measured = (v2 - v1) / 1.0f;
    // About 2.40 m/s². A ball sliding without friction would reach 3.36, far outside the 5 %
    // allowed.
    float expected = 5.0f / 7.0f * kG * std::sin(theta);
    EXPECT_NEAR(measured, expected, 0.05f * expected);
    // Rolling without slipping: the contact point is at rest, ω·r = v.
    float spin = glm::length(world.angularVelocity(ball));
    EXPECT_NEAR(spin * radius, v2, 0.05f * v2);
}

TEST_F(Motion, DragScalesVelocityByOneOverOnePlusDragDtEachStep) {
    world.setGravity({0, 0, 0});
    BodyId ball = sphereBody({0, 0, 0});
    world.setDrag(ball, 3.0f);
    world.setAngularDrag(ball, 3.0f);
    world.setLinearVelocity(ball, {8, 0, 0});
    world.setAngularVelocity(ball, {0, 4, 0});
    // With steps of 0.02 s this is 1 / 1.06 ≈ 0.943, so ten steps leave about 0.558 of the speed:
    // 8 m/s becomes 4.47.
    const float factor = 1.0f / (1.0f + 3.0f * dt());
    // Kept across the cases, so the checks fall after 1, 10 and 50 steps in total and not after 1,
    // 11 and 61.
    int done = 0;
    for (int steps : {1, 10, 50}) {
        for (; done < steps; ++done) stepOnce();
        float expected = std::pow(factor, static_cast<float>(steps));
        EXPECT_NEAR(world.linearVelocity(ball).x, 8.0f * expected, 8.0f * expected * 1e-4f)
            << steps << " steps";
        EXPECT_NEAR(world.angularVelocity(ball).y, 4.0f * expected, 4.0f * expected * 1e-4f)
            << steps << " steps";
    }
}

TEST_F(Motion, DragBringsAFallingBodyToTerminalVelocity) {
    BodyId ball = sphereBody({0, 1000, 0});
    world.setDrag(ball, 2.0f);
    // Long enough for the approach to die out: each step shrinks the remaining difference by 1 /
    // 1.04, over 500 steps. The body then falls at 4.905 m/s.
    simulate(10.0f);
    // Each step: v' = (v + g·Δt) / (1 + c·Δt), whose fixed point is g / c.
    EXPECT_NEAR(-world.linearVelocity(ball).y, kG / 2.0f, 1e-3f);
}

// One way of pushing a body of a given mass, with the speed it must gain.
struct PushCase {
    ForceMode mode;
    float mass;
    float expectedSpeedChange;  // for a push of 2 along x, after one step
};

class Pushes : public WorldFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushes, ChangeVelocityByTheirModesRule) {
    const PushCase& push = GetParam();
    world.setGravity({0, 0, 0});
    BodyId ball = sphereBody({0, 0, 0}, 0.5f, push.mass);
    world.addForce(ball, {2, 0, 0}, push.mode);
    stepOnce();
    EXPECT_NEAR(world.linearVelocity(ball).x, push.expectedSpeedChange, 1e-5f);
    // Continuous pushes last one step only.
    stepOnce();
    EXPECT_NEAR(world.linearVelocity(ball).x, push.expectedSpeedChange, 1e-5f);
}

// The same push of 2 gives four different rules. On 4 kg a velocity change adds 2 m/s, an impulse
// 2 / 4 = 0.5, an acceleration 2 · 0.02 = 0.04, and a force 2 · 0.02 / 4 = 0.01.
INSTANTIATE_TEST_SUITE_P(Motion, Pushes,
                         ::testing::Values(PushCase{ForceMode::VelocityChange, 1.0f, 2.0f},
                                           PushCase{ForceMode::VelocityChange, 4.0f,
                                                    2.0f},  // ignores mass
                                           PushCase{ForceMode::Impulse, 1.0f, 2.0f},
                                           PushCase{ForceMode::Impulse, 4.0f, 0.5f},  // J / m
                                           PushCase{ForceMode::Acceleration, 4.0f, 2.0f * 0.02f},
                                           PushCase{ForceMode::Force, 1.0f, 2.0f * 0.02f},
                                           PushCase{ForceMode::Force, 4.0f, 2.0f * 0.02f / 4.0f}));

TEST_F(Motion, ImpulsesChangeVelocityAtOnce) {
    world.setGravity({0, 0, 0});
    BodyId ball = sphereBody({0, 0, 0}, 0.5f, 2.0f);
    world.addForce(ball, {0, 0, 3}, ForceMode::Impulse);
    // Read without a step in between: 3 / 2 = 1.5 m/s must be there as soon as addForce() returns.
    EXPECT_NEAR(world.linearVelocity(ball).z, 1.5f, 1e-6f);
}

TEST_F(Motion, AnOffCentreImpulseSpinsABodyAboutItsCentreOfMass) {
    world.setGravity({0, 0, 0});
    const float radius = 0.5f;
    const float mass = 2.0f;
    BodyId ball = sphereBody({0, 0, 0}, radius, mass);
    // A tangential push at the top: J·r = I·ω with I = 2/5·m·r².
    world.addForceAtPosition(ball, {1, 0, 0}, {0, radius, 0}, ForceMode::Impulse);
    EXPECT_NEAR(world.linearVelocity(ball).x, 1.0f / mass, 1e-5f);
    // With these numbers −0.5 / (0.4 · 2 · 0.25) = −2.5 rad/s. The sign is negative because a push
    // towards +x at the top turns the ball clockwise seen from +z.
    EXPECT_NEAR(world.angularVelocity(ball).z, -radius / (0.4f * mass * radius * radius), 1e-3f);
}

// What is frozen, the push given, and what must hold still as a result.
struct FreezeCase {
    const char* name;
    std::uint8_t freeze;
    glm::vec3 push;          // a velocity change at the ball's top
    glm::vec3 heldPosition;  // 1 where the position must not change
    bool rotationHeld;
};

class Freezes : public WorldFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezes, HoldWhatTheyFreeze) {
    const FreezeCase& c = GetParam();
    BodyId ball = sphereBody({0, 10, 0});
    world.setFreeze(ball, c.freeze);
    // The freeze is set before the push, and the push is off centre, so it tries to move and to
    // turn the ball at once.
    world.addForceAtPosition(ball, c.push, {0, 10.5f, 0}, ForceMode::VelocityChange);
    glm::quat before = world.bodyPose(ball).rotation;
    // Gravity stays on, which is what moves the ball along y where that axis is free; the pushes
    // have no y part.
    simulate(1.0f);
    glm::vec3 moved = world.bodyPose(ball).position - glm::vec3(0, 10, 0);
    for (int axis = 0; axis < 3; ++axis) {
        if (c.heldPosition[axis] > 0.0f) {
            EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
        } else {
            // Free axes have to move, or a freeze that held more than it was asked to would pass.
            EXPECT_GT(std::abs(moved[axis]), 0.1f) << "axis " << axis;
        }
    }
    // The rotation that leads from the old pose to the new one. Its angle says how far apart the
    // two are and does not count whole turns.
    float turned = glm::angle(glm::inverse(before) * world.bodyPose(ball).rotation);
    if (c.rotationHeld) {
        EXPECT_NEAR(turned, 0.0f, 1e-4f);
    } else {
        EXPECT_GT(turned, 0.1f);
    }
}

// The last argument names each test after its case. GoogleTest takes only letters, digits and
// underscores there and wants each name once, so a new case needs such a name.
INSTANTIATE_TEST_SUITE_P(
    Motion, Freezes,
    ::testing::Values(
        FreezeCase{"None", FreezeNone, {2, 0, 2}, {0, 0, 0}, false},
        FreezeCase{"PositionY", FreezePositionY, {2, 0, 2}, {0, 1, 0}, false},
        FreezeCase{"PositionXZ", FreezePositionX | FreezePositionZ, {2, 0, 2}, {1, 0, 1}, false},
        FreezeCase{"Rotation", FreezeRotation, {2, 0, 2}, {0, 0, 0}, true},
        FreezeCase{"All", FreezeAll, {2, 0, 2}, {1, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, FrozenAxesHoldAgainstContacts) {
    ground();
    BodyId ball = sphereBody({0, 0.5f, 0});
    world.setFreeze(ball, FreezePositionX);
    // A second ball rolls into the first along x and cannot move it along x.
    BodyId striker = sphereBody({-3, 0.5f, 0});
    // The gap between the surfaces is 3 − 1 = 2 m, so the balls meet after about 0.4 s, well
    // within the simulated time.
    world.setLinearVelocity(striker, {5, 0, 0});
    simulate(1.5f);
    EXPECT_NEAR(world.bodyPose(ball).position.x, 0.0f, 1e-4f);
    // The striker has to stay on its own side, which shows that it met the ball and did not pass
    // it.
    EXPECT_LT(world.bodyPose(striker).position.x, 0.0f);
}

TEST_F(Motion, ASleepingBodyStaysPutUntilWoken) {
    BodyId ball = sphereBody({0, 10, 0});
    // An upward speed is given before the sleep, so the checks below can tell that falling asleep
    // clears it.
    world.setLinearVelocity(ball, {0, 3, 0});
    world.sleep(ball);
    EXPECT_TRUE(world.isSleeping(ball));
    simulate(1.0f);
    // Compared exactly, because a sleeping body is not moved at all, not even by rounding.
    EXPECT_EQ(world.bodyPose(ball).position.y, 10.0f);
    EXPECT_EQ(world.linearVelocity(ball), glm::vec3(0.0f));
    // Moving it does not wake it; a push does.
    world.setBodyPose(ball, {{0, 20, 0}});
    simulate(0.5f);
    EXPECT_EQ(world.bodyPose(ball).position.y, 20.0f);
    world.addForce(ball, {0, 0, 1}, ForceMode::VelocityChange);
    // Awake at once, before any step has run.
    EXPECT_FALSE(world.isSleeping(ball));
    simulate(1.0f);
    EXPECT_LT(world.bodyPose(ball).position.y, 20.0f - 4.0f);
}

TEST_F(Motion, ABodyAtRestFallsAsleepAndIsWokenByAnotherLandingOnIt) {
    ground();
    BodyId resting = sphereBody({0, 0.5f, 0});
    simulate(4.0f);
    EXPECT_TRUE(world.isSleeping(resting));
    // Set 0.3 m to the side so that the blow also pushes sideways. It touches once its centre is
    // down to y ≈ 1.45, after about 0.56 s, leaving time within the 0.8 s for the lower ball to
    // move.
    BodyId falling = sphereBody({0.3f, 3, 0});
    simulate(0.8f);
    EXPECT_FALSE(world.isSleeping(resting));
    EXPECT_GT(std::abs(world.bodyPose(resting).position.x), 1e-3f);
    (void)falling;
}

TEST_F(Motion, AKinematicBodyPushesDynamicBodiesAndIsNotPushedBack) {
    world.setGravity({0, 0, 0});
    BodyDef def;
    def.kinematic = true;
    def.pose.position = {-2, 0, 0};
    BodyId pusher = world.createBody(def);
    ColliderDef box;
    box.shape = ColliderShape::box({0.5f, 1, 1});
    world.createCollider(box, pusher);
    BodyId ball = sphereBody({0, 0, 0});
    // Moves the pusher from x = −2 to x = 1 in steps of 0.03 m, straight through the place where
    // the ball rests.
    for (int i = 1; i <= 100; ++i) {
        world.moveKinematic(pusher, {{-2.0f + 0.03f * static_cast<float>(i), 0, 0}});
        stepOnce();
    }
    EXPECT_NEAR(world.bodyPose(pusher).position.x, 1.0f, 1e-4f);
    // The pusher's front face ends at 1 + 0.5 = 1.5, and the ball's centre has to be beyond it.
    EXPECT_GT(world.bodyPose(ball).position.x, 1.0f + 0.5f);
    // No velocity was ever set; the body reports the one its moves amount to, 0.03 / 0.02 = 1.5
    // m/s.
    EXPECT_NEAR(world.linearVelocity(pusher).x, 0.03f / dt(), 1e-3f);
}

TEST_F(Motion, TheCentreOfMassFollowsTheCollidersVolumes) {
    world.setGravity({0, 0, 0});
    BodyId body = world.createBody({});
    ColliderDef big;
    big.shape = ColliderShape::sphere(1.0f);
    big.pose.position = {-1, 0, 0};
    ColliderDef small;
    small.shape = ColliderShape::sphere(0.5f);
    small.pose.position = {2, 0, 0};
    world.createCollider(big, body);
    world.createCollider(small, body);
    // The body is built from its colliders by the next step, so the centre is read only after one.
    stepOnce();
    // Volumes 8 : 1 at x = −1 and x = 2.
    EXPECT_NEAR(world.centerOfMass(body).x, (8.0f * -1.0f + 1.0f * 2.0f) / 9.0f, 1e-4f);
    // The pose is that of the body's own origin, so finding a new centre of mass must not shift
    // it.
    EXPECT_NEAR(world.bodyPose(body).position.x, 0.0f, 1e-5f);
    // Spun, it turns about that centre, which stays put.
    world.setAngularVelocity(body, {0, 3, 0});
    simulate(1.0f);
    EXPECT_NEAR(world.centerOfMass(body).x, -6.0f / 9.0f, 1e-3f);
    // The origin lies 2/3 m from the centre, so it is carried round while the centre stays.
    EXPECT_GT(glm::length(world.bodyPose(body).position - glm::vec3(0.0f)), 0.1f);
}

TEST_F(Motion, TheSameCallsGiveTheSameResultsBitForBit) {
    // Each run makes its own world and shares nothing with the other, so equal results can come
    // only from equal calls.
    auto run = [] {
        PhysicsWorld w;
        ColliderDef floor;
        floor.shape = ColliderShape::box({10, 0.5f, 10});
        floor.pose.position = {0, -0.5f, 0};
        w.createCollider(floor);
        std::vector<BodyId> balls;
        for (int i = 0; i < 30; ++i) {
            BodyDef def;
            // The small offsets make the column topple into a pile. With so many contacts a tiny
            // difference early on would grow and show in the final positions.
            def.pose.position = {0.1f * static_cast<float>(i % 5),
                                 1.0f + 1.1f * static_cast<float>(i),
                                 0.07f * static_cast<float>(i % 3)};
            BodyId id = w.createBody(def);
            ColliderDef c;
            c.shape = ColliderShape::sphere(0.5f);
            w.createCollider(c, id);
            balls.push_back(id);
        }
        for (int i = 0; i < 150; ++i) w.step();
        std::vector<glm::vec3> out;
        for (BodyId id : balls) out.push_back(w.bodyPose(id).position);
        return out;
    };
    // Exact comparison on purpose: a tolerance would hide a result that depends on something other
    // than the calls.
    EXPECT_EQ(run(), run());
}

// Any handle may be asked isValid(); using a stale one is a programmer error: fatal in debug and
// sanitizer builds, refused with one line in release.
TEST_F(Motion, StaleHandlesAreRefusedWithOneLine) {
    BodyId ball = sphereBody({0, 0, 0});
    world.destroyBody(ball);
    EXPECT_FALSE(world.isValid(ball));
    if constexpr (kAssertsAreFatal) {
        // The statement runs in a child process, so the failed assertion ends that one and this
        // test goes on.
        EXPECT_DEATH(world.addForce(ball, {1, 0, 0}), "addForce was given a stale or empty handle");
    } else {
        // Reading through a stale handle gives zeros; the log is captured only afterwards, so the
        // one line counted belongs to addForce().
        EXPECT_EQ(world.linearVelocity(ball), glm::vec3(0.0f));
        LogCapture capture;
        world.addForce(ball, {1, 0, 0});
        EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
    }
    stepOnce();
    // The new body is made after the old one is gone, so a reused place must not bring the old
    // handle back to life.
    BodyId next = sphereBody({0, 0, 0});
    EXPECT_FALSE(world.isValid(ball));
    EXPECT_TRUE(world.isValid(next));
}

}  // namespace
}  // namespace kiln::test
