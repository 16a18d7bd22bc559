// Contact reports: triggers enter and exit once per visit, solid pairs report their first touch,
// the layer matrix decides who meets whom, and pairs whose collider leaves are forgotten.
#include "world_fixture.h"

namespace kiln::test {
namespace {

using Contacts = WorldFixture;

TEST_F(Contacts, ABallFallingThroughATriggerEntersOnceAndExitsOnce) {
    // The box sizes are half extents, so the zone spans y 4 to 6. A ball of radius 0.5 enters with
    // its centre near 6.5 and is clear below 3.5; after 1.2 s it has fallen about 7.1 m, to y 2.9,
    // so both reports fall inside the simulated time.
    ColliderId zone = staticBox({0, 5, 0}, {2, 1, 2}, 0, true);
    sphereBody({0, 10, 0});
    ColliderId ball = lastCollider;
    simulate(1.2f);  // falls from 10 to below 4
    EXPECT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 1);
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 1);
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, ball, zone), 0);
    // The exit comes after the enter.
    int enterAt = -1;
    int exitAt = -1;
    // Each index ends up at the last event of its kind. The counts checked above make that the one
    // event there is; without them a missing enter would stay at -1 and still compare as earlier
    // than the exit.
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        if (events[i].kind == ContactKind::TriggerEnter) enterAt = i;
        if (events[i].kind == ContactKind::TriggerExit) exitAt = i;
    }
    EXPECT_LT(enterAt, exitAt);
}

TEST_F(Contacts, TriggersPushNothing) {
    staticBox({0, 5, 0}, {2, 1, 2}, 0, true);
    BodyId ball = sphereBody({0, 10, 0});
    // One second of free fall covers about 4.9 m, so the ball is near y 5.1, in the middle of the
    // zone, when its speed is read. A trigger that resisted would show as less than 9.81 m/s.
    simulate(1.0f);
    EXPECT_NEAR(world.linearVelocity(ball).y, -9.81f, 0.1f);
}

TEST_F(Contacts, ALandingReportsOneCollisionEnterWithItsImpact) {
    ColliderId floor = ground();
    BodyId body = sphereBody({0, 2, 0});
    ColliderId ball = lastCollider;
    simulate(2.0f);
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, ball, floor), 1);
    // This has to be an ASSERT because events[0] is read next. It also shows that the ball's
    // settling on the floor afterwards adds no further reports.
    ASSERT_EQ(events.size(), 1u);
    // The pair may be reported in either order, and the velocity is that of collider a relative to
    // collider b. Turning it round when the ball is b gives the ball's own velocity, so a landing
    // has a negative y either way.
    const ContactEvent& landing = events[0];
    // Dropped from 1.5 m above the touch: about √(2·g·1.5) ≈ 5.4 m/s.
    glm::vec3 impact = landing.a == ball ? landing.relativeVelocity : -landing.relativeVelocity;
    EXPECT_NEAR(impact.y, -5.4f, 0.3f);
    EXPECT_NEAR(landing.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(world.bodyPose(body).position.y, 0.5f, 0.02f);
}

struct MatrixCase {
    bool layersTouch;
};

class LayerMatrix : public ::testing::TestWithParam<MatrixCase> {};

// Runs once with layers 3 and 4 meeting and once with them kept apart. The same falling ball must
// then either meet both the trigger and the floor or pass through both unreported, so the matrix
// is shown to govern triggers as well as solid contacts.
TEST_P(LayerMatrix, DecidesWhetherTwoLayersMeet) {
    WorldSettings settings;
    settings.collisionMatrix.set(3, 4, GetParam().layersTouch);
    PhysicsWorld world(settings);
    ColliderDef floor;
    // Half extents again: centred at y -0.5 with half height 0.5, the floor has its top at y 0,
    // and a ball of radius 0.5 rests with its centre at 0.5.
    floor.shape = ColliderShape::box({10, 0.5f, 10});
    floor.pose.position = {0, -0.5f, 0};
    floor.layer = 4;
    ColliderId floorId = world.createCollider(floor);
    // The zone starts as a copy of the floor, so it shares layer 4 and the same matrix entry
    // decides both meetings. It spans y 2.5 to 3.5, below the ball's start at 5, and the ball has
    // to cross it to reach the floor.
    ColliderDef zone = floor;
    zone.pose.position = {0, 3, 0};
    zone.isTrigger = true;
    world.createCollider(zone);
    BodyDef def;
    def.pose.position = {0, 5, 0};
    BodyId ball = world.createBody(def);
    ColliderDef sphere;
    sphere.shape = ColliderShape::sphere(0.5f);
    sphere.layer = 3;
    world.createCollider(sphere, ball);
    int reports = 0;
    for (int i = 0; i < 100; ++i) {
        world.step();
        // The list is read after each step and the sizes are summed. The total of 3 comes out only
        // if the list holds just the latest step's reports; a list that kept growing would be
        // counted over and over.
        reports += static_cast<int>(world.contactEvents().size());
    }
    if (GetParam().layersTouch) {
        EXPECT_NEAR(world.bodyPose(ball).position.y, 0.5f, 0.02f);
        EXPECT_EQ(reports, 3);  // trigger enter and exit, then the landing
    } else {
        // With nothing to stop it, the ball needs about 1.4 s to fall the ten metres from 5 to -5.
        EXPECT_LT(world.bodyPose(ball).position.y, -5.0f);
        EXPECT_EQ(reports, 0);
    }
    (void)floorId;
}

INSTANTIATE_TEST_SUITE_P(Contacts, LayerMatrix,
                         ::testing::Values(MatrixCase{true}, MatrixCase{false}),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, so it has to be
                             // unique within the suite and made of characters GoogleTest accepts
                             // there.
                             return std::string(info.param.layersTouch ? "Touch" : "Apart");
                         });

// A ball resting inside a trigger, and the ways it can stop taking part there.
struct LeaveCase {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing;
    // whatever a case needs has to come in through the world and the collider id.
    void (*leave)(PhysicsWorld& world, ColliderId ball);
    void (*comeBack)(PhysicsWorld& world, ColliderId ball);  // null: it cannot
};

// WorldFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class PairsWhoseColliderLeaves : public WorldFixture,
                                 public ::testing::WithParamInterface<LeaveCase> {
protected:
    PairsWhoseColliderLeaves() : WorldFixture(settings()) {}
    // Static because it runs to build the argument for the WorldFixture base, before there is an
    // object whose members could be called.
    static WorldSettings settings() {
        WorldSettings s;
        // Layer 7 is kept apart from layer 0, the layer of the zone. Moving the ball to 7
        // therefore ends the pair without moving, disabling or destroying anything.
        s.collisionMatrix.set(0, 7, false);
        return s;
    }
};

TEST_P(PairsWhoseColliderLeaves, AreForgottenWithoutAnExitAndMeetAfreshOnReturn) {
    ground();
    ColliderId zone = staticBox({0, 1, 0}, {2, 1, 2}, 0, true);
    // The ball starts touching the ground at y 0.5, inside the zone's span of y 0 to 2, so the
    // enter comes at once and no movement is needed to cause it.
    BodyId body = sphereBody({0, 0.5f, 0});
    ColliderId ball = lastCollider;
    simulate(0.2f);
    ASSERT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 1);
    // Keep the ball awake and still, in the zone, whatever happens to its collider.
    world.setFreeze(body, FreezeAll);
    GetParam().leave(world, ball);
    simulate(0.5f);
    // Half a second of steps passes with the collider out of play, so an exit that was merely late
    // would still be caught here.
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 0);
    if (GetParam().comeBack) {
        GetParam().comeBack(world, ball);
        world.wakeUp(body);
        simulate(0.2f);
        // The fixture's event list keeps growing through the test, so 2 means the first enter plus
        // one new one after the return. The pair was truly forgotten, not just paused.
        EXPECT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 2);
        EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, PairsWhoseColliderLeaves,
    ::testing::Values(
        LeaveCase{"Disabled", [](PhysicsWorld& w, ColliderId c) { w.setColliderEnabled(c, false); },
                  [](PhysicsWorld& w, ColliderId c) { w.setColliderEnabled(c, true); }},
        LeaveCase{"MovedToALayerThatDoesNotMeetTheZone",
                  [](PhysicsWorld& w, ColliderId c) { w.setColliderLayer(c, 7); },
                  [](PhysicsWorld& w, ColliderId c) { w.setColliderLayer(c, 0); }},
        LeaveCase{"Destroyed", [](PhysicsWorld& w, ColliderId c) { w.destroyCollider(c); },
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// No step ever sees the collider disabled, so the world cannot notice by comparing one step with
// the next. Disabling has to drop the pair by itself, which gives a second enter and still no
// exit.
TEST_F(Contacts, DisablingAndEnablingWithinOneStepMeetsAfresh) {
    ground();
    ColliderId zone = staticBox({0, 1, 0}, {2, 1, 2}, 0, true);
    BodyId body = sphereBody({0, 0.5f, 0});
    ColliderId ball = lastCollider;
    // Freezing keeps the ball in place throughout, so a second enter can only come from the
    // toggling.
    world.setFreeze(body, FreezeAll);
    simulate(0.2f);
    world.setColliderEnabled(ball, false);
    world.setColliderEnabled(ball, true);
    simulate(0.2f);
    EXPECT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 2);
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 0);
}

TEST_F(Contacts, AResizedTriggerKeepsItsPairsAndLetsGoOfWhatItNoLongerReaches) {
    ground();
    ColliderId zone = staticBox({0, 1, 0}, {2, 1, 2}, 0, true);
    // The ball covers x 1 to 2, reaching just to the zone's original side at x 2. It overlaps at
    // every size in the loop, where the half width runs from 2.0 to 2.45, and lies 0.5 m clear
    // once the half width is 0.5.
    BodyId body = sphereBody({1.5f, 0.5f, 0});
    ColliderId ball = lastCollider;
    world.setFreeze(body, FreezeAll);
    simulate(0.2f);
    ASSERT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 1);
    // Growing and shrinking a little: the ball is still inside, nothing new to say.
    for (int i = 0; i < 10; ++i) {
        world.setColliderShape(zone, ColliderShape::box({2.0f + 0.05f * float(i), 1, 2}),
                               {1, 1, 1});
        // A step after each change lets the world report on that size; with one step at the end, a
        // pair dropped and met again in between could go unseen.
        stepOnce();
    }
    EXPECT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 1);
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 0);
    // Shrunk away from the ball: it has left.
    world.setColliderShape(zone, ColliderShape::box({0.5f, 1, 0.5f}), {1, 1, 1});
    simulate(0.1f);
    // Unlike a collider that is disabled or moved to another layer, both colliders are still
    // taking part here and have only come apart, so this is an ordinary exit.
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 1);
}

TEST_F(Contacts, ReshapingABodyKeepsItsOtherCollidersPairs) {
    ground();
    ColliderId zone = staticBox({0, 1, 0}, {2, 1, 2}, 0, true);
    BodyId body = sphereBody({0, 0.5f, 0});
    ColliderId ball = lastCollider;
    world.setFreeze(body, FreezeAll);
    simulate(0.2f);
    ColliderDef extra;
    // The small box sits wholly inside the ball, so the body's outline stays the same. What
    // changes is that it now has two colliders, and the ball's existing pair must survive that.
    // The box's own meeting with the zone goes under its own id and is not counted below.
    extra.shape = ColliderShape::box({0.1f, 0.1f, 0.1f});
    extra.pose.position = {0, 0.3f, 0};
    world.createCollider(extra, body);
    simulate(0.2f);
    EXPECT_EQ(countEvents(ContactKind::TriggerEnter, ball, zone), 1);
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, ball, zone), 0);
}

TEST_F(Contacts, ACompoundReportsTheChildThatTouched) {
    ColliderId floor = ground();
    BodyId body = world.createBody({.pose = {{0, 3, 0}}});
    ColliderDef left;
    left.shape = ColliderShape::sphere(0.5f);
    left.pose.position = {-1, 0, 0};
    ColliderDef right = left;
    right.pose.position = {1, 1, 0};  // higher: lands later, if at all
    ColliderId low = world.createCollider(left, body);
    ColliderId high = world.createCollider(right, body);
    // The first touch is off the body's centre and would tip it over, bringing the higher sphere
    // down. Without rotation the body stops at y 0.5 with the higher sphere's centre at 1.5, its
    // underside a metre above the floor.
    world.setFreeze(body, FreezeRotation);
    simulate(2.0f);
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, low, floor), 1);
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, high, floor), 0);
}

TEST_F(Contacts, EachCompoundChildMeetsOnlyTheLayersItsOwnLayerMeets) {
    // A hollow shell: its outer sphere rolls on the ground, its inner mesh holds a small ball
    // that must not meet the outer sphere.
    CollisionMatrix matrix;
    const int shellLayer = 1;
    const int innerLayer = 2;
    const int ballLayer = 3;
    // The ball starts deep inside the outer sphere, which is solid; if these two layers met, the
    // ball would be in overlap from the first step.
    matrix.set(ballLayer, shellLayer, false);
    // Layer 0 is the ground's. Pairs not named here keep meeting, among them the ball with the
    // inner mesh and the outer sphere with the ground, and the test relies on both.
    matrix.set(innerLayer, 0, false);
    world.setCollisionMatrix(matrix);
    ColliderId floor = ground();
    BodyId shell = world.createBody({.pose = {{0, 2, 0}}, .mass = 10});
    ColliderDef outer;
    outer.shape = ColliderShape::sphere(2.0f);
    outer.layer = shellLayer;
    world.createCollider(outer, shell);
    auto mesh = std::make_shared<TriangleMesh>();
    // An inner box of triangles, 1.6 m across, facing in.
    const glm::vec3 corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (glm::vec3 c : corners) mesh->vertices.push_back(c * 0.8f);
    // Two triangles for each of the six faces, wound counter-clockwise as seen from inside. The
    // first, 0 1 2 on the z = -1 face, has its normal along +z, towards the middle. A new triangle
    // has to keep this winding to face in.
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                     3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    ColliderDef inner;
    inner.shape = ColliderShape::triangleMesh(mesh);
    inner.layer = innerLayer;
    ColliderId innerId = world.createCollider(inner, shell);
    BodyId ball = sphereBody({0, 2, 0}, 0.2f, 0.1f, ballLayer);
    ColliderId ballId = lastCollider;
    simulate(2.0f);
    // The shell rests on its outer sphere; the ball rests on the inner mesh's floor.
    EXPECT_NEAR(world.bodyPose(shell).position.y, 2.0f, 0.05f);
    // The mesh's floor is 0.8 below the shell's centre, at y 1.2, and the ball's radius adds 0.2:
    // its centre rests at 1.4.
    EXPECT_NEAR(world.bodyPose(ball).position.y, 2.0f - 0.8f + 0.2f, 0.05f);
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, ballId, innerId), 1);
    EXPECT_EQ(countEvents(ContactKind::CollisionEnter, innerId, floor), 0);
}

TEST_F(Contacts, ATriggerOnABodyRidesWithItAndReportsWhatItSweeps) {
    // The ball's side reaches x 0.5 and the post begins at x 0.8, so the ball itself passes
    // without touching. The sensor's radius of 1.5 does reach it, and is well below it again by
    // 1.3 s, when the body is near y 1.7.
    BodyId body = sphereBody({0, 10, 0});
    ColliderDef sensor;
    sensor.shape = ColliderShape::sphere(1.5f);
    sensor.isTrigger = true;
    ColliderId sensorId = world.createCollider(sensor, body);
    // Beside the ball's path, within the sensor's reach.
    ColliderId post = staticBox({1, 5, 0}, {0.2f, 0.2f, 0.2f});
    simulate(1.3f);
    EXPECT_EQ(countEvents(ContactKind::TriggerEnter, sensorId, post), 1);
    EXPECT_EQ(countEvents(ContactKind::TriggerExit, sensorId, post), 1);
    // Its own body is never reported.
    EXPECT_EQ(countEvents(ContactKind::TriggerEnter, sensorId, lastCollider), 0);
}

TEST_F(Contacts, AMovedStaticColliderIsMetWhereItNowIs) {
    // Created 100 m to the side and moved under the ball before any step runs. The ball stops at
    // 0.5 only if collisions use the new pose; against the old one it would keep falling.
    ColliderId floor = staticBox({100, -0.5f, 0}, {2, 0.5f, 2});
    BodyId ball = sphereBody({0, 2, 0});
    world.setColliderPose(floor, {{0, -0.5f, 0}});
    simulate(1.5f);
    EXPECT_NEAR(world.bodyPose(ball).position.y, 0.5f, 0.02f);
}

TEST_F(Contacts, MaterialsDecideHowHighABallBounces) {
    ColliderId floor = ground();
    PhysicsMaterial rubber{0.6f, 0.6f, 0.9f};
    // Floor and ball get the same material, so averaging the two leaves the bounciness at 0.9.
    world.setColliderMaterial(floor, rubber);
    BodyId ball = sphereBody({0, 3, 0});
    world.setColliderMaterial(lastCollider, rubber);
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        stepOnce();
        float y = world.bodyPose(ball).position.y;
        // The ball starts at y 3, above any height it can bounce back to, so heights count only
        // once it has come within 0.1 of touching. Later bounces are lower, which leaves the first
        // rebound as the maximum.
        if (y < 0.6f) landed = true;
        if (landed) highest = std::max(highest, y);
    }
    // 2.5 m of fall given back at 0.9 of the speed: about 0.81 of the height.
    EXPECT_NEAR(highest - 0.5f, 0.81f * 2.5f, 0.3f);
}

}  // namespace
}  // namespace kiln::test
