// The gumball machine in a small scene with real gravity: coloured balls drop into its trigger
// volume at chosen times and are drawn in and parked.
#include "game/level/gumball_machine.h"

#include <vector>

#include "track_fixture.h"

namespace {

class GumballMachineTest : public orbel_test::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        GumballMachine::onDone.add(this, &GumballMachineTest::OnDone);
        GumballMachine::onBallParked.add(this, &GumballMachineTest::OnBallParked);
        machine = &addVolume<GumballMachine>("Gumball Machine", {0, -3, 0}, {10, 1, 10});
        mouth = &engine->createObject("Mouth").node();
        mouth->setPosition({0, 2, 6});
        inside = &engine->createObject("Inside").node();
        inside->setPosition({0, 5, 10});
        parked = &engine->createObject("Balls").node();
        parked->setPosition({0, 5, 10});
        machine->trEntry = kiln::Ref<kiln::SceneNode>(mouth);
        machine->trInside = kiln::Ref<kiln::SceneNode>(inside);
        machine->ballsParent = kiln::Ref<kiln::SceneNode>(parked);
    }
    void TearDown() override {
        GumballMachine::onDone.remove(this, &GumballMachineTest::OnDone);
        GumballMachine::onBallParked.remove(this, &GumballMachineTest::OnBallParked);
    }
    void OnDone() { doneAt.push_back(engine->time().time); }
    void OnBallParked() { ++parkedAnnounced; }

    // Runs frame by frame for `seconds`, noting the time of each arrival the machine takes in.
    void watch(float seconds) {
        const double until = engine->time().time + seconds;
        while (engine->time().time < until) {
            const std::size_t before = machine->allBallsToSuck.size();
            engine->frame();
            if (machine->allBallsToSuck.size() > before) arrivals.push_back(engine->time().time);
        }
    }
    // A ball released just over the machine's volume, so that it arrives within a few frames.
    ColorfulBall& drop(float x) { return addColouredBall({x, -2.3f, 0}); }

    GumballMachine* machine = nullptr;
    kiln::SceneNode* mouth = nullptr;
    kiln::SceneNode* inside = nullptr;
    kiln::SceneNode* parked = nullptr;
    std::vector<double> arrivals;
    std::vector<double> doneAt;
    int parkedAnnounced = 0;  // for the plop
};

TEST_F(GumballMachineTest, EachBallIsDrawnInOnceAndParkedShrunkAroundTheInside) {
    ColorfulBall& ball = drop(0.0f);
    watch(0.3f);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(parkedAnnounced, 0) << "still on its way in";
    EXPECT_TRUE(ball.gameObject().getComponent<kiln::Rigidbody>()->isSleeping());
    EXPECT_FALSE(ball.gameObject().getComponent<kiln::Collider>()->enabled()) << "passes through";

    watch(1.0f);  // two moves of half a second: to the mouth, then to its place inside
    EXPECT_EQ(ball.node().parent(), parked);
    EXPECT_EQ(parkedAnnounced, 1);
    EXPECT_EQ(ball.node().localScale(), glm::vec3(0.35f));
    const glm::vec3 offset = ball.node().position() - inside->position();
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), 2.0f) << axis;
    EXPECT_TRUE(ball.gameObject().getComponent<kiln::Collider>()->enabled()) << "solid again";
    EXPECT_EQ(ball.gameObject().getComponent<kiln::Rigidbody>()->velocity(), glm::vec3(0.0f));

    // Parked and solid again, it is already listed: moving it back through the volume does
    // nothing.
    ball.node().setParent(nullptr, true);
    ball.node().setPosition({0, -2.3f, 0});
    ball.gameObject().getComponent<kiln::Rigidbody>()->wakeUp();
    watch(0.5f);
    EXPECT_EQ(machine->allBallsToSuck.size(), 1u);
    EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(GumballMachineTest, DoneOneSecondAfterTheLastArrivalAndOnlyOnce) {
    // Balls 0.9 s apart keep the machine taking in: one onDone, a second after the last.
    drop(-2.0f);
    watch(0.9f);
    drop(0.0f);
    watch(0.9f);
    drop(2.0f);
    watch(2.0f);
    ASSERT_EQ(arrivals.size(), 3u);
    ASSERT_EQ(doneAt.size(), 1u);
    EXPECT_GE(doneAt[0] - arrivals.back(), 1.0);
    EXPECT_LE(doneAt[0] - arrivals.back(), 1.0 + 2.0 * frameSeconds);

    // A ball that comes after the machine was done is parked, but the level has its result.
    drop(1.0f);
    watch(2.0f);
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(doneAt.size(), 1u);
    EXPECT_EQ(machine->allBallsToSuck.size(), 4u);
}

TEST_F(GumballMachineTest, WithoutArrivalsOrWithOnlyTheGlassBallItIsNeverDone) {
    startLevel();
    placeGlassBall({0, 0, 0});
    glassBall->RigidBody().wakeUp();
    watch(3.0f);
    EXPECT_TRUE(machine->allBallsToSuck.empty());
    EXPECT_TRUE(doneAt.empty());
}

}  // namespace
