// Physics through scene objects: Rigidbody and collider components, the system that keeps
// nodes and bodies in step, and contacts handed to the components of both parties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/capsule_collider.h"
#include "kiln/physics/hinge_joint.h"
#include "kiln/physics/mesh_collider.h"
#include "kiln/physics/physics_system.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "support/temp_assets.h"

namespace kiln::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down every contact callback its object receives.
class ContactProbe : public Component {
public:
    // Notes the name of the other collider's object, so a test can check both the order and the
    // partner of each contact.
    void OnTriggerEnter(Collider& other) override {
        journal.push_back("enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        journal.push_back("exit " + other.gameObject().name());
    }
    void OnCollisionEnter(const Collision& collision) override {
        journal.push_back("hit " + collision.gameObject->name());
        // Keeps the latest collision whole for checks of its normal, speed and body.
        last = collision;
    }
    // Hands out the entries and leaves the journal empty, so the next take shows only what came
    // after this one.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    Collision last;
};

// A running engine on a temporary asset folder, with helpers that build the usual ground, balls
// and trigger zones. No test here draws or waits for real time: runFor advances the engine by the
// seconds given.
class Components : public ::testing::Test {
protected:
    // config() runs while engine is being built and already writes into assets. That works only
    // because assets is declared before engine, as members are built in the order of declaration.
    Components() : engine(config()) {
        registerPhysicsTypes();
        engine.loadProjectSettings();
    }
    EngineConfig config() {
        // Balls and Water ignore each other; the layer tests below rely on this pair. The file has
        // to exist before loadProjectSettings reads it.
        assets.write("project.json", R"({
            "ignoreCollisions": [["Balls", "Water"]],
            "layers": )" + test::projectLayers() +
                                         "}");
        EngineConfig c;
        c.assetsRoot = assets.root();
        return c;
    }
    int layer(const char* name) const { return engine.project().layerIndex(name); }

    // The box is 1 m high and its centre sits 0.5 below top, so the upper face is exactly at top.
    // It has no Rigidbody and does not fall.
    SceneObject& ground(float top = 0.0f) {
        SceneObject& object = engine.createObject("ground");
        object.node().setPosition({0, top - 0.5f, 0});
        object.addComponent<BoxCollider>().setSize({40, 1, 40});
        return object;
    }
    // The tests count on a sphere of radius 0.5: a ball at rest on the ground has its centre at y
    // 0.5. The position is in world space, also when a parent is given.
    SceneObject& ball(const std::string& name, glm::vec3 at, SceneNode* parent = nullptr) {
        SceneObject& object = engine.createObject(name, parent);
        object.node().setPosition(at);
        object.addComponent<Rigidbody>();
        object.addComponent<SphereCollider>();
        return object;
    }
    // A box that only reports what enters and leaves it; as a trigger it stops nothing.
    SceneObject& zone(glm::vec3 at, glm::vec3 size) {
        SceneObject& object = engine.createObject("zone");
        object.node().setPosition(at);
        BoxCollider& box = object.addComponent<BoxCollider>();
        box.setSize(size);
        box.setTrigger(true);
        return object;
    }

    // Must stay above engine: the engine is built from this folder and, with members destroyed in
    // reverse order, goes away before it.
    TempAssets assets;
    Engine engine;
};

TEST_F(Components, ABodyFallsAndItsNodeFollowsUntilItRests) {
    ground();
    SceneObject& thing = ball("ball", {0, 5, 0});
    engine.runFor(0.5f);
    float y = thing.node().position().y;
    // Free fall for 0.5 s covers 0.5 * 9.81 * 0.25, about 1.23 m, so y is near 3.77. The tolerance
    // leaves room for motion worked out in steps.
    EXPECT_NEAR(y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    // The fall of 4.5 m to the ground takes about 0.96 s in all, so the ball has ample time to
    // settle.
    engine.runFor(2.0f);
    EXPECT_NEAR(thing.node().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(thing.getComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(Components, AChildColliderIsPartOfItsAncestorsBody) {
    ground();
    SceneObject& body = engine.createObject("body");
    body.node().setPosition({0, 3, 0});
    // Standing on a single sphere, the body would tip over if it could rotate, and the heights
    // below would not hold.
    body.addComponent<Rigidbody>().setConstraints(FreezeRotation);
    SceneObject& foot = engine.createObject("foot", &body.node());
    foot.node().setLocalPosition({0, -1, 0});
    SphereCollider& sphere = foot.addComponent<SphereCollider>();
    // The collider finds its body as soon as it is added, before any step has run.
    EXPECT_EQ(sphere.attachedRigidbody(), body.getComponent<Rigidbody>());
    engine.runFor(2.0f);
    // The body stands on its child's sphere: the sphere rests on the ground, the body above it.
    EXPECT_NEAR(foot.node().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body.node().position().y, 1.5f, 0.02f);
}

TEST_F(Components, CollidersJoinAndLeaveBodiesAsRigidbodiesComeAndGo) {
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent.node());
    SphereCollider& sphere = child.addComponent<SphereCollider>();
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
    Rigidbody& top = parent.addComponent<Rigidbody>();
    EXPECT_EQ(sphere.attachedRigidbody(), &top);
    Rigidbody& own = child.addComponent<Rigidbody>();
    // The nearest body upwards wins, the object's own included, so the sphere moves over from the
    // parent's.
    EXPECT_EQ(sphere.attachedRigidbody(), &own);
    own.setEnabled(false);
    // A disabled Rigidbody is passed over as if it were not there, and the search goes on to the
    // parent.
    EXPECT_EQ(sphere.attachedRigidbody(), &top);
    // The immediate form is needed: the next line expects the body gone without a frame in
    // between.
    engine.DestroyImmediate(top);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
}

TEST_F(Components, AStaticColliderFollowsItsMovedObject) {
    SceneObject& floor = ground();
    // The floor is 40 m wide and now spans x 80 to 120, so there is nothing under the ball.
    floor.node().setPosition({100, -0.5f, 0});
    SceneObject& thing = ball("ball", {0, 3, 0});
    engine.runFor(0.2f);
    // After 0.2 s the ball has dropped only about 0.2 m, so the floor is back beneath it in time.
    // Without the move reaching the collider the ball would fall past.
    floor.node().setPosition({0, -0.5f, 0});
    engine.runFor(2.0f);
    EXPECT_NEAR(thing.node().position().y, 0.5f, 0.02f);
}

TEST_F(Components, MovingABodysNodeTeleportsItKeepingItsVelocity) {
    SceneObject& thing = ball("ball", {0, 50, 0});
    Rigidbody& body = *thing.getComponent<Rigidbody>();
    // With gravity off the start velocity is the only motion, so the distances can be read off
    // directly.
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    engine.runFor(1.0f);
    EXPECT_NEAR(thing.node().position().x, 1.0f, 0.05f);
    thing.node().setPosition({10, 50, 0});
    engine.runFor(1.0f);
    // Ten from the jump plus one second at 1 m/s. The jump itself must not be turned into speed.
    EXPECT_NEAR(thing.node().position().x, 11.0f, 0.05f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(Components, NestedBodiesMoveEachByItsOwnPhysics) {
    SceneObject& outer = ball("outer", {0, 50, 0});
    // Its node hangs under the outer one, so a falling parent would carry it along if the physics
    // did not hold its world position.
    SceneObject& inner = ball("inner", {5, 50, 0}, &outer.node());
    inner.getComponent<Rigidbody>()->setUseGravity(false);
    engine.runFor(1.0f);
    // The outer ball falls; the inner one, weightless, stays where it was in the world.
    EXPECT_NEAR(outer.node().position().y, 50.0f - 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(inner.node().position().y, 50.0f, 1e-3f);
    EXPECT_NEAR(inner.node().position().x, 5.0f, 1e-3f);
}

TEST_F(Components, TriggersReportToBothPartiesOnceEach) {
    ContactProbe& zoneProbe = zone({0, 4, 0}, {4, 2, 4}).addComponent<ContactProbe>();
    SceneObject& thing = ball("ball", {0, 8, 0});
    ContactProbe& ballProbe = thing.addComponent<ContactProbe>();
    // The zone spans y 3 to 5. In 1.5 s the ball falls about 11 m from y 8, with no ground below,
    // and so passes right through.
    engine.runFor(1.5f);
    EXPECT_THAT(zoneProbe.take(), ElementsAre("enter ball", "exit ball"));
    EXPECT_THAT(ballProbe.take(), ElementsAre("enter zone", "exit zone"));
}

TEST_F(Components, ACollisionReachesBothPartiesWithTheOtherBodysObject) {
    ContactProbe& floorProbe = ground().addComponent<ContactProbe>();
    // The Rigidbody and the collider sit on different objects here, to show that contacts reach
    // both of them.
    SceneObject& body = engine.createObject("body");
    body.node().setPosition({0, 2, 0});
    body.addComponent<Rigidbody>();
    ContactProbe& bodyProbe = body.addComponent<ContactProbe>();
    SceneObject& part = engine.createObject("part", &body.node());
    part.addComponent<SphereCollider>();
    ContactProbe& partProbe = part.addComponent<ContactProbe>();
    engine.runFor(1.0f);
    // The other party is named by its body's object: "body", not "part".
    EXPECT_THAT(floorProbe.take(), ElementsAre("hit body"));
    EXPECT_THAT(bodyProbe.take(), ElementsAre("hit ground"));
    EXPECT_THAT(partProbe.take(), ElementsAre("hit ground"));
    // The ground has no Rigidbody, so the collision names its object but no body.
    EXPECT_EQ(partProbe.last.rigidbody, nullptr);
    // For the falling side the normal points up, out of the ground it has struck.
    EXPECT_GT(partProbe.last.normal.y, 0.9f);
    // A drop of 1.5 m gives about 5.4 m/s downwards on impact; the bound leaves a wide margin.
    EXPECT_LT(partProbe.last.relativeVelocity.y, -3.0f);
}

// A ball at rest inside a trigger, and the ways its collider can stop taking part there.
struct Leaving {
    const char* name;
    // The number handed over is the index of the Balls layer, as the call in the test shows; only
    // the layer case uses it.
    void (*leave)(Engine& engine, SceneObject& ball, int water);
    void (*back)(SceneObject& ball);  // null when it cannot come back
};

class ComponentPairsWhoseColliderLeaves : public Components,
                                          public ::testing::WithParamInterface<Leaving> {};

// Lets each way of leaving run on the same scene: one enter at first, silence after the ball
// leaves, and a new enter when it comes back.
TEST_P(ComponentPairsWhoseColliderLeaves, AreForgottenAndMeetAfreshOnReturn) {
    ground();
    SceneObject& water = zone({0, 1, 0}, {4, 2, 4});
    water.setLayer(layer("Water"));
    ContactProbe& zoneProbe = water.addComponent<ContactProbe>();
    SceneObject& thing = ball("ball", {0, 0.5f, 0});
    // The zone reaches from y 0 to 2 and the ball's centre is at 0.5, so it starts inside. Frozen,
    // it cannot leave by moving.
    thing.getComponent<Rigidbody>()->setConstraints(FreezeAll);
    engine.runFor(0.1f);
    ASSERT_THAT(zoneProbe.take(), ElementsAre("enter ball"));
    GetParam().leave(engine, thing, layer("Balls"));
    engine.runFor(0.3f);
    EXPECT_THAT(zoneProbe.take(), IsEmpty()) << "no exit for a pair that is forgotten";
    // The destroyed ball cannot return, so that case ends with the silence.
    if (GetParam().back) {
        GetParam().back(thing);
        engine.runFor(0.1f);
        EXPECT_THAT(zoneProbe.take(), ElementsAre("enter ball"));
    }
}

// Each case names itself through the last lambda. The names become part of the test names, so they
// must differ and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Components, ComponentPairsWhoseColliderLeaves,
    ::testing::Values(
        Leaving{"ColliderDisabled",
                [](Engine&, SceneObject& b, int) {
                    b.getComponent<SphereCollider>()->setEnabled(false);
                },
                [](SceneObject& b) { b.getComponent<SphereCollider>()->setEnabled(true); }},
        Leaving{"ObjectDeactivated", [](Engine&, SceneObject& b, int) { b.setActive(false); },
                [](SceneObject& b) { b.setActive(true); }},
        Leaving{"LayerThatDoesNotMeetTheZone",
                [](Engine&, SceneObject& b, int balls) { b.setLayer(balls); },
                [](SceneObject& b) { b.setLayer(0); }},
        Leaving{"Destroyed", [](Engine& e, SceneObject& b, int) { e.Destroy(b); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Components, ALayerChangeTakesEffectOnTheNextStep) {
    SceneObject& floor = ground();
    // On the layer Water the ground still holds a ball of the default layer, but not one of the
    // layer Balls.
    floor.setLayer(layer("Water"));
    SceneObject& thing = ball("ball", {0, 0.5f, 0});
    engine.runFor(0.5f);
    EXPECT_NEAR(thing.node().position().y, 0.5f, 0.02f);
    thing.setLayer(layer("Balls"));
    engine.runFor(0.5f);
    // Half a second of free fall from 0.5 ends near -0.73. The ball was at rest, so the old
    // contact must be dropped for it to start falling.
    EXPECT_LT(thing.node().position().y, -0.5f);
}

TEST_F(Components, RaysSeeCollidersThroughTheProjectsLayers) {
    SceneObject& ramp = ground();
    ramp.setLayer(layer("Ramp"));
    // Kinematic, so the ball hangs at y 3 in the path of the ray instead of falling.
    ball("ball", {0, 3, 0}).getComponent<Rigidbody>()->setKinematic(true);
    engine.runFor(0.1f);  // a body made this frame is met once a step has built it
    LayerMask rampOnly = engine.project().layerMask({"Ramp"});
    auto hit = PhysicsSystem::of(engine).raycast({0, 10, 0}, {0, -1, 0}, 20.0f, rampOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &ramp);
    EXPECT_EQ(hit->rigidbody, nullptr);
    // From y 10 to the ground's upper face at 0. The ball is in the way but its layer is not in
    // the mask, so the ray goes on through it.
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    // Without a mask the ray stops at the nearest collider, the ball, whose top is at y 3.5.
    auto any = PhysicsSystem::of(engine).raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->gameObject().name(), "ball");
    EXPECT_NE(any->rigidbody, nullptr);
    // Nothing in this scene is on the layer Water, so a ray that meets both objects must still
    // report no hit.
    EXPECT_FALSE(PhysicsSystem::of(engine).raycast({0, 10, 0}, {0, -1, 0}, 20.0f,
                                                   engine.project().layerMask({"Water"})));
}

TEST_F(Components, ForcesActThroughTheRigidbody) {
    SceneObject& thing = ball("ball", {0, 50, 0});
    Rigidbody& body = *thing.getComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setMass(4.0f);
    // VelocityChange leaves the mass out: 2 gives 2 m/s although the body weighs 4.
    body.addForce({2, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
    body.addForce({0, 0, 4}, ForceMode::Impulse);
    // An impulse is divided by the mass, 4 / 4 = 1 m/s, and can be read at once without a step.
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-5f);
    body.sleep();
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    engine.runFor(0.5f);
    // An exact comparison on purpose: sleep dropped the velocity before any step could use it, so
    // the ball has not moved at all.
    EXPECT_EQ(thing.node().position(), glm::vec3(0, 50, 0));
}

TEST_F(Components, AFrozenKinematicTriggerBallIsCarriedByItsNodeAndPushesNothing) {
    ground();
    SceneObject& thing = ball("ball", {0, 0.5f, 0});
    Rigidbody& body = *thing.getComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setKinematic(true);
    // As a trigger the ball overlaps others without pushing them, which is what the check on the
    // other ball depends on.
    thing.getComponent<SphereCollider>()->setTrigger(true);
    body.setConstraints(FreezeAll);
    SceneObject& other = ball("other", {3, 0.5f, 0});
    // Gives the physics time to build both bodies before the carrying starts.
    engine.runFor(0.2f);
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.1 end at x 3, right on the centre of the other ball. Each is followed
        // by a short run, so the body passes through the places in between.
        thing.node().translate({0.1f, 0, 0});
        engine.runFor(1.0f / 60.0f);
    }
    EXPECT_NEAR(other.node().position().x, 3.0f, 1e-3f);
    // The body has followed its node, although FreezeAll is set: the constraints do not hold back
    // a body moved by its node.
    EXPECT_NEAR(body.position().x, 3.0f, 1e-3f);
}

TEST_F(Components, AHingeJointSwingsItsBodyAndLetsGoOfItsConnectedBody) {
    SceneObject& holder = engine.createObject("holder");
    holder.node().setPosition({0, 5, 0});
    Rigidbody& holderBody = holder.addComponent<Rigidbody>();
    holderBody.setKinematic(true);
    SceneObject& link = ball("link", {1, 5, 0});
    HingeJoint& hinge = link.addComponent<HingeJoint>();
    // In the link's own space, so one metre to the left of x 1 is the holder's position, (0, 5,
    // 0).
    hinge.setAnchor({-1, 0, 0});
    // Turning about z keeps the swing in the x-y plane, where gravity pulls the link down from the
    // horizontal.
    hinge.setAxis({0, 0, 1});
    hinge.setConnectedBody(&holderBody);
    ASSERT_EQ(hinge.connectedBody(), &holderBody);
    engine.runFor(0.6f);
    // Swinging down about the holder: 1 m from it, in the plane of the swing.
    glm::vec3 at = link.node().position();
    EXPECT_NEAR(glm::length(at - glm::vec3(0, 5, 0)), 1.0f, 0.02f);
    // A link 1 m long is 0.5 m lower once it has turned 30 degrees, so this bound and the next
    // describe the same swing.
    EXPECT_LT(at.y, 4.5f);
    EXPECT_GT(std::abs(hinge.angle()), 30.0f);
    // Without a connected body the hinge holds on to a fixed point in the world, the one where the
    // anchor was.
    hinge.setConnectedBody(nullptr);
    holder.node().setPosition({0, 20, 0});
    engine.runFor(1.0f);
    // The holder is now at y 20. A link still tied to it would be far from the old pivot.
    EXPECT_NEAR(glm::length(link.node().position() - glm::vec3(0, 5, 0)), 1.0f, 0.02f);
}

TEST_F(Components, AHingeJointWithoutARigidbodySaysSoOnce) {
    LogCapture capture;
    SceneObject& object = engine.createObject("loose");
    object.addComponent<HingeJoint>();
    // Long enough for several frames, so a message repeated on each of them would be counted more
    // than once.
    engine.runFor(0.2f);
    EXPECT_EQ(capture.countContaining("HingeJoint on 'loose' needs a Rigidbody"), 1u);
}

TEST_F(Components, DesignerFieldsLoadFromSceneFiles) {
    // The floor's upper face is at y 0: its centre is at -0.5 and it is 1 m high. The constraints
    // are written as the plain number 56, which must read back as FreezeRotation. The material
    // leaves out its bounciness.
    assets.write("scenes/drop.json", R"({
        "objects": [
            { "name": "floor", "layer": "Ground", "position": [0, -0.5, 0],
              "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20],
                  "material": { "staticFriction": 0.2, "dynamicFriction": 0.1 } } } ] },
            { "name": "pill", "position": [0, 4, 0],
              "components": [
                { "type": "Rigidbody", "fields": { "mass": 3, "drag": 0.5, "angularDrag": 1,
                    "useGravity": true, "isKinematic": false, "constraints": 56 } },
                { "type": "CapsuleCollider", "fields": { "radius": 0.25, "height": 2,
                    "direction": 1, "center": [0, 1, 0], "isTrigger": false } } ] }
        ]
    })");
    ASSERT_TRUE(engine.loadScene("drop"));
    SceneObject* pill = engine.findObject("pill");
    ASSERT_NE(pill, nullptr);
    Rigidbody& body = *pill->getComponent<Rigidbody>();
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_EQ(body.drag(), 0.5f);
    EXPECT_EQ(body.angularDrag(), 1.0f);
    EXPECT_EQ(body.constraints(), FreezeRotation);
    CapsuleCollider& capsule = *pill->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.radius(), 0.25f);
    EXPECT_EQ(capsule.center(), glm::vec3(0, 1, 0));
    BoxCollider& floor = *engine.findObject("floor")->getComponent<BoxCollider>();
    EXPECT_EQ(floor.material().staticFriction, 0.2f);
    EXPECT_EQ(floor.material().dynamicFriction, 0.1f);
    // Not in the file, so it keeps its default of zero while the two fields next to it are set.
    EXPECT_EQ(floor.material().bounciness, 0.0f);
    engine.runFor(2.0f);
    // Upright (rotation frozen) on its capsule, whose centre sits 1 m above the object.
    EXPECT_NEAR(pill->node().position().y, 0.0f, 0.03f);
}

TEST_F(Components, ABadMaterialIsReportedWhereItIsWritten) {
    assets.write("scenes/bad.json", R"({
        "objects": [ { "name": "floor", "components": [ { "type": "BoxCollider",
            "fields": { "material": { "bounciness": "high" } } } ] } ]
    })");
    // Must be in place before the scene is loaded, since the report is made during the load.
    LogCapture capture;
    engine.loadScene("bad");
    // The path leads through the JSON to the very field, with array places counted from 0, and the
    // fault is told once.
    EXPECT_EQ(capture.countContaining("/objects/0/components/0/fields/material/bounciness"), 1u);
}

TEST_F(Components, AMeshColliderReadsItsMeshFile) {
    // A square of 10 by 10 m at y 0, cut into two triangles. Corners are listed so that both faces
    // look up, towards the ball.
    assets.write("meshes/floor.obj", "v -5 0 -5\nv 5 0 -5\nv 5 0 5\nv -5 0 5\nf 1 3 2\nf 1 4 3\n");
    SceneObject& floor = engine.createObject("floor");
    MeshCollider& mesh = floor.addComponent<MeshCollider>();
    mesh.setMeshPath("meshes/floor.obj");
    // The mesh is there as soon as the path is set, without a step in between.
    ASSERT_NE(mesh.mesh(), nullptr);
    EXPECT_EQ(mesh.mesh()->indices.size(), 6u);
    // Over x 1, z 1 the ball comes down on the diagonal that the two triangles share, so it must
    // not slip through the seam.
    SceneObject& thing = ball("ball", {1, 3, 1});
    engine.runFor(2.0f);
    EXPECT_NEAR(thing.node().position().y, 0.5f, 0.03f);

    LogCapture capture;
    engine.createObject("broken").addComponent<MeshCollider>().setMeshPath("meshes/none.obj");
    EXPECT_EQ(capture.countContaining("assets/meshes/none.obj: no such file"), 1u);
    assets.write("meshes/bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
    engine.createObject("bad").addComponent<MeshCollider>().setMeshPath("meshes/bad.obj");
    EXPECT_EQ(capture.countContaining("MeshCollider on 'bad': assets/meshes/bad.obj:3: face corner "
                                      "3 names no vertex read so far"),
              1u)
        << ::testing::PrintToString(capture.texts());
}

}  // namespace
}  // namespace kiln::test
