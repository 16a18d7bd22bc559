// Spheres held by a hollow sphere in its own solver: none leaves at any speed or step, they come
// to rest at the bottom, bounce and rub, run the same on every run, never weigh on the shell's
// body, and go on as ordinary bodies, where they were and as fast, when the hold ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>

#include "kiln/physics/contained_spheres.h"
#include "world_fixture.h"

namespace kiln::test {
namespace {

// The glass ball's inner shell and its coloured balls.
constexpr float kGlassShellRadius = 0.46f;
// A ball touching the wall has its centre 0.46 - 0.042 = 0.418 m from the shell's centre, the
// bound that the tests below measure against.
constexpr float kColouredBallRadius = 0.042f;

// Helpers take the world as an argument because several tests build their own. The shell the balls
// go into is the fixture's `shell`, so a test calls floatingShell on the same world before it adds
// a ball.
class HeldSpheresTest : public WorldFixture {
protected:
    BodyId heldBall(PhysicsWorld& in, glm::vec3 position, PhysicsMaterial material = {},
                    glm::vec3 velocity = {}) {
        BodyDef body;
        body.pose.position = position;
        body.mass = 0.02f;
        body.linearVelocity = velocity;
        BodyId id = in.createBody(body);
        ColliderDef collider;
        collider.shape = ColliderShape::sphere(kColouredBallRadius);
        collider.material = material;
        // Overwritten by each call, so after a heap it names the last ball's collider only. A test
        // that needs a certain ball's collider must make that ball last.
        ballCollider = in.createCollider(collider, id);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A
        // refused hold fails the test, but the id still comes back and the test runs on.
        EXPECT_TRUE(in.holdInShell(id, shell));
        return id;
    }
    // A loose heap of `count` balls in the shell around `centre`.
    std::vector<BodyId> heap(PhysicsWorld& in, glm::vec3 centre, int count,
                             PhysicsMaterial material = {}) {
        // Centres wind outwards on radii from 0.05 to 0.307 m and heights from -0.2 to 0.2 m, so
        // the farthest, ball 20, starts 0.37 m out, inside the 0.418 m limit. Radius and height
        // repeat every 35 balls, when the angle has gained 31.5 rad, just 0.084 past five turns.
        // Ball 35 therefore starts 4 mm from ball 0, and larger heaps begin with balls deep in
        // each other that the solver must part.
        std::vector<BodyId> balls;
        for (int i = 0; i < count; ++i) {
            const float a = 0.9f * static_cast<float>(i);
            const float r = 0.3f * static_cast<float>(i % 7) / 7.0f + 0.05f;
            const glm::vec3 at{r * std::cos(a), 0.1f * static_cast<float>(i % 5 - 2),
                               r * std::sin(a)};
            balls.push_back(heldBall(in, centre + at, material));
        }
        return balls;
    }
    // Measures to the balls' centres, not their surfaces, so the limit to compare with is the
    // shell's radius less the ball's. An empty list gives 0.
    static float farthest(const PhysicsWorld& in, const std::vector<BodyId>& balls,
                          glm::vec3 centre) {
        float most = 0.0f;
        for (BodyId id : balls) {
            most = std::max(most, glm::distance(in.bodyPose(id).position, centre));
        }
        return most;
    }

    ColliderId ballCollider;
};

// The shell moves many times its own width in one step: 10 m at 500 m/s and 0.02 s, about 6.5 m at
// top speed and 0.25 s, against 0.92 m across. Testing the balls only where a step ends, without
// regard to the shell's motion, would lose them.
TEST_F(HeldSpheresTest, NoSpeedStepOrJoltCarriesABallOutOfTheShell) {
    struct Case {
        const char* name;
        float step;
        glm::vec3 velocity;  // of the glass ball, every other fifth of a second
    };
    // The glass ball's top speed is 15 m/s on every component.
    const Case cases[] = {{"top speed", 0.02f, {15, -15, 15}},
                          {"a long step at top speed", 0.25f, {15, -15, 15}},
                          {"far beyond it", 0.02f, {0, 0, 500}},
                          {"far beyond it in long steps", 0.1f, {-300, 200, 0}}};
    for (const Case& c : cases) {
        WorldSettings settings;
        settings.fixedStep = c.step;
        PhysicsWorld fresh(settings);
        PhysicsMaterial lively;
        lively.bounciness = 0.8f;
        BodyId glass = floatingShell(fresh, {0, 0, 0}, kGlassShellRadius, lively);
        std::vector<BodyId> balls = heap(fresh, {0, 0, 0}, 60, lively);
        float worst = 0.0f;
        for (int i = 0; i < 100; ++i) {
            // Flat out, then stopped dead, then flat out back, spinning as it rolls.
            const float t = static_cast<float>(i) * c.step;
            // Time, not the step count, picks the phase, so the jolts come at the same pace for
            // each step length. At 0.02 s a phase lasts about ten steps; at 0.25 s it changes on
            // every step, t = 0.25 giving phase 1 and t = 0.5 phase 2.
            const int phase = static_cast<int>(t / 0.2f) % 3;
            const glm::vec3 velocity =
                phase == 0 ? c.velocity : (phase == 1 ? glm::vec3(0) : -c.velocity);
            fresh.setLinearVelocity(glass, velocity);
            // Up crossed with the velocity, over the radius, is the spin of a ball of 0.5 m
            // rolling without slipping: 12 m/s along z gives 24 rad/s about x. The vertical part
            // of the velocity drops out of the cross product.
            fresh.setAngularVelocity(glass, glm::cross(glm::vec3(0, 1, 0), velocity) / 0.5f);
            fresh.step();
            // Taken after every step around the shell's new place, so a ball that slips out and
            // comes back still counts. The slack allowed below grows with the step, from 1.1 mm at
            // 0.02 s to 12.6 mm at 0.25 s.
            worst = std::max(worst, farthest(fresh, balls, fresh.bodyPose(glass).position));
        }
        // The solver may leave a ball at the wall, never past it (beyond the world's rounding).
        EXPECT_LE(worst, kGlassShellRadius - kColouredBallRadius + 1e-4f * (1.0f + 500.0f * c.step))
            << c.name;
        for (BodyId id : balls) EXPECT_EQ(fresh.shellHolding(id), shell) << c.name;
    }
}

TEST_F(HeldSpheresTest, AShellTeleportedAwayTakesItsBallsAlongInside) {
    BodyId glass = floatingShell(world, {0, 2, 0}, kGlassShellRadius);
    std::vector<BodyId> balls = heap(world, {0, 2, 0}, 20);
    simulate(0.2f);
    // A ball left behind would be some 40 m from the new centre, and the single step that follows
    // is all the time there is to bring it along.
    world.setBodyPose(glass, {{40, 2, 0}});
    stepOnce();
    EXPECT_LE(farthest(world, balls, {40, 2, 0}), kGlassShellRadius - kColouredBallRadius + 1e-4f);
}

TEST_F(HeldSpheresTest, BallsInAStillShellComeToRestHeapedAtItsBottom) {
    const glm::vec3 centre{0, 3, 0};
    PhysicsMaterial glass;
    glass.staticFriction = glass.dynamicFriction = 0.3f;
    glass.bounciness = 0.3f;
    BodyId carrier = floatingShell(world, centre, kGlassShellRadius, glass);
    // The checks below measure from `centre`, so the carrier must not fall during the five
    // seconds.
    world.setUseGravity(carrier, false);
    std::vector<BodyId> balls = heap(world, centre, 80, glass);
    simulate(5.0f);
    float lowest = centre.y;
    float fastest = 0.0f;
    // Starts above any gap that two held balls can have, at most 2 * 0.418 = 0.836 m between
    // centres.
    float tightest = 1.0f;
    glm::vec3 middle{0.0f};
    for (BodyId id : balls) {
        const glm::vec3 at = world.bodyPose(id).position;
        lowest = std::min(lowest, at.y);
        middle += at / static_cast<float>(balls.size());
        fastest = std::max(fastest, glm::length(world.linearVelocity(id)));
        for (BodyId other : balls) {
            if (other == id) continue;
            tightest = std::min(tightest, glm::distance(at, world.bodyPose(other).position));
        }
    }
    // The lowest centre belongs at 3 - 0.418 = 2.582 m, one ball radius above the shell's lowest
    // point.
    EXPECT_NEAR(lowest, centre.y - (kGlassShellRadius - kColouredBallRadius), 0.005f)
        << "on the floor";
    EXPECT_LT(middle.y, centre.y - 0.2f) << "heaped low";
    EXPECT_NEAR(middle.x, centre.x, 0.05f);
    EXPECT_NEAR(middle.z, centre.z, 0.05f);
    EXPECT_LT(fastest, 0.05f) << "at rest";
    // Resting balls may sink 5% into each other: centres at least 0.0798 m apart instead of 0.084.
    EXPECT_GT(tightest, 2.0f * kColouredBallRadius * 0.95f) << "sunk into each other";
}

TEST_F(HeldSpheresTest, ABouncyBallComesBackOffTheWallAndADeadOneDoesNot) {
    world.setGravity({0, 0, 0});
    PhysicsMaterial bouncy;
    bouncy.bounciness = 1.0f;
    PhysicsMaterial dead;
    floatingShell(world, {0, 0, 0}, kGlassShellRadius, bouncy);
    BodyId lively = heldBall(world, {0, 0, 0.2f}, bouncy, {0, 0, 4});
    BodyId dull = heldBall(world, {0, 0, -0.2f}, dead, {0, 0, -4});
    // Each ball has 0.218 m to go at 4 m/s and meets the wall after about 0.055 s. The remaining
    // 0.045 s is too short to reach the other ball or the far wall, so the speeds read below come
    // from one bounce each.
    simulate(0.1f);
    // Equal materials average: the lively pair bounces fully, the dull pair by half.
    EXPECT_NEAR(world.linearVelocity(lively).z, -4.0f, 0.2f);
    EXPECT_NEAR(world.linearVelocity(dull).z, 2.0f, 0.2f);
}

TEST_F(HeldSpheresTest, ATurningShellRubsARoughBallRoundAndLeavesASlickOneBelow) {
    for (float friction : {1.0f, 0.0f}) {
        PhysicsMaterial surface;
        surface.staticFriction = surface.dynamicFriction = friction;
        PhysicsWorld fresh;
        BodyId glass = floatingShell(fresh, {0, 0, 0}, kGlassShellRadius, surface);
        BodyId ball = heldBall(fresh, {0, -(kGlassShellRadius - kColouredBallRadius), 0}, surface);
        for (int i = 0; i < 10; ++i) {
            // About +z the bottom of the shell moves towards +x, at 6 * 0.46 = 2.76 m/s, which is
            // why a rubbed ball is looked for at positive x.
            fresh.setAngularVelocity(glass, {0, 0, 6});  // turning on the spot
            fresh.step();
        }
        const glm::vec3 at = fresh.bodyPose(ball).position;
        if (friction > 0.0f) {
            EXPECT_GT(at.x, 0.02f) << "carried up the side with the turning shell";
            EXPECT_GT(glm::length(fresh.angularVelocity(ball)), 1.0f) << "and set spinning";
        } else {
            EXPECT_NEAR(at.x, 0.0f, 1e-3f) << "a slick ball stays at the bottom";
        }
    }
}

TEST_F(HeldSpheresTest, TheBallsNeverWeighOnTheGlassBall) {
    BodyId glass = floatingShell(world, {0, 2, 0}, kGlassShellRadius);
    heap(world, {0, 2, 0}, 40);
    world.setLinearVelocity(glass, {0, 0, 5});
    simulate(1.0f);
    // EXPECT_FLOAT_EQ allows four units in the last place, a few millionths here, so even a slight
    // push from the 0.8 kg of balls would show.
    EXPECT_FLOAT_EQ(world.linearVelocity(glass).z, 5.0f);
    EXPECT_FLOAT_EQ(world.bodyPose(glass).position.y, 2.0f);
}

// The replays and the autopilot's runs depend on it.
TEST_F(HeldSpheresTest, TheSameRunGivesTheSameBallsBitForBit) {
    // Every run builds its own world, so nothing carries over from the first to the second. The
    // spin set below matches the velocity as for a ball of 0.5 m rolling: 12 / 0.5 = 24.
    auto run = [this] {
        PhysicsWorld fresh;
        BodyId glass = floatingShell(fresh, {0, 1, 0}, kGlassShellRadius);
        std::vector<BodyId> balls = heap(fresh, {0, 1, 0}, 50);
        for (int i = 0; i < 150; ++i) {
            const float t = static_cast<float>(i) * 0.02f;
            fresh.setLinearVelocity(glass, {3.0f * std::cos(3.0f * t), 0.0f, 12.0f});
            fresh.setAngularVelocity(glass, {24.0f, 0.0f, -6.0f * std::cos(3.0f * t)});
            if (i == 60) fresh.destroyBody(balls[7]);  // a gate takes one meanwhile
            fresh.step();
        }
        std::vector<glm::vec3> state;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            // Ball 7 was destroyed at step 60, so its id no longer names a body to ask about.
            if (i == 7) continue;
            state.push_back(fresh.bodyPose(balls[i]).position);
            state.push_back(fresh.linearVelocity(balls[i]));
        }
        return state;
    };
    const std::vector<glm::vec3> first = run();
    const std::vector<glm::vec3> second = run();
    // Must stop the test on a mismatch, since memcmp reads the first run's length from both
    // buffers. Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
}

TEST_F(HeldSpheresTest, ABallLetGoGoesOnFromWhereItWasAsFastAsItWent) {
    world.setGravity({0, 0, 0});
    BodyId glass = floatingShell(world, {0, 0, 0}, kGlassShellRadius);
    BodyId ball = heldBall(world, {0, 0, 0}, {}, {1, 0, 0});
    world.setLinearVelocity(glass, {0, 0, 3});
    // In 0.1 s the ball goes 0.1 m along x and the shell 0.3 m along z, leaving them 0.32 m apart,
    // short of the 0.418 m where they touch. The ball thus still has the speed it was given.
    simulate(0.1f);
    const glm::vec3 at = world.bodyPose(ball).position;
    const glm::vec3 velocity = world.linearVelocity(ball);
    ASSERT_NEAR(velocity.x, 1.0f, 1e-4f);
    world.releaseFromShell(ball);
    EXPECT_EQ(world.shellHolding(ball), ColliderId{});
    EXPECT_EQ(world.bodyPose(ball).position, at);
    EXPECT_EQ(world.linearVelocity(ball), velocity);
    // Now an ordinary body: the world's solver moves it, and a wall in its way stops it.
    staticBox(at + glm::vec3(0.3f, 0, 0), {0.05f, 1, 1});
    stepOnce();
    EXPECT_NEAR(world.bodyPose(ball).position.x, at.x + velocity.x * dt(), 1e-4f);
    simulate(0.5f);
    // The wall's near face is 0.25 m ahead; unhindered, the ball would cover about 0.5 m in this
    // time.
    EXPECT_LT(world.bodyPose(ball).position.x, at.x + 0.3f - 0.05f);
}

TEST_F(HeldSpheresTest, AHoldEndsWhenTheShellGoesOrTheBallChangesLayer) {
    struct Case {
        const char* name;
        void (*end)(PhysicsWorld&, ColliderId shell, ColliderId ball);
    };
    const Case cases[] = {
        {"the shell disabled",
         [](PhysicsWorld& w, ColliderId s, ColliderId) { w.setColliderEnabled(s, false); }},
        {"the shell destroyed",
         [](PhysicsWorld& w, ColliderId s, ColliderId) { w.destroyCollider(s); }},
        {"the ball on another layer",
         [](PhysicsWorld& w, ColliderId, ColliderId b) { w.setColliderLayer(b, 4); }},
        {"the ball made kinematic", [](PhysicsWorld& w, ColliderId,
                                       ColliderId b) { w.setKinematic(w.colliderBody(b), true); }},
    };
    for (const Case& c : cases) {
        PhysicsWorld fresh;
        floatingShell(fresh, {0, 5, 0}, kGlassShellRadius);
        BodyId ball = heldBall(fresh, {0, 5, 0});
        fresh.step();
        // Without a hold to begin with, the check after the change would pass for nothing. One
        // more step runs before that check, so the hold need only be gone by then.
        ASSERT_EQ(fresh.shellHolding(ball), shell) << c.name;
        c.end(fresh, shell, ballCollider);
        fresh.step();
        EXPECT_EQ(fresh.shellHolding(ball), ColliderId{}) << c.name;
    }
}

TEST_F(HeldSpheresTest, OnlyASphereOfADynamicBodyAndAHollowSphereMakeAHold) {
    floatingShell(world, {0, 0, 0}, kGlassShellRadius);
    BodyDef def;
    BodyId box = world.createBody(def);
    ColliderDef boxCollider;
    boxCollider.shape = ColliderShape::box(glm::vec3(0.05f));
    world.createCollider(boxCollider, box);
    EXPECT_FALSE(world.holdInShell(box, shell));
    BodyId ball = sphereBody({0, 0, 0}, kColouredBallRadius);
    const ColliderId notAShell = staticBox({3, 0, 0}, glm::vec3(1));
    EXPECT_FALSE(world.holdInShell(ball, notAShell));
    CollisionMatrix apart;
    apart.set(0, 1, false);
    world.setCollisionMatrix(apart);
    world.setColliderLayer(lastCollider, 1);
    EXPECT_FALSE(world.holdInShell(ball, shell)) << "layers that do not meet";
}

// The solver on its own, as the benchmarks run it: spheres of layers that do not meet pass
// through each other, while the shell holds them all.
TEST(ContainedSpheresTest, SpheresOfLayersThatDoNotMeetPassThroughEachOther) {
    ContainedSpheres solver;
    std::vector<ContainedSphere> spheres(2);
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        spheres[i].id = static_cast<std::uint32_t>(i);
        spheres[i].radius = 0.1f;
        spheres[i].useGravity = false;
        spheres[i].layer = static_cast<int>(i);
        // Each sphere meets its own layer alone, so neither mask includes the other sphere.
        spheres[i].meets = layerBit(static_cast<int>(i));
    }
    spheres[0].position = {-0.5f, 0, 0};
    spheres[0].velocity = {2, 0, 0};
    spheres[1].position = {0.5f, 0, 0};
    spheres[1].velocity = {-2, 0, 0};
    ShellMotion shell;
    shell.radius = 1.0f;
    // In 0.3 s each sphere covers 0.6 m, from -0.5 to 0.1 and the reverse. Had they met, they
    // would have touched at x = -0.1 and 0.1, before either crossed the middle. Gravity is passed
    // in but switched off on both, so the paths stay straight.
    for (int i = 0; i < 15; ++i) solver.step(spheres, shell, {0, -9.81f, 0}, 0.02f);
    EXPECT_GT(spheres[0].position.x, 0.0f) << "through the other";
    EXPECT_LT(spheres[1].position.x, 0.0f);
    for (const ContainedSphere& sphere : spheres)
        EXPECT_LE(glm::length(sphere.position), 0.9f + 1e-5f);
}

}  // namespace
}  // namespace kiln::test
