// The finish line in a small scene with real gravity: the glass ball drops through its trigger
// volume, empty or carrying coloured balls.
#include "game/level/finish_line.h"

#include "track_fixture.h"

namespace {

// Counts the two finish events apart and keeps each break position, so a test can tell which event
// came, how often, and where the ball was opened.
struct FinishRecorder {
    int reached = 0;
    int empty = 0;
    std::vector<glm::vec3> breaks;
    void OnReached() { ++reached; }
    void OnEmpty() { ++empty; }
    void OnBreak(glm::vec3 at) { breaks.push_back(at); }
};

class FinishLineTest : public orbel_test::TrackFixture {
protected:
    // The handlers go on before the volume exists, and the recorder is a fixture member, so its
    // address stays valid until TearDown takes them off.
    void SetUp() override {
        TrackFixture::SetUp();
        FinishLine::onReachedFinishLine.add(&seen, &FinishRecorder::OnReached);
        FinishLine::onReachedFinishLineEmpty.add(&seen, &FinishRecorder::OnEmpty);
        OrbelController::onBreakBall.add(&seen, &FinishRecorder::OnBreak);
        finish = &addVolume<FinishLine>("Finish Line", {0, -3, 0}, {10, 1, 10});
        ballsOut = &engine->createObject("Balls Out").node();
        ballsOut->setPosition({0, -2, 4});
        finish->trBallTargetInitPos = kiln::Ref<kiln::SceneNode>(ballsOut);
        placeGlassBall({0, 0, 0});
    }
    // The events are static and outlive the fixture. A handler left on would point into a
    // destroyed recorder when the next test raises the event.
    void TearDown() override {
        FinishLine::onReachedFinishLine.remove(&seen, &FinishRecorder::OnReached);
        FinishLine::onReachedFinishLineEmpty.remove(&seen, &FinishRecorder::OnEmpty);
        OrbelController::onBreakBall.remove(&seen, &FinishRecorder::OnBreak);
    }
    // From the start at (0, 0, 0), down through the finish line's volume (or until frozen).
    void dropFromTheStart() {
        // Position and velocity are both reset, so a second drop starts like the first. From rest,
        // 1.5 s of free fall at 9.81 m/s² is about 11 m, far past the volume at y = -3.
        glassBall->node().setPosition({0, 0, 0});
        glassBall->RigidBody().setVelocity(glm::vec3(0.0f));
        glassBall->RigidBody().wakeUp();  // a level start puts the ball to sleep
        engine->runFor(1.5f);
    }

    FinishLine* finish = nullptr;
    kiln::SceneNode* ballsOut = nullptr;
    FinishRecorder seen;
};

TEST_F(FinishLineTest, BeforeTheLevelHasLoadedAnArrivalIsIgnored) {
    fillGlassBall(3);
    dropFromTheStart();
    // Both counters only go up, so a sum of zero means that neither event came.
    EXPECT_EQ(seen.reached + seen.empty, 0);
    EXPECT_FALSE(glassBall->RigidBody().isKinematic());
}

TEST_F(FinishLineTest, AnEmptyBallRaisesOnlyTheEmptyEventAndRollsOnEachTime) {
    startLevel();
    dropFromTheStart();
    EXPECT_EQ(seen.empty, 1);
    EXPECT_EQ(seen.reached, 0);
    EXPECT_TRUE(seen.breaks.empty()) << "not broken";
    EXPECT_FALSE(glassBall->RigidBody().isKinematic()) << "not stopped";
    EXPECT_LT(glassBall->node().position().y, -4.0f) << "it fell on through the line";

    // The level is not started again, so this is a second arrival within the same run.
    dropFromTheStart();
    EXPECT_EQ(seen.empty, 2) << "no record is kept: a second entry loses again";
    EXPECT_EQ(seen.reached, 0);
}

TEST_F(FinishLineTest, ABallWithColouredBallsBreaksOpenAtTheTargetAndStops) {
    for (int count : {1, 5}) {
        SCOPED_TRACE(count);
        // Assigning in place clears the counts without moving the recorder, so the registered
        // handlers stay good. Without it the second pass would see two arrivals and two breaks.
        seen = {};
        startLevel();
        fillGlassBall(count);
        dropFromTheStart();
        EXPECT_EQ(seen.reached, 1);
        EXPECT_EQ(seen.empty, 0);
        ASSERT_EQ(seen.breaks.size(), 1u);
        // The reported position is the target node's, (0, -2, 4), and not the place where the ball
        // met the volume.
        EXPECT_EQ(seen.breaks[0], ballsOut->position()) << "broken open for the balls out there";
        EXPECT_TRUE(glassBall->RigidBody().isKinematic()) << "frozen";
        EXPECT_GT(glassBall->node().position().y, -3.0f) << "stopped at the line";
        // The next pass drops the same ball, which could not fall while still kinematic.
        glassBall->ResumeRigidbody();
    }
}

}  // namespace
