// What a gate taken shows: the count it leaves (the same arithmetic as the glass ball's keeper
// applies), and the pop-up over the rolling ball with the operation and the change, green for a
// gain and red for a loss, gone again a moment later.
#include "game/level/gate_popup.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kiln/ui/text.h"
#include "track_fixture.h"

namespace {

using kiln::Ref;
using Op = Gate::GATE_OPERATION;

// One row of the table: the gate's operation and factor, the count before it, and the count
// expected after it.
struct CountCase {
    Op operation;
    float factor;
    int count;
    int after;
};

TEST(GateCountTest, TheCountAGateLeaves) {
    constexpr int kMost = std::numeric_limits<int>::max();
    for (const CountCase& c : {
             // The rows fix the edges of the arithmetic. Fractions are dropped: 5 + 2.9 gives 7,
             // and 7 / 2 gives 3. A gain does not take balls away, so adding -4 or multiplying by
             // 0.5 leaves the count alone. A loss stops at 0, as 5 - 10 shows, and dividing by
             // zero or by a negative factor also gives 0. A product too large for an int stops at
             // its maximum, and a NaN factor changes nothing.
             CountCase{Op::ADD, 10.0f, 5, 15},
             CountCase{Op::ADD, 2.9f, 5, 7},
             CountCase{Op::ADD, -4.0f, 5, 5},
             CountCase{Op::SUB, 3.0f, 5, 2},
             CountCase{Op::SUB, 10.0f, 5, 0},
             CountCase{Op::MULTIPLY, 3.0f, 12, 36},
             CountCase{Op::MULTIPLY, 0.5f, 12, 12},
             CountCase{Op::MULTIPLY, 1e12f, 12, kMost},
             CountCase{Op::DIVIDE, 2.0f, 7, 3},
             CountCase{Op::DIVIDE, 0.0f, 7, 0},
             CountCase{Op::DIVIDE, -2.0f, 7, 0},
             CountCase{Op::NONE, 4.0f, 7, 7},
             CountCase{Op::ADD, std::numeric_limits<float>::quiet_NaN(), 7, 7},
         }) {
        EXPECT_EQ(Gate::CountAfter(c.operation, c.factor, c.count), c.after)
            << Gate::LabelFor(c.operation, c.factor) << " on " << c.count;
    }
}

class GatePopupTest : public orbel_test::TrackFixture {
protected:
    // The holder stays inactive until its three references are filled in, so the popup does not
    // become active with empty ones. The part that is shown is a child with its own active flag,
    // which lets it be hidden while the component on the holder stays active.
    void SetUp() override {
        TrackFixture::SetUp();
        addRoadWithBall();
        kiln::SceneObject& holder = engine->createObject("Gate Popup");
        holder.setActive(false);
        popup = &holder.addComponent<GatePopup>();
        kiln::SceneObject& shown = engine->createObject("Popup", &holder.node());
        shown.setActive(false);
        popup->goPopup = Ref<kiln::SceneObject>(&shown);
        popup->txtOperation = Ref<kiln::ui::Text>(
            &engine->createObject("Operation", &shown.node()).addComponent<kiln::ui::Text>());
        popup->txtChange = Ref<kiln::ui::Text>(
            &engine->createObject("Change", &shown.node()).addComponent<kiln::ui::Text>());
        holder.setActive(true);
    }

    // The gate is wired up completely before the next frame runs: operation, factor, label and
    // both planes.
    Gate& addGate(float z, Op operation, float factor) {
        Gate& gate = addVolume<Gate>("Gate", {0, 1, z}, {2.4f, 2, 0.4f});
        gate.gateOperation = operation;
        gate.operationFactor = factor;
        kiln::SceneObject& object = gate.gameObject();
        gate.txtGate = Ref<kiln::ui::Text>(
            &engine->createObject("Label", &object.node()).addComponent<kiln::ui::Text>());
        gate.goPlaneGreen = Ref<kiln::SceneObject>(&engine->createObject("Green", &object.node()));
        gate.goPlaneRed = Ref<kiln::SceneObject>(&engine->createObject("Red", &object.node()));
        return gate;
    }
    // Reads the shown object's own flag, which is the one SetUp turns off.
    bool shows() const { return popup->goPopup->activeSelf(); }
    std::string operation() const { return popup->txtOperation->text(); }
    std::string change() const { return popup->txtChange->text(); }

    GatePopup* popup = nullptr;
};

// The count runs 6, then 6 x 2 = 12, then 12 - 10 = 2, so the changes shown are +6 and -10.
TEST_F(GatePopupTest, TheGateTakenPopsUpOverTheBallWithItsChangeThenGoes) {
    fillGlassBall(6);
    addGate(6.0f, Op::MULTIPLY, 2.0f);
    addGate(20.0f, Op::SUB, 10.0f);
    EXPECT_FALSE(shows());

    // 10 m/s for 0.7 s covers about 7 m, past the gate at z = 6 and well short of the one at z =
    // 20.
    roll({0, 0, 10}, 0.7f);  // through the first gate
    ASSERT_TRUE(shows());
    EXPECT_EQ(operation(), "x2");
    EXPECT_EQ(change(), "+6") << "six balls made twelve";
    EXPECT_EQ(popup->txtChange->color(), popup->gainColour);
    const glm::vec3 above = popup->goPopup->node().position() - glassBall->node().position();
    EXPECT_NEAR(above.x, 0.0f, 1e-3f);
    EXPECT_NEAR(above.z, 0.0f, 1e-3f) << "it rides along with the ball";
    EXPECT_GT(above.y, popup->height);

    // The pop-up came up during the roll before, so waiting its full time from here is enough for
    // it to end.
    roll({0, 0, 0}, popup->seconds);  // the ball waits short of the second gate
    EXPECT_FALSE(shows()) << "gone again";

    // Another 14 m or so takes the ball to about z = 21, just beyond the second gate.
    roll({0, 0, 10}, 1.4f);  // through the second
    ASSERT_TRUE(shows());
    EXPECT_EQ(operation(), "-10");
    // The change equals the operation only because 12 balls cover the whole loss. With fewer than
    // ten the count would stop at 0 and the change would be smaller.
    EXPECT_EQ(change(), "-10");
    EXPECT_EQ(popup->txtOperation->color(), popup->lossColour);
}

}  // namespace
