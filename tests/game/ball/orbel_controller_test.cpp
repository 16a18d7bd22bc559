/*
 * Drives the glass ball's controller through level starts, swipes, hits, ramps and water, and
 * compares what it leaves in the body, collider, cameras and PlayerData. Most velocity checks
 * follow one path: a test sets the body's velocity, runs one physics step, the controller rewrites
 * it, and a probe component records the result. The order matters, because the velocity rule needs
 * a started level, a started game and then a swipe. The last group counts event listeners by their
 * effect on hit points and money, since those events and totals are static and outlive a single
 * ball.
 */
#include "game/ball/orbel_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ball/ball_grounder.h"
#include "game/ball/gesture_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/hard_follow.h"
#include "game/core/player_data.h"
#include "game/level/coin.h"
#include "game/level/collectible.h"
#include "game/level/level.h"
#include "game/level/obstacle.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game_fixture.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/sphere_collider.h"
#include "support/temp_dir.h"

namespace {

using kiln::Ref;

// An absolute bound per component, wide enough for the rounding that rotations given in degrees
// leave behind.
constexpr float kTolerance = 1e-4f;

// Uses non-fatal checks, so a failure reports every component that is off, with `what` naming the
// check in tests that make several.
void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Records the ball's velocity in each physics step after the controller has written it, before
// the simulation changes it.
class VelocityProbe : public kiln::Component {
public:
    // Has to be set before the first physics step, because FixedUpdate uses it without a null
    // check.
    kiln::Rigidbody* body = nullptr;
    // Grows by one entry per physics step, so a reader clears it first to know which step an entry
    // belongs to.
    std::vector<glm::vec3> seen;
    void FixedUpdate() override { seen.push_back(body->velocity()); }
};

// The shipped glass ball with the main scene's cameras, high above everything; one physics step
// per frame, so that the velocity rule can be read step by step.
class OrbelControllerTest : public orbel_test::GameFixture {
protected:
    // At 50 frames a second the step counts below are times: step(30) is 0.6 s, and 25 frames are
    // the 0.5 s of a camera blend.
    OrbelControllerTest() { frameSeconds = 0.02f; }
    void SetUp() override {
        GameFixture::SetUp();
        addCameras();
        addGlassBall();
        start->setPosition({3, 40, 5});
        start->setEulerAngles({0, 90, 0});
        // The recording means something only if this FixedUpdate runs after the controller's, so
        // the probe is created after the ball.
        probe = &engine->createObject("Probe").addComponent<VelocityProbe>();
        probe->body = body;
        step();  // every Start
    }

    // A ramp far below the ball's path, as a trigger so that the ball falls through it. The
    // grounder's ray, 0.9 m in the shipped ball, is lengthened to reach it: what is tested here is
    // what the controller makes of a ramp below, not how far the grounder looks.
    kiln::BoxCollider& addRamp() {
        grounder->lengthRaycast = 100.0f;
        kiln::SceneObject& object = engine->createObject("Ramp");
        object.setLayer(engine->project().layerIndex("Ramp"));
        // The box is 1 high, so its top is at y = -29.5. That is 69.5 below the start at y = 40
        // and within the ray of 100. The width of 200 keeps it under a ball that drifts sideways.
        object.node().setPosition({3, -30, 5});
        kiln::BoxCollider& box = object.addComponent<kiln::BoxCollider>();
        box.setSize({200, 1, 200});
        box.setTrigger(true);
        return box;
    }

    // What the controller wrote to the body in the next physics step, from `velocity`.
    glm::vec3 ruleFrom(glm::vec3 velocity) {
        // The result is taken from the probe and not from the body, whose velocity the simulation
        // has already changed once step() returns. For example, {18, -22, 3} comes back as {15,
        // -15, 3} while the ball is rolling. at(0) throws if no physics step ran, so a wrong frame
        // length can't pass unnoticed.
        body->setVelocity(velocity);
        probe->seen.clear();
        step();
        return probe->seen.at(0);
    }

    VelocityProbe* probe = nullptr;
};

TEST_F(OrbelControllerTest, ALevelStartPlacesAndPausesTheBallOnTheMainMenuFraming) {
    // Parent, ball and camera are all moved away from the expected result first, so the checks
    // below can't pass on values that were simply left alone.
    parent->setPosition({50, 0, 0});
    glassBall->node().setLocalPosition({1, 2, 3});
    glassBall->node().setLocalEulerAngles({10, 20, 30});
    manager->TransitionCamera(CameraState::Main, kiln::BlendStyle::Cut, 0.0f);
    kiln::LogCapture capture;

    startLevel();

    expectNear(parent->position(), {3, 40, 5}, "parent node at the starting point");
    expectNear(parent->eulerAngles(), {0, 90, 0}, "and turned as it is");
    expectNear(glassBall->node().localPosition(), {0, 0, 0}, "the ball at its parent's origin");
    expectNear(glassBall->node().localEulerAngles(), {0, 0, 0}, "and not turned");
    // An assertion on the count comes first because the loop below would also pass if no such line
    // had been logged.
    ASSERT_EQ(capture.count("LOADED"), 1u);
    for (const auto& line : capture.lines()) {
        if (line.text == "LOADED") {
            EXPECT_EQ(line.level, kiln::LogLevel::Error);
        }
    }
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(PlayerData::currentHP, PlayerData::MAX_HP);
    EXPECT_EQ(manager->ActiveCam(), &cam(CameraState::MainMenuCam));
    // The level start brings its own blend of 0.5 s, although the transition before it asked for a
    // cut of no length.
    EXPECT_EQ(brain->defaultBlend.style, kiln::BlendStyle::EaseIn);
    EXPECT_EQ(brain->defaultBlend.time, 0.5f);

    // Paused: it stays where it was put, swipes or not, until the game has started.
    swipe(-200.0f, -200.0f);
    // 0.6 s is long enough for gravity to move a ball that was not really paused.
    step(30);
    expectNear(glassBall->node().position(), {3, 40, 5}, "still waiting at the start");
    expectNear(body->velocity(), {0, 0, 0}, "no push while paused");
}

TEST_F(OrbelControllerTest, OnlyAfterTheGameStartedDoesTheFirstSwipeResumeAndPushTheBall) {
    // A ball frozen by the last level keeps its frozen body through the level start.
    rollFromStart();
    // Leaves the body kinematic, the collider a trigger and the constraints at FreezeAll; the
    // three checks after the level start show that it resets none of them.
    glassBall->KillRigidbody();
    startLevel();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(body->constraints(), kiln::FreezeAll);

    // The same swipe is made before and after startGame(), so the start of the game is the only
    // difference between being ignored and resuming the body.
    swipe(0.0f, -50.0f);
    EXPECT_TRUE(body->isKinematic()) << "a swipe before the game started does nothing";

    startGame();
    EXPECT_TRUE(body->isKinematic()) << "starting the game alone does not resume the body";
    swipe(0.0f, -50.0f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->constraints(), kiln::FreezeNone);
    EXPECT_GT(glm::length(body->velocity()), 0.5f) << "the same swipe pushed the ball";
}

TEST_F(OrbelControllerTest, ASwipeStepChangesTheVelocityRelativeToTheActiveCamera) {
    struct Case {
        glm::vec3 cameraEuler;
        float x, y;
        glm::vec3 change;
    };
    // The expected values follow from a local vector (-0.02 * x, -1, -0.02 * y) turned by the
    // camera, with world y then set to -1. In the second row y = -50 gives a local z of 1. Pitched
    // by 30 degrees, that adds cos 30 = 0.866 to world z, and the local -1 adds -0.5, which makes
    // 0.366. In the last row x = 25 and y = -100 give local -0.5 and 2, and thus world z = 0.5 and
    // x = 2.
    const Case cases[] = {
        // Pitched down by 30 degrees, facing +z: the local -1 turns into a pull towards the
        // camera, and the world height is replaced by -1.
        {{30, 0, 0}, -50, 0, {1, -1, -0.5f}},
        {{30, 0, 0}, 0, -50, {0, -1, 0.3660254f}},
        // Facing +x: the camera's right is world -z, its forward world +x.
        {{0, 90, 0}, -50, 0, {0, -1, -1}},
        {{0, 90, 0}, 25, -100, {2, -1, 0.5f}},
    };
    for (const Case& row : cases) {
        cam(CameraState::MainMenuCam).node().setEulerAngles(row.cameraEuler);
        // Turned by 180 degrees, its right and forward point the other way, so a swipe measured
        // against this camera would give a different change.
        cam(CameraState::Main).node().setEulerAngles({0, 180, 0});  // not the active one
        startLevel();
        startGame();
        // Taken after the game has started, so that the difference holds just what the swipe
        // added.
        const glm::vec3 before = body->velocity();
        swipe(row.x, row.y);
        expectNear(body->velocity() - before, row.change,
                   "swipe (" + std::to_string(row.x) + ", " + std::to_string(row.y) + ")");
    }
}

// The shipped ball's bound is 15 m/s.
TEST_F(OrbelControllerTest, EachPhysicsStepBoundsEveryVelocityComponent) {
    rollFromStart();
    expectNear(ruleFrom({18, -22, 3}), {15, -15, 3}, "clamped per component");
    expectNear(ruleFrom({-30, 4, -16}), {-15, 4, -15}, "on both sides");
    // All three components at the bound give a speed of 15 * 1.732, about 26 m/s, which the rule
    // lets through.
    expectNear(ruleFrom({15, 15, 15}), {15, 15, 15}, "so the speed may reach the root of 3 times");
}

TEST_F(OrbelControllerTest, NoVelocityRuleBeforeTheFirstSwipeOrWhilePausedOrDead) {
    startLevel();
    startGame();
    // Made dynamic by hand, so that the untouched 30 shows the rule waiting for a swipe and not
    // just a kinematic body.
    body->setKinematic(false);
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 30.0f) << "no swipe yet";
    // The smallest push will do: what counts is that a swipe happened, and ruleFrom() overwrites
    // the velocity anyway.
    swipe(0, -1);
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 15.0f);
    glassBall->StopRigidbody();
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 30.0f) << "stopped";
    glassBall->ResumeRigidbody();
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 15.0f) << "resumed";
    glassBall->KillRigidbody();
    glassBall->ResumeRigidbody();  // a resume that reaches a frozen ball leaves it dead
    // The body moves again but the rule stays off, so being dead is a state of its own that can't
    // be read from isKinematic().
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 30.0f) << "dead";
}

TEST_F(OrbelControllerTest, OverARampTheVerticalVelocityIsTheControllersOwn) {
    kiln::BoxCollider& ramp = addRamp();
    ramp.setEnabled(false);
    rollFromStart();
    EXPECT_FLOAT_EQ(ruleFrom({0, -2, 0}).y, -2.0f) << "no ramp yet: the body's own";
    ramp.setEnabled(true);
    EXPECT_FLOAT_EQ(ruleFrom({0, -2, 0}).y, -2.0f) << "the flag is the last frame's";
    // From here the vertical velocity goes down by 0.6 per physics step, from -2.0 to -2.6, -3.2
    // and -3.8, while the body is given 7, -40 and 3. The physics step works with the ramp flag of
    // the frame before, so switching the ramp on or off shows one step late.
    EXPECT_FLOAT_EQ(ruleFrom({0, 7, 0}).y, -2.6f) << "whatever the body's vertical velocity";
    EXPECT_FLOAT_EQ(ruleFrom({0, -40, 0}).y, -3.2f) << "and without bound";
    ramp.setEnabled(false);
    EXPECT_FLOAT_EQ(ruleFrom({0, 3, 0}).y, -3.8f) << "the flag is still the last frame's";
    EXPECT_FLOAT_EQ(ruleFrom({0, -40, 0}).y, -15.0f) << "off the ramp: the body's own, bounded";
    const glm::vec3 sideways = ruleFrom({18, 0, -18});
    EXPECT_EQ(sideways.x, 15.0f);
    EXPECT_EQ(sideways.z, -15.0f);
}

TEST_F(OrbelControllerTest, TheRampPicksTheRampFramingAndLeavingItTheMainFraming) {
    kiln::BoxCollider& ramp = addRamp();
    ramp.setEnabled(false);
    rollFromStart();
    // 0.6 s outlasts the 0.5 s blend to the main framing, so currentCamState() has caught up
    // before the ramp appears.
    step(30);
    EXPECT_EQ(manager->currentCamState(), CameraState::Main) << "rolling, no ramp";
    EXPECT_EQ(manager->ActiveCam(), &cam(CameraState::Main));

    ramp.setEnabled(true);
    // Two frames, because the ramp flag reaches the controller a frame late.
    step(2);
    EXPECT_EQ(manager->ActiveCam(), &cam(CameraState::RampCam)) << "the blend starts at once";
    EXPECT_EQ(brain->defaultBlend.style, kiln::BlendStyle::EaseIn);
    EXPECT_EQ(brain->defaultBlend.time, 0.5f);
    EXPECT_EQ(manager->currentCamState(), CameraState::Main) << "recorded when the blend is over";
    // With the two frames before, this makes 28 frames or 0.56 s, just past the blend of 0.5 s.
    // ActiveCam() changes when a blend starts and currentCamState() when it ends, so code that
    // needs the camera in use must not read the latter.
    step(26);
    EXPECT_EQ(manager->currentCamState(), CameraState::RampCam);

    ramp.setEnabled(false);
    step(2);
    EXPECT_EQ(manager->ActiveCam(), &cam(CameraState::Main));
    step(26);
    EXPECT_EQ(manager->currentCamState(), CameraState::Main);
}

// The shipped ball's table: 1 point from a mean of 3.5 m/s, 2 above 4.5, 3 above 5.5, none above
// 6.5 again.
TEST_F(OrbelControllerTest, SpeedDamageFollowsTheMeanOfTheVelocityComponents) {
    // Raised so that the per-component bound doesn't cut the rows below. With the shipped 15, {0,
    // 93, 0} would become a mean of 5 and cost 2 points instead of none.
    glassBall->velocityLimit = 100.0f;
    rollFromStart();
    struct Case {
        glm::vec3 velocity;
        float damage;
    };
    // The mean keeps its signs: {0, -3, 9} averages 2 and costs nothing, though the sizes alone
    // would average 4. A band includes its upper end, so 4.5 still costs 1 and 5.5 still costs 2,
    // while {5.6, 5.5, 5.5} averages 5.53 and costs 3. The lowest band also includes its lower
    // end, 3.5.
    const Case cases[] = {
        {{0, -3, 9}, 0},         {{3.4f, 3.5f, 3.5f}, 0}, {{3.5f, 3.5f, 3.5f}, 1},
        {{2, 0, 10.5f}, 1},      {{4.5f, 4.5f, 4.5f}, 1}, {{5, 5, 5}, 2},
        {{5.5f, 5.5f, 5.5f}, 2}, {{5.6f, 5.5f, 5.5f}, 3}, {{6.5f, 6.5f, 6.5f}, 3},
        {{6.6f, 6.6f, 6.6f}, 0}, {{-60, 0, 0}, 0},        {{0, 93, 0}, 0},
    };
    for (const Case& row : cases) {
        ruleFrom(row.velocity);
        EXPECT_EQ(glassBall->GetVelocityDamage(), row.damage)
            << row.velocity.x << ", " << row.velocity.y << ", " << row.velocity.z;
    }
}

// The shipped ball counts a touch as slow up to a mean of 2.5 m/s.
TEST_F(OrbelControllerTest, TheWallTestLogsTheMeanVelocityAndPassesUpToItsSlowMean) {
    rollFromStart();
    kiln::LogCapture capture;
    ruleFrom({2.5f, 2.5f, 2.5f});
    EXPECT_TRUE(glassBall->GetWallVelocityThreshold());
    EXPECT_TRUE(capture.contains("Ave velocity: 2.5"));
    ruleFrom({2.51f, 2.51f, 2.51f});
    EXPECT_FALSE(glassBall->GetWallVelocityThreshold());
    EXPECT_TRUE(capture.contains("Ave velocity: 2.51"));
    // (-9 + 0 + 1.5) / 3 is -2.5. The sign is kept in the log and in the comparison, so this
    // counts as up to 2.5.
    ruleFrom({-9, 0, 1.5f});
    EXPECT_TRUE(glassBall->GetWallVelocityThreshold());
    EXPECT_TRUE(capture.contains("Ave velocity: -2.5"));
    // One error line per call, whether the test passes or not.
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 3u);
}

TEST_F(OrbelControllerTest, TheLastHitPointFreezesTheBallBeforeTheThrowBack) {
    rollFromStart();
    // Gives the ball a velocity first, so that the zero after the fatal hit is the work of the
    // freeze.
    ruleFrom({3, -2, 6});
    kiln::LogCapture capture;
    // What an obstacle does on a hit: report the damage, stop the ball, throw it back.
    Obstacle::onHitPlayer.raise(100.0f);
    glassBall->StopRigidbody();
    glassBall->MoveBack({0, 0, -1});

    // The damage of 100 is more than the ball has, and the hit points stop at 0 instead of going
    // negative.
    EXPECT_EQ(PlayerData::currentHP, 0);
    EXPECT_TRUE(capture.contains("GAME OVER HP: 0"));
    EXPECT_FALSE(glassBall->isInvoking("ResumeRigidbody")) << "a dead ball is not thrown back";
    expectNear(body->velocity(), {0, 0, 0}, "no impulse");
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->constraints(), kiln::FreezeAll);
    EXPECT_EQ(glassBall->GetVelocityDamage(), 0.0f);

    // Drops the lines of the fatal hit, so that the count below covers the second hit alone.
    capture.clear();
    Obstacle::onHitPlayer.raise(1.0f);
    EXPECT_EQ(capture.countContaining("HP Before"), 0u) << "hits no longer reach PlayerData";
    const glm::vec3 at = glassBall->node().position();
    swipe(-100, -100);
    step(10);
    expectNear(glassBall->node().position(), at, "frozen in place");
}

TEST_F(OrbelControllerTest, HitPointsAboveZeroLeaveTheBallRolling) {
    rollFromStart();
    kiln::LogCapture capture;
    Obstacle::onHitPlayer.raise(3.0f);
    // A full ball has 4 hit points, so a hit of 3 leaves the last one and none of the freezing
    // happens.
    EXPECT_EQ(PlayerData::currentHP, 1);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(capture.countContaining("GAME OVER"), 0u);
    EXPECT_EQ(ruleFrom({20, 0, 0}).x, 15.0f) << "the velocity rule still runs";
}

TEST_F(OrbelControllerTest, AThrowBackPushesAlongTheBallsForwardAndResumesASecondLater) {
    rollFromStart();
    // Turned so that the ball's forward and the argument of MoveBack() lie on different axes;
    // otherwise the check couldn't tell which of them sets the direction.
    glassBall->node().setEulerAngles({0, 90, 0});  // forward is world +x
    step();
    glassBall->StopRigidbody();
    glassBall->MoveBack({0, 0, 1});
    expectNear(body->velocity(), {10, 0, 0}, "an impulse of 10 on 1 kg, not along the argument");
    // Together with the step inside ruleFrom() this is 41 frames or 0.82 s, still inside the
    // pause. The next ten make 51 frames or 1.02 s, just after the resume.
    step(40);
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 30.0f) << "paused until the resume";
    step(10);
    EXPECT_EQ(ruleFrom({30, 0, 0}).x, 15.0f) << "resumed a second after the throw-back";
}

TEST_F(OrbelControllerTest, TheHitEffectHidesOneSecondAfterTheFirstOfTwoHits) {
    rollFromStart();
    glassBall->ShowHitFX({1, 2, 3});
    EXPECT_TRUE(effect->activeSelf());
    expectNear(effect->node().position(), {1, 2, 3}, "at the hit");
    step(25);
    glassBall->ShowHitFX({4, 5, 6});
    expectNear(effect->node().position(), {4, 5, 6}, "moved by the second hit");
    // 25 + 24 frames are 0.98 s after the first hit, and two more make 1.02 s. A second hit that
    // restarted the timer would keep the effect visible until 1.5 s.
    step(24);
    EXPECT_TRUE(effect->activeSelf());
    step(2);
    EXPECT_FALSE(effect->activeSelf()) << "hidden 1 s after the first hit";
}

TEST_F(OrbelControllerTest, BreakingOpenForTheWinFreezesTheBallAndAnnouncesThePoint) {
    std::vector<glm::vec3> announced;
    struct Listener {
        std::vector<glm::vec3>* into;
        void OnBreakBall(glm::vec3 at) { into->push_back(at); }
    } listener{&announced};
    OrbelController::onBreakBall.add(&listener, &Listener::OnBreakBall);
    rollFromStart();
    glassBall->BreakOuterBallForWin({7, -3, 90});
    // Removed before the first assertion, because a failing ASSERT leaves the test at once and the
    // static event would keep a pointer to a listener that is gone.
    OrbelController::onBreakBall.remove(&listener, &Listener::OnBreakBall);
    ASSERT_EQ(announced.size(), 1u);
    expectNear(announced[0], {7, -3, 90}, "the release point");
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(collider->isTrigger());
    // After the win the ball behaves like a dead one here: the throw-back schedules no resume.
    glassBall->MoveBack({0, 0, 1});
    EXPECT_FALSE(glassBall->isInvoking("ResumeRigidbody"));
}

TEST_F(OrbelControllerTest, WaterChangesTheSurfaceAndTheRigsRotationFollowing) {
    rollFromStart();
    // Differs from the expected 1.0, so the last check shows that the way through the water sets
    // the mass and doesn't merely leave it.
    body->setMass(5.0f);
    ruleFrom({4, 0, 4});
    glassBall->EnterWater();
    expectNear(body->velocity(), {0, 0, 0}, "stopped in the water");
    EXPECT_EQ(collider->material(), glassBall->waterPhyMat);
    // A static flag shared by every HardFollow, so leaving the water has to clear it again or the
    // rotation would stay unfollowed.
    EXPECT_TRUE(HardFollow::DontFollowRot);
    glassBall->ExitWater();
    EXPECT_EQ(collider->material(), glassBall->normalPhyMat);
    EXPECT_FALSE(HardFollow::DontFollowRot);
    EXPECT_EQ(body->mass(), 1.0f);
}

TEST_F(OrbelControllerTest, ReturnToParentPutsTheParentNodeBackUnderTheHomeNode) {
    kiln::SceneNode& raft = engine->createObject("Raft").node();
    raft.setPosition({0, 5, 0});
    parent->setParent(&raft, true);
    // Under the raft this world position is local {2, 1, 8}. The two differ, so the test can tell
    // a move that keeps the world pose from one that keeps the local values.
    parent->setPosition({2, 6, 8});
    glassBall->ReturnToParent();
    EXPECT_EQ(parent->parent(), level);
    expectNear(parent->position(), {2, 6, 8}, "keeping its world pose");
}

// PlayerData's coin and obstacle listeners stay registered once, whatever the order of level
// starts, deaths and destructions: one coin counts once, one hit costs once.
// The ball on the ground of a short slope, with the game's own layers and gravity.
class BallOnTrackTest : public orbel_test::GameFixture {
protected:
    BallOnTrackTest() { frameSeconds = 0.02f; }
    // There is no probe and no first step here: the test looks at where the ball goes, and it adds
    // the track before anything moves.
    void SetUp() override {
        GameFixture::SetUp();
        addCameras();
        addGlassBall();
    }
};

TEST_F(BallOnTrackTest, TheStartedBallRollsDownTheSlopeWithoutSinkingIntoIt) {
    addTrack();
    rollFromStart();
    step(60);
    const glm::vec3 at = glassBall->node().position();
    EXPECT_GT(at.z, 0.5f) << "downhill along +z";
    EXPECT_LT(at.y, 0.0f) << "lower than the start";
    // Follows the 10 degree slope with 0.2 to spare: at z = 1 the ball has to be above -0.2 -
    // 0.176 = -0.376.
    EXPECT_GT(at.y, -0.2f - at.z * std::tan(glm::radians(10.0f))) << "on the slope, not in it";
    EXPECT_FALSE(grounder->IsRampBelow()) << "ground is not a ramp";
    EXPECT_EQ(manager->ActiveCam(), &cam(CameraState::Main)) << "the framing of the ball at play";
}

class PlayerListenersTest : public OrbelControllerTest {
protected:
    void SetUp() override {
        OrbelControllerTest::SetUp();
        coin = &engine->createObject("Coin").addComponent<Coin>();
    }
    // The hit points one hit of 1 costs, and the money one coin of 5 brings.
    std::pair<int, int> oneHitAndOneCoin() {
        // The differences count registrations: {1, 5} means one listener for each event, {2, 10}
        // would mean two, and {0, 0} none. Hit points stop at 0, so on a dead ball the first
        // number is 0 either way and the money is what proves that the listeners are gone.
        const int hp = PlayerData::currentHP;
        const int money = PlayerData::currentMoney;
        Obstacle::onHitPlayer.raise(1.0f);
        // Raised directly with the coin and its value, so no collision has to be staged.
        Collectible::onCollideWithPlayer.raise(coin, 5);
        return {hp - PlayerData::currentHP, PlayerData::currentMoney - money};
    }
    // Leaves `glassBall` pointing to the first ball, which lets a test destroy the two in a chosen
    // order.
    OrbelController& secondBall() { return makeGlassBall(); }
    Coin* coin = nullptr;
};

TEST_F(PlayerListenersTest, EveryLevelStartOfOneBallRegistersOnce) {
    startLevel();
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(1, 5));
    startLevel();
    startLevel();
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(1, 5));
}

TEST_F(PlayerListenersTest, ANewBallTakesOverBeforeTheOldOneIsDestroyed) {
    startLevel();
    OrbelController& next = secondBall();
    startLevel();  // both balls hear this level start
    // By now the listeners belong to the newer ball. If the old one removed them on its way out,
    // the next check would give {0, 0}; if both had registered, it would give {2, 10}.
    engine->DestroyImmediate(glassBall->gameObject());
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(1, 5)) << "the old ball took nothing away";
    engine->DestroyImmediate(next.gameObject());
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(0, 0)) << "the last ball took them with it";
}

TEST_F(PlayerListenersTest, ADeadBallRegistersAgainAtTheNextLevelStart) {
    startLevel();
    Obstacle::onHitPlayer.raise(100.0f);
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(0, 0)) << "dead: nothing counts";
    // The same ball comes back with full hit points and registers again, so death has to leave it
    // listening for level starts.
    startLevel();
    EXPECT_EQ(PlayerData::currentHP, PlayerData::MAX_HP);
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(1, 5));
    engine->DestroyImmediate(glassBall->gameObject());
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(0, 0));
}

TEST_F(PlayerListenersTest, OneRegistrationPerLevelAcrossLevelsWithAFreshBallEach) {
    for (int round = 0; round < 3; ++round) {
        // The fixture's ball is destroyed at the end of the first round, so later rounds must go
        // through `current` and not through `glassBall`.
        OrbelController& current = round == 0 ? *glassBall : secondBall();
        startLevel();
        EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(1, 5)) << "level " << round;
        engine->DestroyImmediate(current.gameObject());
    }
    // After three rounds a single listener left behind by any of the destroyed balls would show up
    // here.
    EXPECT_EQ(oneHitAndOneCoin(), std::make_pair(0, 0));
}

}  // namespace
