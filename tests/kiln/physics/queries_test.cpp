// Ray casts: the nearest collider along the ray, filtered by a layer mask.
#include "world_fixture.h"

namespace kiln::test {
namespace {

using RayCasts = WorldFixture;

TEST_F(RayCasts, FindTheNearestColliderWithItsDistanceAndNormal) {
    ColliderId floor = ground();
    staticBox({0, 3, 0}, {1, 0.5f, 1});  // a shelf above the floor, hit first from above
    // The shelf's top is at 3 + 0.5 = 3.5, so the ray from y = 10 travels 6.5.
    auto hit = world.rayCast({0.2f, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // Beside the shelf only the floor is there.
    auto beside = world.rayCast({5, 10, 0}, {0, -2, 0}, 100.0f);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->collider, floor);
    // A collider made without a body reports an empty body handle.
    EXPECT_TRUE(beside->body.empty());
    // The direction was given with length 2, yet the distance is 10 and not 5: it is measured in
    // world units, whatever the direction's length.
    EXPECT_NEAR(beside->distance, 10.0f, 1e-3f);
}

TEST_F(RayCasts, StopAtTheirLength) {
    ground();
    // The ground's top is at y = 0, exactly 10 below the start, so 9 falls short and 10.5 reaches
    // it. A direction of zero length is a plain miss.
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 9.0f));
    EXPECT_TRUE(world.rayCast({0, 10, 0}, {0, -1, 0}, 10.5f));
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, 0, 0}, 100.0f));
}

struct MaskCase {
    const char* name;
    LayerMask mask;
    bool hitTriggers;
    int expected;  // 0 none, 1 the trigger at y = 6, 2 the ramp at y = 4, 3 the ground
};

class RayMasks : public WorldFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMasks, SeeOnlyTheLayersInTheirMask) {
    const MaskCase& c = GetParam();
    // All three lie on the same vertical ray, so the answer is the highest one that both the mask
    // and the trigger flag let through.
    ColliderId zone = staticBox({0, 6, 0}, {1, 0.5f, 1}, 5, true);
    ColliderId ramp = staticBox({0, 4, 0}, {1, 0.5f, 1}, 9);
    ColliderId floor = ground(0);
    auto hit = world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f, c.mask, c.hitTriggers);
    // Indexed by the case's expected number; entry 0 is a filler, as that case expects no hit at
    // all.
    ColliderId expected[] = {{}, zone, ramp, floor};
    if (c.expected == 0) {
        EXPECT_FALSE(hit);
    } else {
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, expected[c.expected]);
    }
}

// Both filters have to agree: a mask naming the trigger's layer still finds nothing when triggers
// are ignored, and with all layers but no triggers the ray passes the zone at y = 6 and stops at
// the ramp.
INSTANTIATE_TEST_SUITE_P(RayCasts, RayMasks,
                         ::testing::Values(MaskCase{"All", kAllLayers, true, 1},
                                           MaskCase{"AllButTriggers", kAllLayers, false, 2},
                                           MaskCase{"RampOnly", layerBit(9), true, 2},
                                           MaskCase{"GroundOnly", layerBit(0), true, 3},
                                           MaskCase{"TriggerLayerIgnoringTriggers", layerBit(5),
                                                    false, 0},
                                           MaskCase{"NoLayer", 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayCasts, SeeEachCompoundChildByItsOwnLayer) {
    BodyId body = world.createBody({.pose = {{0, 0, 0}}, .useGravity = false});
    ColliderDef top;
    top.shape = ColliderShape::box({1, 0.25f, 1});
    top.pose.position = {0, 2, 0};
    top.layer = 4;
    // Copies the shape from top, so the two children differ in place and layer alone.
    ColliderDef bottom = top;
    bottom.pose.position = {0, 0, 0};
    bottom.layer = 6;
    world.createCollider(top, body);
    ColliderId low = world.createCollider(bottom, body);
    world.step();
    // The upper child is met first, at y = 2.25, but is on layer 4. The ray must go on through it
    // to the lower one's top at 0.25, so the mask applies to each child and not to the body as a
    // whole.
    auto hit = world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f, layerBit(6));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, low);
    EXPECT_EQ(hit->body, body);
    EXPECT_NEAR(hit->point.y, 0.25f, 1e-3f);
}

// Looking changes nothing: a body made or reshaped since the last step is built by the next step,
// not by a ray cast asked before it, and is met from then on.
TEST_F(RayCasts, MeetABodyChangedSinceTheLastStepOnlyOnceTheStepHasBuiltIt) {
    // Kinematic, so gravity does not move it during the steps and a miss can only come from the
    // body not being built.
    BodyId body = world.createBody({.pose = {{0, 0, 0}}, .kinematic = true});
    ColliderDef plate;
    plate.shape = ColliderShape::box({1, 0.25f, 1});
    ColliderId low = world.createCollider(plate, body);
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));
    world.step();
    ASSERT_TRUE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));

    plate.pose.position = {0, 2, 0};
    // Adding a collider to a body already built puts the whole body out of reach, its old plate
    // included, until the next step.
    ColliderId high = world.createCollider(plate, body);
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f))
        << "a body waiting to be rebuilt is not met with its old shape";
    world.step();
    auto hit = world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, high);
    EXPECT_NE(hit->collider, low);
}

TEST_F(RayCasts, MissDisabledCollidersAndFindMovedOnes) {
    ColliderId box = staticBox({0, 0, 0}, {1, 1, 1});
    world.setColliderEnabled(box, false);
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));
    world.setColliderEnabled(box, true);
    // Unlike the body above, a collider without a body is found at its new place at once, with no
    // step in between.
    world.setColliderPose(box, {{5, 0, 0}});
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));
    EXPECT_TRUE(world.rayCast({5, 10, 0}, {0, -1, 0}, 100.0f));
}

TEST_F(RayCasts, FollowABodyAsItMoves) {
    BodyId ball = sphereBody({0, 10, 0});
    simulate(1.0f);
    float y = world.bodyPose(ball).position.y;
    auto hit = world.rayCast({0, 20, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    // The ray comes from above, so it meets the ball's top, one radius over its centre.
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
}

TEST_F(RayCasts, HitTriangleMeshes) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles sharing the diagonal from vertex 0 to vertex 2, both wound so that their
    // normals point up, towards the ray.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    ColliderDef def;
    def.shape = ColliderShape::triangleMesh(mesh);
    def.pose.position = {0, 1, 0};
    ColliderId plane = world.createCollider(def);
    // At x = z = 1 the ray meets the shared diagonal itself, so it must not slip between the two
    // triangles. The mesh is flat at y = 0 and its pose lifts it to 1, hence the distance of 4.
    auto hit = world.rayCast({1, 5, 1}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, plane);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace kiln::test
