// The hollow sphere: spheres inside it stay inside it, whatever their speed and the step length,
// and their contacts with it bounce and rub like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "world_fixture.h"

namespace kiln::test {
namespace {

constexpr float kShellRadius = 1.0f;
constexpr float kBallRadius = 0.1f;

class HollowSphereTest : public WorldFixture {
protected:
    // A shell standing in the world.
    void staticShell(glm::vec3 centre, PhysicsMaterial material = {}, int layer = 0) {
        ColliderDef collider;
        collider.shape = ColliderShape::hollowSphere(kShellRadius);
        collider.pose.position = centre;
        collider.material = material;
        collider.layer = layer;
        // No body is named, so the shell belongs to the world itself and stays where it is put.
        shell = world.createCollider(collider);
    }
    // Makes the body first, because the collider is attached through its id. The collider keeps
    // the default layer, which the layer test below relies on.
    BodyId ball(glm::vec3 position, PhysicsMaterial material = {}, glm::vec3 velocity = {}) {
        BodyDef body;
        body.pose.position = position;
        body.mass = 0.05f;
        body.linearVelocity = velocity;
        BodyId id = world.createBody(body);
        ColliderDef collider;
        collider.shape = ColliderShape::sphere(kBallRadius);
        collider.material = material;
        world.createCollider(collider, id);
        return id;
    }
    // How far the ball's surface reaches past the shell's inside; at most zero while it is in.
    float pokesOut(BodyId ballId, glm::vec3 centre) const {
        // With the centre 0.9 m out the ball just touches: 0.9 + 0.1 − 1 = 0. At 0.95 m it would
        // give 0.05, the limit the tests allow.
        return glm::distance(world.bodyPose(ballId).position, centre) + kBallRadius - kShellRadius;
    }
};

TEST_F(HollowSphereTest, ABallComesToRestOnTheInsideOfTheShellsBottom) {
    const glm::vec3 centre{0, 3, 0};
    staticShell(centre);
    // Half a metre below the centre leaves 0.4 m to fall before the ball meets the shell.
    BodyId resting = ball(centre + glm::vec3(0, -0.5f, 0));
    simulate(4.0f);
    const glm::vec3 at = world.bodyPose(resting).position;
    // The distance alone would also hold for a ball stuck anywhere on the wall; the height, 3 −
    // 0.9 = 2.1, pins it to the bottom.
    EXPECT_NEAR(glm::distance(at, centre), kShellRadius - kBallRadius, 0.01f);
    EXPECT_NEAR(at.y, centre.y - (kShellRadius - kBallRadius), 0.01f) << "at the lowest point";
    EXPECT_LT(glm::length(world.linearVelocity(resting)), 0.05f);
}

// The test is the centres' distance, so nothing is crossed between two steps that it misses.
TEST_F(HollowSphereTest, NoSpeedOrStepLengthCarriesABallThroughTheShell) {
    struct Case {
        float speed;
        float step;
    };
    // The ball's path in one step grows from 5 · 0.02 = 0.1 m, its own radius, to 500 · 0.25 = 125
    // m, more than sixty times the shell's diameter.
    const Case cases[] = {{5, 0.02f},    {50, 0.02f}, {500, 0.02f},
                          {5000, 0.02f}, {50, 0.1f},  {500, 0.25f}};
    for (const Case& c : cases) {
        // The step length is part of the settings a world is made with, so each case needs a world
        // of its own instead of the fixture's.
        WorldSettings settings;
        settings.fixedStep = c.step;
        PhysicsWorld fresh(settings);
        PhysicsMaterial lively;
        lively.bounciness = 0.5f;
        floatingShell(fresh, {0, 0, 0}, kShellRadius, lively);
        BodyDef ballDef;
        ballDef.mass = 0.05f;
        // Normalizing first makes the case's speed the true speed, along a direction that follows
        // no axis.
        ballDef.linearVelocity = glm::normalize(glm::vec3(1, 0.3f, -0.6f)) * c.speed;
        BodyId ballId = fresh.createBody(ballDef);
        ColliderDef ballCollider;
        ballCollider.shape = ColliderShape::sphere(kBallRadius);
        fresh.createCollider(ballCollider, ballId);

        // Below any value the loop can give: a ball at the very centre yields 0.1 − 1 = −0.9, so
        // the first step replaces it.
        float worst = -1.0f;
        // The ball is measured after each step, since one that left and came back would look fine
        // at the end.
        for (int i = 0; i < 200; ++i) {
            fresh.step();
            const float out = glm::length(fresh.bodyPose(ballId).position) + kBallRadius;
            worst = std::max(worst, out - kShellRadius);
        }
        // Contacts may sink in a little, so half a ball radius, 0.05 m, is allowed.
        EXPECT_LT(worst, 0.5f * kBallRadius) << c.speed << " m/s, steps of " << c.step << " s";
    }
}

TEST_F(HollowSphereTest, ABouncyBallComesBackOffTheShellAndADeadOneDoesNot) {
    const glm::vec3 centre{0, 0, 0};
    PhysicsMaterial bouncy;
    bouncy.bounciness = 1.0f;
    PhysicsMaterial dead;
    staticShell(centre, bouncy);
    // Without gravity only the contacts can change the speeds along z.
    world.setGravity({0, 0, 0});
    BodyId lively = ball({0, 0, 0.5f}, bouncy, {0, 0, 4});
    BodyId dull = ball({0, 0, -0.5f}, dead, {0, 0, -4});
    // Each ball has 0.4 m to go and strikes after 0.1 s. In the remaining 0.2 s the lively one
    // returns about 0.8 m to z = 0.1 and the dull one about 0.4 m to z = −0.5, so they don't meet
    // each other or the far wall before they are measured.
    simulate(0.3f);
    // Equal materials average: the lively pair bounces fully, the dull pair by half.
    EXPECT_NEAR(world.linearVelocity(lively).z, -4.0f, 0.4f);
    // The bounciness is (1 + 0) / 2 = 0.5, so 4 m/s comes back as 2, with the sign turned because
    // this ball struck the −z side.
    EXPECT_NEAR(world.linearVelocity(dull).z, 2.0f, 0.4f);
}

TEST_F(HollowSphereTest, ATurningShellRubsTheBallsInsideItRound) {
    PhysicsMaterial rough;
    rough.staticFriction = rough.dynamicFriction = 1.0f;
    PhysicsMaterial slick;
    slick.staticFriction = slick.dynamicFriction = 0.0f;
    const glm::vec3 centre{0, 0, 0};
    for (bool grip : {true, false}) {
        PhysicsWorld fresh;
        // Shell and ball get the same material, so the pair's friction is that of the material, 1
        // or 0, and not a mixture.
        BodyId shellId = floatingShell(fresh, centre, kShellRadius, grip ? rough : slick);
        BodyDef ballDef;
        // At 0.9 m down the ball touches the shell from the start and has no drop to settle from.
        ballDef.pose.position = centre + glm::vec3(0, -0.9f, 0);
        ballDef.mass = 0.05f;
        BodyId ballId = fresh.createBody(ballDef);
        ColliderDef ballCollider;
        ballCollider.shape = ColliderShape::sphere(kBallRadius);
        ballCollider.material = grip ? rough : slick;
        fresh.createCollider(ballCollider, ballId);
        for (int i = 0; i < 10; ++i) {
            // The shell keeps turning on the spot.
            fresh.setAngularVelocity(shellId, {0, 0, 6});
            fresh.step();
        }
        const glm::vec3 at = fresh.bodyPose(ballId).position;
        if (grip) {
            // A positive spin about z moves the shell's lowest point towards +x, so friction must
            // carry the ball that way.
            EXPECT_GT(at.x, 0.05f) << "carried up the side with the turning shell";
        } else {
            EXPECT_NEAR(at.x, 0.0f, 0.01f) << "a slick ball stays at the bottom";
        }
    }
}

TEST_F(HollowSphereTest, AShellThatStartsAndStopsSharplyKeepsItsBallsInside) {
    BodyId shellId = floatingShell(world, {0, 2, 0}, kShellRadius);
    std::vector<BodyId> balls;
    // The balls start at most about 0.61 m from the centre, well inside. Nine angles of 0.7 make
    // 6.3, slightly over a full turn, so some, such as balls 1 and 10, start overlapping.
    for (int i = 0; i < 30; ++i) {
        const float a = 0.7f * static_cast<float>(i);
        balls.push_back(ball(glm::vec3(0, 2, 0) +
                             0.6f * glm::vec3(std::cos(a), 0.1f * (i % 5 - 2), std::sin(a))));
    }
    float worst = -1.0f;
    // 300 steps hold fifteen rushes and fifteen stops of ten steps each. One rushing step moves
    // the shell 25 · 0.02 = 0.5 m, five ball radii.
    for (int i = 0; i < 300; ++i) {
        // Rushes along at 25 m/s for a fifth of a second, then stops dead for as long.
        world.setLinearVelocity(shellId, (i / 10) % 2 == 0 ? glm::vec3(0, 0, 25) : glm::vec3(0));
        stepOnce();
        // The shell has moved during the step, so the balls are measured from its new centre.
        const glm::vec3 centre = world.bodyPose(shellId).position;
        for (BodyId id : balls) worst = std::max(worst, pokesOut(id, centre));
    }
    EXPECT_LT(worst, 0.5f * kBallRadius);
}

TEST_F(HollowSphereTest, TheBallsInsideDoNotWeighOnTheShellsBody) {
    BodyId shellId = floatingShell(world, {0, 2, 0}, kShellRadius);
    for (int i = 0; i < 10; ++i) ball({0.05f * static_cast<float>(i - 5), 1.5f, 0});
    world.setLinearVelocity(shellId, {0, 0, 5});
    simulate(1.0f);
    // Balls pressed on and dragged along would slow or lower the shell if contacts acted on it
    // too. Unchanged speed and height show that they act on the balls alone.
    EXPECT_NEAR(world.linearVelocity(shellId).z, 5.0f, 1e-3f);
    EXPECT_NEAR(world.bodyPose(shellId).position.y, 2.0f, 1e-3f);
}

TEST_F(HollowSphereTest, AShellOnALayerTheBallDoesNotTouchLetsItFallThrough) {
    CollisionMatrix matrix;
    matrix.set(0, 1, false);
    world.setCollisionMatrix(matrix);
    const glm::vec3 centre{0, 3, 0};
    staticShell(centre, {}, 1);
    BodyId falling = ball(centre);
    simulate(1.5f);
    // Free fall covers about 11 m in 1.5 s, while a ball held by the shell could sink only 0.9 m.
    EXPECT_LT(world.bodyPose(falling).position.y, centre.y - 2.0f * kShellRadius);
}

// Only spheres meet it: a box or a hull inside falls out, and nothing else is asked of it.
TEST_F(HollowSphereTest, ShapesOtherThanSpheresPassThroughTheShell) {
    const glm::vec3 centre{0, 3, 0};
    staticShell(centre);
    std::vector<BodyId> others;
    for (ColliderShape shape :
         {ColliderShape::box(glm::vec3(0.1f)), ColliderShape::capsule(0.1f, 0.4f)}) {
        BodyDef body;
        // Both bodies start at the same centre and overlap each other, which does not matter: only
        // how far they fall is checked.
        body.pose.position = centre;
        BodyId id = world.createBody(body);
        ColliderDef collider;
        collider.shape = shape;
        world.createCollider(collider, id);
        others.push_back(id);
    }
    simulate(1.5f);
    for (BodyId id : others) EXPECT_LT(world.bodyPose(id).position.y, centre.y - kShellRadius);
}

TEST_F(HollowSphereTest, ABallEntirelyOutsideTheShellIsLeftAlone) {
    const glm::vec3 centre{0, 3, 0};
    staticShell(centre);
    // This ball is also more than 0.9 m from the centre, as one pressed into the wall would be,
    // yet it must not be pulled in.
    BodyId outside = ball(centre + glm::vec3(3, 0, 0));
    simulate(0.5f);
    EXPECT_NEAR(world.bodyPose(outside).position.x, 3.0f, 1e-4f);
    EXPECT_LT(world.bodyPose(outside).position.y, centre.y - 0.5f) << "falls freely";
}

}  // namespace
}  // namespace kiln::test
