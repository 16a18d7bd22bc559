// Hinge joints: a hinged body swings about its axis like the pendulum it is.
#include <cmath>

#include "world_fixture.h"

namespace kiln::test {
namespace {

using Hinges = WorldFixture;

TEST_F(Hinges, APendulumSwingsAboutItsAxisWithThePhysicalPendulumsPeriod) {
    const glm::vec3 pivot(0, 5, 0);
    const float length = 1.0f;
    const float radius = 0.1f;
    const float amplitude = 10.0f * kPi / 180.0f;
    // The bob starts exactly one length from the pivot, 10° from straight down, so the joint has
    // nothing to correct at the start.
    glm::vec3 start = pivot + length * glm::vec3(std::sin(amplitude), -std::cos(amplitude), 0);
    BodyId bob = sphereBody(start, radius, 1.0f);
    // Angular drag would shrink the swing, and with it both the period and the largest angle
    // checked below.
    world.setAngularDrag(bob, 0.0f);
    HingeDef hinge;
    hinge.body = bob;
    // The anchor is given from the body's origin. The bob starts unrotated, so the plain
    // difference of world positions will do.
    hinge.anchor = pivot - start;
    hinge.axis = {0, 0, 1};
    JointId joint = world.createHinge(hinge);
    ASSERT_TRUE(world.isValid(joint));

    // T = 2π·√(I / (m·g·L)) with I = 2/5·m·r² + m·L², and the small lengthening at 10°.
    float inertia = 0.4f * radius * radius + length * length;
    // The mass cancels out. With these numbers the inertia per kg is 1.004 and the period about
    // 2.01 s.
    float period =
        2.0f * kPi * std::sqrt(inertia / (9.81f * length)) * (1.0f + amplitude * amplitude / 16.0f);
    std::vector<float> crossings;
    float lastX = start.x;
    float largestAngle = 0.0f;
    for (int i = 0; i < 250; ++i) {
        stepOnce();
        glm::vec3 at = world.bodyPose(bob).position;
        EXPECT_NEAR(glm::length(at - pivot), length, 0.01f * length);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        largestAngle = std::max(largestAngle, std::abs(world.hingeAngle(joint)));
        float x = at.x;
        // A change of sign in either direction counts, so each full period gives two crossings.
        if ((x < 0.0f) != (lastX < 0.0f)) {
            // Interpolate the moment of crossing within the step.
            float t = (static_cast<float>(i) + lastX / (lastX - x)) * dt();
            crossings.push_back(t);
        }
        lastX = x;
    }
    // The crossings come a quarter period after the start and then every half period, near 0.5,
    // 1.5, 2.5, 3.5 and 4.5 s, so 250 steps of 0.02 s give just the five needed.
    ASSERT_GE(crossings.size(), 5u);
    // From the first crossing to the fifth are four half swings, two whole periods. Measuring
    // between crossings leaves out the start, which is not one.
    float measured = (crossings[4] - crossings[0]) / 2.0f;
    EXPECT_NEAR(measured, period, 0.02f * period);
    // Made at +10°, it swings through to −10°: 20° from where it started.
    EXPECT_NEAR(largestAngle, 20.0f, 1.0f);
}

TEST_F(Hinges, AHingedBodyOnlyTurnsAboutTheAxis) {
    world.setGravity({0, 0, 0});
    BodyId door = world.createBody({.pose = {{0, 0, 0}}});
    ColliderDef panel;
    panel.shape = ColliderShape::box({0.5f, 1, 0.05f});
    // Shifted by its half width, the panel spans x from 0 to 1, so the body's origin, where the
    // hinge runs, lies on its edge as on a door.
    panel.pose.position = {0.5f, 0, 0};
    world.createCollider(panel, door);
    HingeDef hinge;
    hinge.body = door;
    hinge.axis = {0, 1, 0};
    world.createHinge(hinge);
    // A push that would also lift and tip it.
    world.addForceAtPosition(door, {0.3f, 2, 1}, {1, 1, 0}, ForceMode::Impulse);
    simulate(1.0f);
    // About the origin the push has the moment (1, −1, 1.7). The hinge may let only the y part
    // through, which is negative, hence the absolute values.
    glm::vec3 spin = world.angularVelocity(door);
    EXPECT_GT(std::abs(spin.y), 0.1f);
    EXPECT_NEAR(spin.x, 0.0f, 0.02f * std::abs(spin.y));
    EXPECT_NEAR(spin.z, 0.0f, 0.02f * std::abs(spin.y));
    EXPECT_NEAR(world.bodyPose(door).position.y, 0.0f, 0.01f);
}

TEST_F(Hinges, ClearingTheConnectedBodyLeavesTheBodyHeldWhereTheAnchorIs) {
    BodyDef holderDef;
    holderDef.kinematic = true;
    holderDef.pose.position = {0, 5, 0};
    BodyId holder = world.createBody(holderDef);
    ColliderDef small;
    small.shape = ColliderShape::sphere(0.1f);
    world.createCollider(small, holder);
    BodyId bob = sphereBody({0, 4, 0}, 0.2f);
    HingeDef hinge;
    hinge.body = bob;
    hinge.connectedBody = holder;
    // One metre above the bob at y = 4 is the holder's centre at y = 5.
    hinge.anchor = {0, 1, 0};
    hinge.axis = {0, 0, 1};
    JointId joint = world.createHinge(hinge);
    EXPECT_EQ(world.hingeConnectedBody(joint), holder);
    // The holder carries the bob along.
    for (int i = 1; i <= 50; ++i) {
        world.moveKinematic(holder, {{0, 5, 0.02f * static_cast<float>(i)}});
        stepOnce();
    }
    EXPECT_NEAR(world.bodyPose(bob).position.z, 1.0f, 0.05f);
    // An empty handle ties the joint to the world at the place the anchor has now, (0, 5, 1).
    world.setHingeConnectedBody(joint, {});
    EXPECT_TRUE(world.hingeConnectedBody(joint).empty());
    // The holder goes on to z = 2; a bob still tied to it would follow past z = 1.
    for (int i = 51; i <= 100; ++i) {
        world.moveKinematic(holder, {{0, 5, 0.02f * static_cast<float>(i)}});
        stepOnce();
    }
    glm::vec3 at = world.bodyPose(bob).position;
    EXPECT_NEAR(at.z, 1.0f, 0.05f);
    EXPECT_NEAR(glm::length(at - glm::vec3(0, 5, 1)), 1.0f, 0.02f);
}

TEST_F(Hinges, JoinedBodiesDoNotCollide) {
    world.setGravity({0, 0, 0});
    BodyId a = sphereBody({0, 0, 0});
    // The next sphereBody() call overwrites lastCollider, so it must be read in between.
    ColliderId first = lastCollider;
    BodyId b = sphereBody({0.5f, 0, 0});  // overlapping
    ColliderId second = lastCollider;
    HingeDef hinge;
    hinge.body = a;
    hinge.connectedBody = b;
    hinge.anchor = {0.25f, 0, 0};
    hinge.axis = {0, 0, 1};
    world.createHinge(hinge);
    simulate(1.0f);
    // The spheres overlap from the start, so a contact would report an event and push them apart.
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, first, second), 0);
    EXPECT_NEAR(world.bodyPose(a).position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(world.bodyPose(b).position.x, 0.5f, 1e-3f);
}

TEST_F(Hinges, DestroyingTheConnectedBodyHoldsTheBodyToTheWorld) {
    BodyId holder = sphereBody({0, 5, 0}, 0.1f);
    // The holder is a dynamic body held by freezing, where the test above uses a kinematic one.
    world.setUseGravity(holder, false);
    world.setFreeze(holder, FreezeAll);
    BodyId bob = sphereBody({0, 4, 0}, 0.2f);
    HingeDef hinge;
    hinge.body = bob;
    hinge.connectedBody = holder;
    hinge.anchor = {0, 1, 0};
    hinge.axis = {0, 0, 1};
    JointId joint = world.createHinge(hinge);
    simulate(0.2f);
    world.destroyBody(holder);
    EXPECT_TRUE(world.isValid(joint));
    EXPECT_TRUE(world.hingeConnectedBody(joint).empty());
    simulate(1.0f);
    // Had the joint gone with the holder, the bob would have fallen nearly 5 m in this second.
    EXPECT_NEAR(world.bodyPose(bob).position.y, 4.0f, 0.02f);
}

}  // namespace
}  // namespace kiln::test
