// Ray casts: the nearest collider along the ray, filtered by a layer mask.
#include "world_fixture.h"

namespace kiln::test {
namespace {

using RayCasts = WorldFixture;

TEST_F(RayCasts, FindTheNearestColliderWithItsDistanceAndNormal) {
    ColliderId floor = ground();
    staticBox({0, 3, 0}, {1, 0.5f, 1});  // a shelf above the floor, hit first from above
    auto hit = world.rayCast({0.2f, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    // The shelf's top is at 3 + 0.5 = 3.5, so from y = 10 the ray travels 6.5 m.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // Beside the shelf only the floor is there.
    auto beside = world.rayCast({5, 10, 0}, {0, -2, 0}, 100.0f);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->collider, floor);
    EXPECT_TRUE(beside->body.empty());
    // The direction given is two units long, yet the distance is 10 and not 5: it is measured in
    // metres, not in multiples of the direction.
    EXPECT_NEAR(beside->distance, 10.0f, 1e-3f);
}

TEST_F(RayCasts, StopAtTheirLength) {
    ground();
    // The floor is 10 m below the origin, so 9 m falls short and 10.5 m reaches it.
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 9.0f));
    EXPECT_TRUE(world.rayCast({0, 10, 0}, {0, -1, 0}, 10.5f));
    // A zero direction points nowhere, and the cast answers with no hit.
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, 0, 0}, 100.0f));
}

// A mask and a trigger choice, with the one collider of the stack that must be met.
struct MaskCase {
    const char* name;
    LayerMask mask;
    bool hitTriggers;
    int expected;  // 0 none, 1 the trigger at y = 6, 2 the ramp at y = 4, 3 the ground
};

class RayMasks : public WorldFixture, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMasks, SeeOnlyTheLayersInTheirMask) {
    const MaskCase& c = GetParam();
    // The three lie below one another on layers 5, 9 and 0, with their tops at 6.5, 4.5 and 0.
    // Whatever the mask leaves out, the ray must go on to the next one below.
    ColliderId zone = staticBox({0, 6, 0}, {1, 0.5f, 1}, 5, true);
    ColliderId ramp = staticBox({0, 4, 0}, {1, 0.5f, 1}, 9);
    ColliderId floor = ground(0);
    auto hit = world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f, c.mask, c.hitTriggers);
    // Indexed by the case's `expected`; the empty first entry only keeps the numbers in line.
    ColliderId expected[] = {{}, zone, ramp, floor};
    if (c.expected == 0) {
        EXPECT_FALSE(hit);
    } else {
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, expected[c.expected]);
    }
}

// The mask and the trigger choice both have to agree: the trigger's own layer finds nothing when
// triggers are ignored, and an empty mask finds nothing at all.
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
    ColliderDef bottom = top;
    bottom.pose.position = {0, 0, 0};
    bottom.layer = 6;
    world.createCollider(top, body);
    ColliderId low = world.createCollider(bottom, body);
    // Casts meet a new body only after a step has built it. With gravity off, that step leaves it
    // in place.
    world.step();
    auto hit = world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f, layerBit(6));
    ASSERT_TRUE(hit);
    // The upper box is nearer but on layer 4, so the filter has to look at the child and not at
    // the body as a whole.
    EXPECT_EQ(hit->collider, low);
    EXPECT_EQ(hit->body, body);
    EXPECT_NEAR(hit->point.y, 0.25f, 1e-3f);
}

// Looking changes nothing: a body made or reshaped since the last step is built by the next step,
// not by a ray cast asked before it, and is met from then on.
TEST_F(RayCasts, MeetABodyChangedSinceTheLastStepOnlyOnceTheStepHasBuiltIt) {
    // Kinematic, so the steps below build the body without letting it fall.
    BodyId body = world.createBody({.pose = {{0, 0, 0}}, .kinematic = true});
    ColliderDef plate;
    plate.shape = ColliderShape::box({1, 0.25f, 1});
    ColliderId low = world.createCollider(plate, body);
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));
    world.step();
    ASSERT_TRUE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));

    plate.pose.position = {0, 2, 0};
    // The second plate joins the first one, which stays at the origin; the body now has two.
    ColliderId high = world.createCollider(plate, body);
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f))
        << "a body waiting to be rebuilt is not met with its old shape";
    world.step();
    auto hit = world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    // The new plate's top is at 2.25 and hides the first one, whose top is at 0.25.
    EXPECT_EQ(hit->collider, high);
    EXPECT_NE(hit->collider, low);
}

TEST_F(RayCasts, MissDisabledCollidersAndFindMovedOnes) {
    ColliderId box = staticBox({0, 0, 0}, {1, 1, 1});
    // Colliders without a body need no step here: switching them off and on or moving them shows
    // in the very next cast.
    world.setColliderEnabled(box, false);
    EXPECT_FALSE(world.rayCast({0, 10, 0}, {0, -1, 0}, 100.0f));
    world.setColliderEnabled(box, true);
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
    // The top of the ball is one radius, 0.5 m, above its centre, at the place the last step left
    // it.
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
}

// Boxes and spheres are met in closed form, other convex shapes by the library's general cast.
// A box must be met where the hull of its corners is, a sphere on its surface where the ray first
// comes to it, and neither from inside.
struct SolidCase {
    // The flags say whether the ray must meet the solid; the ray is the same one shifted to each
    // solid's middle.
    const char* name;
    glm::vec3 origin;  // from the solids' middles
    glm::vec3 direction;
    bool hitsBox;
    bool hitsBall;
};

class RaySolids : public WorldFixture, public ::testing::WithParamInterface<SolidCase> {};

TEST_P(RaySolids, MeetBoxesAndSpheresOnTheirSurfaces) {
    const SolidCase& c = GetParam();
    // Turned about a slanting axis so that none of the box's faces lines up with the world's axes.
    const glm::quat turned = glm::angleAxis(0.5f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    const glm::vec3 half(1.0f, 0.5f, 2.0f);
    auto hull = std::make_shared<TriangleMesh>();
    // The three bits of the number choose the signs. Corner 5 is binary 101, so x and z are
    // positive and y negative: (1, −0.5, 2).
    for (int corner = 0; corner < 8; ++corner) {
        hull->vertices.push_back(
            half * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1));
    }
    // The same box twice, 100 m apart, as a box and as the hull of its corners; a ball further on.
    const glm::vec3 boxAt(0, 0, 0), hullAt(100, 0, 0), ballAt(0, 0, 100);
    const float radius = 1.2f;
    ColliderDef box;
    box.shape = ColliderShape::box(half);
    box.pose = {boxAt, turned};
    world.createCollider(box);
    ColliderDef corners;
    corners.shape = ColliderShape::convexMesh(hull);
    corners.pose = {hullAt, turned};
    world.createCollider(corners);
    ColliderDef ball;
    ball.shape = ColliderShape::sphere(radius);
    ball.pose = {ballAt};
    world.createCollider(ball);

    // With 20 m rays and solids 100 m apart, each cast can meet only the solid it is meant for.
    const auto onBox = world.rayCast(boxAt + c.origin, c.direction, 20.0f);
    const auto onHull = world.rayCast(hullAt + c.origin, c.direction, 20.0f);
    const auto onBall = world.rayCast(ballAt + c.origin, c.direction, 20.0f);
    // These must stop the test when they fail, since the checks below read the hull's result
    // whenever the box was hit.
    ASSERT_EQ(onBox.has_value(), c.hitsBox);
    ASSERT_EQ(onHull.has_value(), c.hitsBox);
    ASSERT_EQ(onBall.has_value(), c.hitsBall);
    const glm::vec3 unit = glm::normalize(c.direction);
    if (onBox) {
        EXPECT_NEAR(onBox->distance, onHull->distance, 2e-3f);
        EXPECT_GT(glm::dot(onBox->normal, onHull->normal), 0.999f);
        // Turned back into the box's frame and divided by the half extents, a point on the surface
        // has 1 as its largest coordinate, one inside less and one outside more.
        const glm::vec3 rest = glm::abs(glm::inverse(turned) * (onBox->point - boxAt)) / half;
        EXPECT_NEAR(std::max({rest.x, rest.y, rest.z}), 1.0f, 1e-4f) << "on the box's surface";
        // The normal faces back along the ray, as it must where a ray enters.
        EXPECT_LT(glm::dot(onBox->normal, unit), 0.0f);
    }
    if (onBall) {
        const glm::vec3 out = onBall->point - ballAt;
        EXPECT_NEAR(glm::length(out), radius, 1e-4f);
        EXPECT_NEAR(glm::dot(onBall->normal, out / radius), 1.0f, 1e-4f);
        // The first of the two points where the ray's line crosses the sphere.
        const glm::vec3 beyond = onBall->point + unit * 1e-3f;
        // A millimetre further on the ray is inside the ball, so this is where it goes in; past
        // the exit point it would be outside.
        EXPECT_LT(glm::length(beyond - ballAt), radius);
    }
}

// The ray beside the ball runs √(1.2² + 0.6²) ≈ 1.34 m from its middle, just past the radius of
// 1.2, yet still meets the box. The last case starts within both solids and must find neither.
INSTANTIATE_TEST_SUITE_P(
    RayCasts, RaySolids,
    ::testing::Values(SolidCase{"FromAbove", {0.2f, 5, 0.3f}, {0, -1, 0}, true, true},
                      SolidCase{"Slanting", {-4, 3, -3}, {1, -0.7f, 0.9f}, true, true},
                      SolidCase{"FromBelow", {0.3f, -6, 0.4f}, {0, 1, 0.1f}, true, true},
                      SolidCase{"BesideTheBallOnly", {1.2f, 5, 0.6f}, {0, -1, 0}, true, false},
                      SolidCase{"Passing", {3, 5, 0}, {0, -1, 0}, false, false},
                      SolidCase{"AwayFromIt", {0, 5, 0}, {0, 1, 0}, false, false},
                      SolidCase{"FromInside", {0.1f, 0.1f, 0.2f}, {0, -1, 0}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayCasts, HitTriangleMeshes) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles share the diagonal from corner 0 to corner 2, and both are wound so that they
    // face up, towards the ray.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    ColliderDef def;
    def.shape = ColliderShape::triangleMesh(mesh);
    def.pose.position = {0, 1, 0};
    ColliderId plane = world.createCollider(def);
    // At x = z = 1 the ray comes down right on the shared diagonal, so it must not slip between
    // the triangles. The mesh lies at y = 1, 4 m below the origin.
    auto hit = world.rayCast({1, 5, 1}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, plane);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace kiln::test
