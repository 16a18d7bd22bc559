/*
 * Checks how a scene node's world pose, local pose and place in the tree depend on one another.
 * Each test builds a small tree in a fresh engine through `make`, changes a pose or a parent, and
 * reads the result back through the other accessors. Vector checks go through `expectNear`, while
 * tree checks compare indices, names and node addresses.
 */
#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace kiln::testing {
namespace {

// The tolerance absorbs rounding in the rotation math and in the literals: 0.866 stands for cos 30
// = 0.8660254, which is off by about 0.00003.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class Nodes : public ::testing::Test {
protected:
    Engine engine;
    SceneNode& make(const std::string& name, SceneNode* parent = nullptr) {
        return engine.createObject(name, parent).node();
    }
};

TEST_F(Nodes, ACameraPitchedDownThirtyDegreesFacingForward) {
    SceneNode& camera = make("camera");
    camera.setEulerAngles({30, 0, 0});
    expectNear(camera.right(), {1, 0, 0});
    // A positive pitch tips forward down: forward is (0, -sin 30, cos 30) and up is (0, cos 30,
    // sin 30), while right, the axis of the turn, stays put.
    expectNear(camera.up(), {0, 0.866f, 0.5f});
    expectNear(camera.forward(), {0, -0.5f, 0.866f});
    expectNear(camera.eulerAngles(), {30, 0, 0});
}

TEST_F(Nodes, WorldPoseComposesThroughParents) {
    SceneNode& parent = make("parent");
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    SceneNode& child = make("child", &parent);
    child.setLocalPosition({0, 0, 1});
    expectNear(child.position(), {12, 0, 0});  // yaw 90 turns +z into +x, scaled by 2
    expectNear(child.forward(), {1, 0, 0});
    child.setPosition({10, 4, 0});
    // World to local undoes the parent's steps: (10, 4, 0) less the parent's (10, 0, 0) is (0, 4,
    // 0), the yaw leaves y alone, and dividing by the scale of 2 gives (0, 2, 0).
    expectNear(child.localPosition(), {0, 2, 0});
    expectNear(child.inverseTransformPoint(child.position()), {0, 0, 0});
}

TEST_F(Nodes, ReparentingKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
    SceneNode& a = make("a");
    a.setPosition({5, 0, 0});
    SceneNode& b = make("b");
    b.setPosition({0, 3, 0});
    SceneNode& item = make("item");
    item.setPosition({1, 1, 1});

    // With `true` the world pose is kept and the local one recomputed: x is 1 - 5 = -4.
    item.setParent(&a, true);
    expectNear(item.position(), {1, 1, 1});
    expectNear(item.localPosition(), {-4, 1, 1});
    // With `false` the local pose is kept, so the item jumps in the world: (-4, 1, 1) under (0, 3,
    // 0) lands at (-4, 4, 1).
    item.setParent(&b, false);
    expectNear(item.localPosition(), {-4, 1, 1});
    expectNear(item.position(), {-4, 4, 1});
    item.setParent(nullptr, true);
    expectNear(item.position(), {-4, 4, 1});
    EXPECT_EQ(item.siblingIndex(), 2) << "back among the scene's roots, last";
}

TEST_F(Nodes, ANodeCannotBecomeItsOwnDescendant) {
    SceneNode& top = make("top");
    SceneNode& below = make("below", &top);
    LogCapture capture;
    // The move would close a loop, so it is refused: both parent links stay as they were and one
    // line is logged.
    top.setParent(&below);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(below.parent(), &top);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(Nodes, SiblingOrderCanBeChanged) {
    SceneNode& parent = make("parent");
    SceneNode& first = make("first", &parent);
    SceneNode& second = make("second", &parent);
    SceneNode& third = make("third", &parent);
    first.setAsLastSibling();
    EXPECT_EQ(parent.child(0).object().name(), "second");
    EXPECT_EQ(first.siblingIndex(), 2);
    // The order is second, third, first before this call and third, second, first after it, so
    // `second` ends at index 1 and index 3 is one past the end.
    third.setAsFirstSibling();
    EXPECT_EQ(parent.child(0).object().name(), "third");
    EXPECT_EQ(second.siblingIndex(), 1);
    EXPECT_THROW(parent.child(3), IndexOutOfRange);
    EXPECT_EQ(parent.find("second"), &second);
    EXPECT_EQ(parent.find("nobody"), nullptr);
}

TEST_F(Nodes, MovingUnderAnInactiveParentDeactivatesTheObject) {
    SceneNode& off = make("off");
    off.object().setActive(false);
    SceneNode& item = make("item");
    item.setParent(&off);
    EXPECT_FALSE(item.object().activeInHierarchy());
    // The item was never switched off itself, so leaving the inactive parent is enough to make it
    // active again.
    item.setParent(nullptr);
    EXPECT_TRUE(item.object().activeInHierarchy());
}

}  // namespace
}  // namespace kiln::testing
