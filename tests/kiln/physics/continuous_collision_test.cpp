// Continuous collision: small fast bodies against thin walls, and what the sweep leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kiln/base/log.h"
#include "world_fixture.h"

namespace kiln {
namespace {

constexpr float kWallZ = 5.0f;
// A glass panel's wall: 8 cm thick, thinner than what a coloured ball crosses in one step.
constexpr float kWallHalfThickness = 0.04f;

// Round `middle`, which need not be the body's origin: a piece of a broken ball lies off it.
std::shared_ptr<const TriangleMesh> octahedron(float reach, glm::vec3 middle = glm::vec3(0.0f)) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{reach, 0, 0},  {-reach, 0, 0}, {0, reach, 0},
                      {0, -reach, 0}, {0, 0, reach},  {0, 0, -reach}};
    for (glm::vec3& v : mesh->vertices) v += middle;
    return mesh;
}

// A quad across the way at the wall's place, made of two triangles: a wall of no thickness.
std::shared_ptr<const TriangleMesh> sheet() {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-4, -2, 0}, {4, -2, 0}, {4, 2, 0}, {-4, 2, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

struct ThrowCase {
    const char* name;
    ColliderShape shape;
    float reach;     // how far the shape reaches ahead of its middle
    float speed;     // m/s, straight at the wall
    bool sheetWall;  // a wall of triangles instead of the thin box
};

class ContinuousCollisionTest : public test::WorldFixture,
                                public ::testing::WithParamInterface<ThrowCase> {
protected:
    ContinuousCollisionTest() { world.setGravity({0, 0, 0}); }

    ColliderId addWall(bool ofTriangles) {
        if (!ofTriangles) return staticBox({0, 0, kWallZ}, {4, 2, kWallHalfThickness});
        ColliderDef def;
        def.shape = ColliderShape::triangleMesh(sheet());
        def.pose.position = {0, 0, kWallZ};
        return world.createCollider(def);
    }

    // Throws a body at the wall from just before it, so that its first step alone would carry it
    // clean through; returns the furthest its middle got along z.
    float throwAt(const ThrowCase& c, bool continuous) {
        BodyDef def;
        def.pose.position.z = kWallZ - kWallHalfThickness - c.reach - 0.01f;
        def.mass = 0.02f;
        def.continuousCollision = continuous;
        def.linearVelocity = {0, 0, c.speed};
        body = world.createBody(def);
        ColliderDef part;
        part.shape = c.shape;
        collider = world.createCollider(part, body);
        float furthest = def.pose.position.z;
        for (int i = 0; i < 50; ++i) {
            stepOnce();
            furthest = std::max(furthest, world.bodyPose(body).position.z);
        }
        return furthest;
    }

    BodyId body;
    ColliderId collider;
};

TEST_P(ContinuousCollisionTest, NoSpeedCarriesASmallBodyThroughAThinWall) {
    const ThrowCase& c = GetParam();
    ColliderId wall = addWall(c.sheetWall);
    float furthest = throwAt(c, true);
    EXPECT_LT(furthest, kWallZ) << "the body went through the wall";
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, wall, collider), 1);
}

TEST_P(ContinuousCollisionTest, WithoutItTheSameThrowGoesThrough) {
    const ThrowCase& c = GetParam();
    addWall(c.sheetWall);
    EXPECT_GT(throwAt(c, false), kWallZ + 1.0f) << "the throw cannot show the sweep at work";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ContinuousCollisionTest,
    ::testing::Values(
        // The coloured balls: 8.4 cm across, 7 to 13 m/s out of the glass ball.
        ThrowCase{"ColouredBall", ColliderShape::sphere(0.042f), 0.042f, 13.0f, false},
        ThrowCase{"ColouredBallFlung", ColliderShape::sphere(0.042f), 0.042f, 60.0f, false},
        ThrowCase{"ColouredBallAtASheet", ColliderShape::sphere(0.042f), 0.042f, 13.0f, true},
        ThrowCase{"SmallBox", ColliderShape::box({0.05f, 0.05f, 0.05f}), 0.05f, 20.0f, false},
        ThrowCase{"SmallCapsule", ColliderShape::capsule(0.03f, 0.12f, 0), 0.03f, 20.0f, false},
        ThrowCase{"Shard", ColliderShape::convexMesh(octahedron(0.08f)), 0.08f, 25.0f, false},
        ThrowCase{"ShardOffItsOrigin",
                  ColliderShape::convexMesh(octahedron(0.08f, {0.05f, 0.02f, 0.0f})), 0.08f, 25.0f,
                  false}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

class SweepTest : public test::WorldFixture {
protected:
    BodyId ball(glm::vec3 position, glm::vec3 velocity) {
        BodyDef def;
        def.pose.position = position;
        def.mass = 0.02f;
        def.continuousCollision = true;
        def.linearVelocity = velocity;
        BodyId id = world.createBody(def);
        ColliderDef part;
        part.shape = ColliderShape::sphere(0.042f);
        world.createCollider(part, id);
        return id;
    }
};

TEST_F(SweepTest, BallsRollingTogetherAreNotHeldBackByEachOther) {
    // A crowd of balls 2 mm apart at 12 m/s: each step carries every ball 24 cm, past where its
    // neighbours were. Swept against each other, those behind would stop short of them.
    world.setGravity({0, 0, 0});
    std::vector<BodyId> crowd;
    std::vector<float> startZ;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            for (int z = 0; z < 4; ++z) {
                crowd.push_back(ball(glm::vec3(x, y, z) * 0.086f, {0, 0, 12}));
                startZ.push_back(z * 0.086f);
            }
        }
    }
    simulate(0.5f);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_NEAR(world.bodyPose(crowd[i]).position.z - startZ[i], 6.0f, 0.01f) << "ball " << i;
    }
}

TEST_F(SweepTest, ABallRollingFastOnTheGroundRollsAsWithout) {
    ground();
    BodyId swept = ball({-1, 0.042f, 0}, {0, 0, 14});
    BodyId plain = ball({1, 0.042f, 0}, {0, 0, 14});
    world.setContinuousCollision(plain, false);
    simulate(1.0f);
    glm::vec3 sweptAt = world.bodyPose(swept).position;
    glm::vec3 plainAt = world.bodyPose(plain).position;
    EXPECT_GT(sweptAt.z, 10.0f);
    EXPECT_NEAR(sweptAt.z, plainAt.z, 1e-3f);
    EXPECT_NEAR(sweptAt.y, plainAt.y, 1e-4f);
}

TEST_F(SweepTest, ItCanBeSwitchedOnForABodyInFlight) {
    world.setGravity({0, 0, 0});
    staticBox({0, 0, kWallZ}, {4, 2, kWallHalfThickness});
    BodyId flying = sphereBody({0, 0, 0}, 0.042f, 0.02f);
    world.setLinearVelocity(flying, {0, 0, 13});
    stepOnce();
    EXPECT_FALSE(world.continuousCollision(flying));
    world.setContinuousCollision(flying, true);
    EXPECT_TRUE(world.continuousCollision(flying));
    simulate(1.0f);
    EXPECT_LT(world.bodyPose(flying).position.z, kWallZ);
}

TEST_F(SweepTest, ABodyOfSeveralCollidersSaysItCannotBeSwept) {
    LogCapture log;
    BodyDef def;
    def.continuousCollision = true;
    BodyId pair = world.createBody(def);
    for (float x : {-0.2f, 0.2f}) {
        ColliderDef part;
        part.shape = ColliderShape::sphere(0.1f);
        part.pose.position = {x, 0, 0};
        world.createCollider(part, pair);
    }
    stepOnce();
    EXPECT_EQ(log.countContaining("continuous collision needs a body of one convex collider"), 1u);
}

}  // namespace
}  // namespace kiln
