/*
 * Rolls the glass ball at gates and checks what they announce, which of them retire, and when.
 * Gates report through the static onEnterGates event, which the fixtures record, and a checker
 * behind a row ties its gates into one group. Most tests build bare gates from trigger volumes and
 * steer by speed and time, so the distances in them depend on one another. The last fixture loads
 * the game's own gate group template instead and only counts announcements, to show that no line
 * tried through it gives more than one.
 */
#include "game/level/gate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/level/gate_ignore_checker.h"
#include "game_fixture.h"
#include "kiln/core/object_template.h"
#include "kiln/core/scene_node.h"
#include "kiln/ui/text.h"
#include "track_fixture.h"

namespace {

using kiln::Ref;
using Op = Gate::GATE_OPERATION;

// Supplies a road with the ball on it and a record of each announcement, in the order they arrive.
class GateTest : public orbel_test::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        addRoadWithBall();
        Gate::onEnterGates.add(this, &GateTest::OnEnterGates);
    }
    // The event is static, so a handler left on would call into a fixture that no longer exists.
    void TearDown() override { Gate::onEnterGates.remove(this, &GateTest::OnEnterGates); }

    // A gate 2.4 m wide across the road at `position`, with its label and both planes.
    Gate& addGate(glm::vec3 position, Op operation, float factor) {
        // Set before the first frame, in which the gate sets itself up.
        Gate& gate = addVolume<Gate>("Gate", position, {2.4f, 2, 0.4f});
        kiln::SceneObject& object = gate.gameObject();
        gate.gateOperation = operation;
        gate.operationFactor = factor;
        kiln::SceneObject& label = engine->createObject("Label", &object.node());
        gate.txtGate = Ref<kiln::ui::Text>(&label.addComponent<kiln::ui::Text>());
        // A marker text. Gates without a usable operation are expected to leave it standing, which
        // shows that the label was not touched.
        gate.txtGate->setText("designer");
        gate.goPlaneGreen = Ref<kiln::SceneObject>(&engine->createObject("Green", &object.node()));
        gate.goPlaneRed = Ref<kiln::SceneObject>(&engine->createObject("Red", &object.node()));
        return gate;
    }
    // The checker is 8 m wide, so it also catches a ball that went between or beside the gates.
    // The gates in its list form the group that retires together.
    GateIgnoreChecker& addChecker(float z, std::vector<Gate*> group) {
        auto& checker = addVolume<GateIgnoreChecker>("Checker", {0, 1, z}, {8, 2, 0.4f});
        for (Gate* gate : group) checker.gates.emplace_back(gate);
        return checker;
    }

    // Runs inside the gate's own announcement, so it sees the gate's state at that moment and not
    // after the roll.
    void OnEnterGates(Op p_operation, float p_factor) {
        entered.emplace_back(p_operation, p_factor);
        // The gate announces itself while it is still ready.
        for (Gate* gate : watched) EXPECT_FALSE(gate->IsTouched());
    }

    std::vector<std::pair<Op, float>> entered;
    // Gates that must still be untouched when an announcement arrives. Empty unless a test fills
    // it, and then the check is skipped.
    std::vector<Gate*> watched;
};

// The name becomes part of the test's name. The label and the two flags are what the gate should
// show after its first frame.
struct LabelCase {
    const char* name;
    Op operation;
    float factor;
    std::string label;
    bool green;
    bool red;
};

class GateLabelTest : public GateTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GateLabelTest, ShowsItsOperationOnTheLabelAndPlane) {
    const LabelCase& c = GetParam();
    Gate& gate = addGate({0, 1, 10}, c.operation, c.factor);
    // The gate sets itself up in this frame; before it the label still reads "designer".
    engine->frame();
    EXPECT_EQ(gate.txtGate->text(), c.label);
    EXPECT_EQ(gate.goPlaneGreen->activeSelf(), c.green);
    EXPECT_EQ(gate.goPlaneRed->activeSelf(), c.red);
}

// Whole factors show no decimals, so 3 gives "+3", while 1.5 keeps its fraction as "x1.5".
// Dividing by 2 reads "1/2". Gains show the green plane and losses the red. NONE and the value 9,
// which is cast in to stand outside the handled operations, keep the old text and show neither
// plane.
INSTANTIATE_TEST_SUITE_P(
    Operations, GateLabelTest,
    ::testing::Values(LabelCase{"Add", Op::ADD, 3.0f, "+3", true, false},
                      LabelCase{"Subtract", Op::SUB, 5.0f, "-5", false, true},
                      LabelCase{"Multiply", Op::MULTIPLY, 2.0f, "x2", true, false},
                      LabelCase{"MultiplyByAFraction", Op::MULTIPLY, 1.5f, "x1.5", true, false},
                      LabelCase{"Divide", Op::DIVIDE, 2.0f, "1/2", false, true},
                      LabelCase{"None", Op::NONE, 4.0f, "designer", false, false},
                      LabelCase{"Unknown", static_cast<Op>(9), 4.0f, "designer", false, false}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

class GateUseTest : public GateTest, public ::testing::WithParamInterface<Op> {};

TEST_P(GateUseTest, TheBallUsesAGateOnceAndItShrinksAway) {
    Gate& gate = addGate({0, 1, 10}, GetParam(), 3.0f);
    watched = {&gate};
    // 8 m/s for 2 s is about 16 m, through the gate at z = 10 with more than half a second left
    // for its shrink.
    roll({0, 0, 8}, 2.0f);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], std::make_pair(GetParam(), 3.0f));
    EXPECT_TRUE(gate.IsTouched());
    EXPECT_EQ(gate.node().localScale(), glm::vec3(0.0f)) << "shrunk within 0.35 s";
    // The used gate is only scaled to nothing. Its object stays active, so the way back has to be
    // covered as well.
    EXPECT_TRUE(gate.gameObject().activeSelf());

    // The gate now counts as touched, so the check in the handler would no longer hold. The count
    // of announcements alone judges the way back.
    watched.clear();
    roll({0, 0, -8}, 2.0f);  // back through where it was
    EXPECT_EQ(entered.size(), 1u) << "a used gate gives nothing more";
}

// NONE too: the gate announces it and retires; the receiver changes nothing.
INSTANTIATE_TEST_SUITE_P(Operations, GateUseTest, ::testing::Values(Op::ADD, Op::NONE),
                         [](const ::testing::TestParamInfo<Op>& info) {
                             return std::string(info.param == Op::ADD ? "Add" : "None");
                         });

// The gates are retired by the one that was taken and not by the checker, so the test looks at
// them before the ball has got that far.
TEST_F(GateTest, TheGateTakenRetiresTheRestOfItsGroupAtOnce) {
    Gate& left = addGate({-2.5f, 1, 10}, Op::ADD, 10.0f);
    Gate& middle = addGate({0, 1, 10}, Op::MULTIPLY, 2.0f);
    Gate& right = addGate({2.5f, 1, 10}, Op::SUB, 5.0f);
    addChecker(13.0f, {&left, &middle, &right});
    // About 10.4 m: past the gate's front at z = 9.8 but short of the checker's at 12.8.
    roll({0, 0, 8}, 1.3f);  // through the middle gate, not yet at the checker
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_TRUE(left.IsTouched());
    EXPECT_TRUE(right.IsTouched());
    // Slightly longer than the 0.35 s shrink. The ball rolls on meanwhile to about z = 13.6, into
    // the checker.
    engine->runFor(0.4f);  // their shrink
    EXPECT_EQ(left.node().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(right.node().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(entered.size(), 1u) << "retired gates announce nothing";

    // Moving 3 m sideways for every 8 m back, the ball is near x = -1.4 when it crosses z = 10,
    // within the left gate's span of -3.7 to -1.3.
    roll({-3, 0, -8}, 1.5f);  // back through the checker and the left gate's place
    roll({0, 0, 8}, 1.5f);
    EXPECT_EQ(entered.size(), 1u);
}

// The gates end at x = -1.3 and start again at x = 1.3, so the ball goes down a lane 2.6 m wide
// and touches neither. Here only the checker can retire them.
TEST_F(GateTest, TheCheckerRetiresAGroupTheBallPassedBeside) {
    Gate& left = addGate({-2.5f, 1, 10}, Op::ADD, 10.0f);
    Gate& right = addGate({2.5f, 1, 10}, Op::SUB, 5.0f);
    addChecker(13.0f, {&left, &right});
    roll({0, 0, 8}, 1.3f);  // down the lane between the two gates
    EXPECT_FALSE(left.IsTouched());
    EXPECT_FALSE(right.IsTouched());
    // Another 4.8 m takes the ball from about z = 10.4 to 15.2, beyond the checker's far side at
    // 13.2.
    engine->runFor(0.6f);  // past the checker
    EXPECT_TRUE(left.IsTouched());
    EXPECT_TRUE(right.IsTouched());
    roll({-3, 0, -8}, 1.5f);  // back through the left gate's place
    EXPECT_TRUE(entered.empty());
}

TEST_F(GateTest, ABallAcrossTwoGatesOfAGroupGetsOnlyTheFirst) {
    // Triggers that overlap: whatever the layout, the gate taken retires the rest of its group.
    Gate& left = addGate({-1.2f, 1, 10}, Op::ADD, 2.0f);
    // Centres at -1.2 and 1.2 with a width of 2.4 make the two gates meet at x = 0, the line the
    // ball rolls on.
    Gate& right = addGate({1.2f, 1, 10}, Op::MULTIPLY, 3.0f);
    addChecker(13.0f, {&left, &right});
    roll({0, 0, 8}, 2.0f);  // on the seam between them, touching both in the same step
    // Which gate wins is left open, since both contacts come in the same step. The rule is one
    // announcement and both gates retired.
    EXPECT_EQ(entered.size(), 1u);
    EXPECT_TRUE(left.IsTouched());
    EXPECT_TRUE(right.IsTouched());
}

// The coloured ball runs at the first gate and the crate at the second, so each gate is crossed by
// a body that is not the glass ball.
TEST_F(GateTest, ColouredBallsAndOtherBodiesPassWithoutEffect) {
    Gate& gate = addGate({0, 1, 10}, Op::ADD, 3.0f);
    Gate& other = addGate({2.5f, 1, 10}, Op::SUB, 1.0f);
    addChecker(13.0f, {&gate, &other});
    kiln::SceneObject& coloured = addColouredBall({0, 0.09f, 6}).gameObject();
    coloured.getComponent<kiln::Rigidbody>()->setVelocity({0, 0, 8});
    kiln::SceneObject& crate = engine->createObject("Crate");
    crate.node().setPosition({2.5f, 0.5f, 6});
    crate.addComponent<kiln::Rigidbody>().setVelocity({0, 0, 8});
    crate.addComponent<kiln::BoxCollider>().setMaterial({0, 0, 0});
    engine->runFor(1.5f);
    // These two come first because the checks below would also hold if the bodies had stopped
    // short. 13.5 lies beyond the checker's far side at 13.2.
    ASSERT_GT(coloured.node().position().z, 13.5f) << "it went through gate and checker";
    ASSERT_GT(crate.node().position().z, 13.5f);
    EXPECT_TRUE(entered.empty());
    EXPECT_FALSE(gate.IsTouched());
    EXPECT_FALSE(other.IsTouched());
}

// The shipped group of three gates on a flat road, crossed by the glass ball on one line each.
struct LineCase {
    // One straight line across the row, given by where it crosses and how fast it drifts, with the
    // number of announcements expected.
    const char* name;
    float x;      // across the road where the ball crosses the row of gates
    float drift;  // sideways speed, m/s, beside 8 m/s down the road
    int operations;
};

// Uses the group as the template lays it out, so a change to its gates' widths or spacing shows up
// here.
class ShippedGateGroupTest : public orbel_test::GameFixture,
                             public ::testing::WithParamInterface<LineCase> {
protected:
    static constexpr float kRowAt = 10.0f;  // metres down the road
    static constexpr float kSpeed = 8.0f;

    ShippedGateGroupTest() { frameSeconds = 0.02f; }
    void SetUp() override {
        GameFixture::SetUp();
        addCameras();
        addGlassBall();
        addTrack(40.0f, 0.0f);
        const kiln::ObjectTemplate* group = engine->loadTemplate("templates/level/gate_group.json");
        ASSERT_NE(group, nullptr);
        // The group is placed half a metre below the start and 10 m down the road, without
        // rotation.
        engine->instantiate(group->root(), start->position() + glm::vec3(0, -0.5f, kRowAt),
                            glm::quat(1, 0, 0, 0));
        Gate::onEnterGates.add(this, &ShippedGateGroupTest::OnEnterGates);
    }
    void TearDown() override {
        Gate::onEnterGates.remove(this, &ShippedGateGroupTest::OnEnterGates);
    }
    void OnEnterGates(Gate::GATE_OPERATION, float) { ++operations; }

    int operations = 0;
};

TEST_P(ShippedGateGroupTest, EveryLineThroughTheGroupMeetsOneGateOrNone) {
    const LineCase& c = GetParam();
    step();  // the gates set themselves up
    const float startZ = 4.0f;
    // The time to the row is (10 - 4) / 8 = 0.75 s. The start is moved back by the drift over that
    // time: to cross at 1.3 with a drift of 2 m/s, the ball begins at 1.3 - 1.5 = -0.2.
    const float crossAt = (kRowAt - startZ) / kSpeed;
    glassBall->node().setPosition(start->position() +
                                  glm::vec3(c.x - c.drift * crossAt, 0, startZ));
    body->setVelocity({c.drift, 0, kSpeed});
    // 120 frames of 0.02 s are 2.4 s, or about 19 m at 8 m/s.
    step(120);
    // Without this, a ball that stuck before the row would pass the case that expects no gate.
    ASSERT_GT(glassBall->node().position().z, kRowAt + 3.0f) << "past the row and its checker";
    EXPECT_EQ(operations, c.operations);
}

// The crossing at 1.3 appears twice on purpose: straight down the seam meets no gate, while the
// same crossing with a drift of 2 m/s meets one. A slant may reach into a neighbouring gate but
// must not collect two.
INSTANTIATE_TEST_SUITE_P(Lines, ShippedGateGroupTest,
                         ::testing::Values(LineCase{"ThroughTheMiddleGate", 0.0f, 0.0f, 1},
                                           LineCase{"ThroughTheLeftGate", -2.6f, 0.0f, 1},
                                           LineCase{"AtTheLeftGatesEdge", -1.2f, 0.0f, 1},
                                           LineCase{"DownTheSeam", 1.3f, 0.0f, 0},
                                           LineCase{"AcrossTheSeamToTheRight", 1.3f, 2.0f, 1},
                                           LineCase{"AcrossTheSeamToTheLeft", -1.3f, -2.0f, 1},
                                           LineCase{"OnASlantThroughTheMiddleGate", 0.0f, 4.0f, 1}),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
