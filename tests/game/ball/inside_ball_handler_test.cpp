#include "game/ball/inside_ball_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/ball/colorful_ball.h"
#include "game/ball/hp_visual_handler.h"
#include "game/camera/camera_manager.h"
#include "game/core/player_data.h"
#include "game/level/ball.h"
#include "game/level/coin.h"
#include "game/level/level.h"
#include "game_fixture.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/core/object_template.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/hollow_sphere_collider.h"
#include "kiln/physics/physics_system.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"
#include "kiln/render/render_system.h"
#include "support/temp_assets.h"

namespace {

using kiln::Ref;
using Op = Gate::GATE_OPERATION;

// The glass ball's template: the glass, the shell inside it, and the coloured balls' size.
constexpr float kGlassRadius = 0.5f;
// A ball resting against the shell has its centre at 0.46 - 0.042 = 0.418 from the middle. It can
// be pressed 0.04 further before its edge reaches the glass at 0.5.
constexpr float kShellRadius = 0.46f;
constexpr float kColouredRadius = 0.042f;

// A coloured ball that stays where it is made: no gravity and no collider, so the counts alone
// decide what the tests see.
std::string stillBall(const std::string& name) {
    return R"({"object": {"name": ")" + name + R"(", "layer": "Balls", "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "ColorfulBall"}]}})";
}

class InsideBallHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.assets().write("project.json", "{\"layers\": " + kiln::test::projectLayers() + "}");
        env.assets().write("templates/first.json", stillBall("First"));
        env.assets().write("templates/second.json", stillBall("Second"));
        engine = env.makeEngine();
        ASSERT_TRUE(engine->loadProjectSettings());
        // Their active camera gives the coloured balls their forward axis.
        orbel_test::addMainCameras(*engine);

        glass = &engine->createObject("Glass Ball");
        glass->setActive(false);  // fields first, as a template sets them before the first call
        inside = &engine->createObject("Inside", &glass->node()).node();
        shell = &engine->createObject("Inner Shell", &glass->node())
                     .addComponent<kiln::SphereCollider>();
        handler = &glass->addComponent<InsideBallHandler>();
        handler->ballsToInstantiate = {templateOf("templates/first.json")};
        handler->insideParent = Ref<kiln::SceneNode>(inside);
        handler->innerBallCollider = Ref<kiln::Collider>(shell);
        glass->setActive(true);
        engine->frame();
        PlayerData::onBaallsUpdated.add(this, &InsideBallHandlerTest::OnReport);
    }
    void TearDown() override {
        PlayerData::onBaallsUpdated.remove(this, &InsideBallHandlerTest::OnReport);
    }
    void OnReport(int p_count) { reports.push_back(p_count); }

    kiln::TemplateRef<ColorfulBall> templateOf(const std::string& path) {
        const kiln::ObjectTemplate* stored = engine->loadTemplate(path);
        EXPECT_NE(stored, nullptr) << path;
        return kiln::TemplateRef<ColorfulBall>(*stored->root().getComponent<ColorfulBall>());
    }
    // `count` balls through the add task, then a clean slate for the reports.
    void fill(int count) {
        // One ball is added per frame, so count frames plus two to spare let the task finish and
        // send its closing report. Clearing reports afterwards leaves a test with just what its
        // own events caused.
        handler->startTask(handler->AddBallInside(count));
        engine->runFrames(count + 2);
        ASSERT_EQ(handler->BallCount(), count);
        reports.clear();
    }
    std::vector<ColorfulBall*> balls() const {
        std::vector<ColorfulBall*> listed;
        for (const Ref<ColorfulBall>& ball : handler->instantiatedBalls()) {
            listed.push_back(ball.get());
        }
        return listed;
    }

    orbel_test::GameTestEnv env;
    // Declared after env, so it is destroyed first, while the environment that made it still
    // exists. The pointers below refer to objects inside this engine.
    std::unique_ptr<kiln::Engine> engine;
    kiln::SceneObject* glass = nullptr;
    kiln::SceneNode* inside = nullptr;
    kiln::SphereCollider* shell = nullptr;
    InsideBallHandler* handler = nullptr;
    std::vector<int> reports;
};

TEST_F(InsideBallHandlerTest, AMultiplyGateFillsTheBallOneBallPerFrameAndReportsOnceAtTheEnd) {
    // Five balls times 3 makes 15, so the gate owes 10. The first appears inside raise itself,
    // which is why framesThatAdded starts at 1; nine frames bring the rest, and the remaining 11
    // show that nothing follows.
    fill(5);
    Gate::onEnterGates.raise(Op::MULTIPLY, 3.0f);
    EXPECT_EQ(handler->BallCount(), 6) << "the first new ball comes with the gate";
    int previous = handler->BallCount();
    int framesThatAdded = 1;
    for (int frame = 0; frame < 20; ++frame) {
        engine->frame();
        const int now = handler->BallCount();
        EXPECT_LE(now - previous, 1) << "at most one new ball per frame";
        if (now > previous) ++framesThatAdded;
        previous = now;
        if (now < 15) {
            EXPECT_TRUE(reports.empty()) << "no report while the ball fills";
        }
    }
    EXPECT_EQ(handler->BallCount(), 15);
    EXPECT_EQ(framesThatAdded, 10);
    EXPECT_EQ(reports, std::vector<int>{15});
    EXPECT_EQ(PlayerData::currentBalls, 15);
    for (ColorfulBall* ball : balls()) {
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->node().parent(), inside);
        EXPECT_EQ(ball->node().localPosition(), glm::vec3(0.0f)) << "every ball starts there";
    }
}

TEST_F(InsideBallHandlerTest, ADivideGateTakesTheOldestBallsAtOnceReportingEachStep) {
    fill(5);
    const std::vector<ColorfulBall*> before = balls();
    // 5 / 2 is cut down to 2, so three balls go: the count passes through 4, 3 and 2, and a
    // closing report repeats the 2. It all happens inside raise, with no frame in between.
    Gate::onEnterGates.raise(Op::DIVIDE, 2.0f);
    EXPECT_EQ(reports, (std::vector<int>{4, 3, 2, 2}));
    EXPECT_EQ(balls(), (std::vector<ColorfulBall*>{before[3], before[4]})) << "the newest stay";
    const Ref<ColorfulBall> oldest(before[0]);
    const Ref<ColorfulBall> newest(before[4]);
    engine->frame();
    EXPECT_FALSE(oldest) << "taken balls are destroyed";
    EXPECT_TRUE(newest);
}

struct GateCase {
    // Also the suffix of the test's name, so it must be unique in the table and hold just letters
    // and digits.
    const char* name;
    int start;
    Op operation;
    float factor;
    int count;
    std::vector<int> reports;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in GateCase's namespace.
void PrintTo(const GateCase& c, std::ostream* out) {
    *out << c.name;
}

class GateArithmeticTest : public InsideBallHandlerTest,
                           public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateArithmeticTest, LeavesTheCountAndReportsAsTheGateSays) {
    const GateCase& c = GetParam();
    fill(c.start);
    Gate::onEnterGates.raise(c.operation, c.factor);
    engine->runFrames(c.start * 4 + 10);  // every task has ended by now
    EXPECT_EQ(handler->BallCount(), c.count);
    EXPECT_EQ(reports, c.reports);
}

const float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Factors lose their fraction before the arithmetic: 2 balls times 2.9 ends at 2 * 2 = 4, while
// cutting 5.8 afterwards would give 5. SUB, ADD and MULTIPLY report once even when nothing
// changes; DIVIDE reports after each step and again at the end, so 1 divided by 2 gives 0 twice.
// MULTIPLY by zero leaves the 3 balls alone, and an unknown operation changes and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateArithmeticTest,
    ::testing::Values(GateCase{"OneDividedByTwo", 1, Op::DIVIDE, 2.0f, 0, {0, 0}},
                      GateCase{"DivideByAHalf", 3, Op::DIVIDE, 0.5f, 0, {2, 1, 0, 0}},
                      GateCase{"DivideByMinusTwo", 2, Op::DIVIDE, -2.0f, 0, {1, 0, 0, 0}},
                      GateCase{"DivideByOne", 3, Op::DIVIDE, 1.0f, 3, {3}},
                      GateCase{"SubtractMoreThanThere", 3, Op::SUB, 5.0f, 0, {0}},
                      GateCase{"SubtractFromNone", 0, Op::SUB, 1.0f, 0, {0}},
                      GateCase{"FractionsCountWhole", 4, Op::SUB, 2.9f, 2, {2}},
                      GateCase{"MultiplyByZero", 3, Op::MULTIPLY, 0.0f, 3, {3}},
                      GateCase{"MultiplyByOne", 3, Op::MULTIPLY, 1.0f, 3, {3}},
                      GateCase{"MultiplyByTwoPointNine", 2, Op::MULTIPLY, 2.9f, 4, {4}},
                      GateCase{"AddZero", 2, Op::ADD, 0.0f, 2, {2}},
                      GateCase{"AddTwoPointNine", 1, Op::ADD, 2.9f, 3, {3}},
                      GateCase{"NoOperation", 2, Op::NONE, 5.0f, 2, {}},
                      GateCase{"UnknownOperation", 2, static_cast<Op>(9), 5.0f, 2, {}},
                      // Factors no whole number can hold: the nearest end of the range, or nothing.
                      GateCase{"SubtractBeyondTheRange", 3, Op::SUB, 3e9f, 0, {0}},
                      GateCase{"DivideBeyondTheRange", 2, Op::DIVIDE, -3e9f, 0, {1, 0, 0}},
                      GateCase{"AddNotANumber", 2, Op::ADD, kNotANumber, 2, {2}},
                      GateCase{"MultiplyNotANumber", 2, Op::MULTIPLY, kNotANumber, 2, {2}}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// Each gate fixes its own amount on entry: MULTIPLY owes 2 * 3 - 2 = 4 balls. If it filled up to a
// total of 6 instead, the balls from ADD would count towards that and the end would fall short of
// 7. Three gates give three reports, and the last to finish sees the full count.
TEST_F(InsideBallHandlerTest, GatesEnteredTogetherInterleaveAndEachCountsItsOwnBalls) {
    fill(2);
    Gate::onEnterGates.raise(Op::MULTIPLY, 3.0f);  // 4 new balls, whatever else happens
    Gate::onEnterGates.raise(Op::ADD, 2.0f);
    Gate::onEnterGates.raise(Op::SUB, 1.0f);  // at once, while both tasks run
    engine->runFrames(12);
    EXPECT_EQ(handler->BallCount(), 2 + 4 + 2 - 1);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports.back(), 7);
}

// "x100" on a full glass ball once made a body a frame for minutes while the HUD showed the
// count from before the gate.
TEST_F(InsideBallHandlerTest, GatesFillTheBallToItsCapacityAndTheCountShownIsTheBallsInside) {
    handler->capacity = 12;
    fill(5);
    Gate::onEnterGates.raise(Op::MULTIPLY, 100.0f);
    engine->runFrames(12);
    EXPECT_EQ(handler->BallCount(), 12);
    EXPECT_EQ(reports, std::vector<int>{12}) << "reported as soon as the ball is full";
    EXPECT_EQ(PlayerData::currentBalls, handler->BallCount());

    Gate::onEnterGates.raise(Op::ADD, 3.0f);
    Gate::onEnterGates.raise(Op::MULTIPLY, 2.0f);
    engine->runFrames(4);
    EXPECT_EQ(handler->BallCount(), 12) << "a full ball takes no more";
    EXPECT_EQ(reports, (std::vector<int>{12, 12, 12}));
    EXPECT_EQ(PlayerData::currentBalls, 12);
}

TEST_F(InsideBallHandlerTest, BallPickUpsAddTheirAmountAndOtherPickUpsNothing) {
    // The three components share one object, so the handler must judge by the component passed
    // with the event: searching the object for a Ball would wrongly accept the coin and the plain
    // pick-up.
    kiln::SceneObject& pickups = engine->createObject("Pick-ups");
    Ball& ballPickUp = pickups.addComponent<Ball>();
    Coin& coin = pickups.addComponent<Coin>();
    Collectible& plain = pickups.addComponent<Collectible>();

    Collectible::onCollideWithPlayer.raise(&coin, 4);
    Collectible::onCollideWithPlayer.raise(&plain, 4);
    Collectible::onCollideWithPlayer.raise(nullptr, 4);
    engine->runFrames(6);
    EXPECT_EQ(handler->BallCount(), 0);
    EXPECT_TRUE(reports.empty());

    Collectible::onCollideWithPlayer.raise(&ballPickUp, 4);
    engine->runFrames(6);
    EXPECT_EQ(handler->BallCount(), 4);
    EXPECT_EQ(reports, std::vector<int>{4});
}

// With several templates the last in the list is left out of the draw. If both were equally
// likely, twelve copies of the first in a row would come up once in 4096 runs.
TEST_F(InsideBallHandlerTest, NewBallsAreCopiesOfAnyTemplateButTheLast) {
    handler->ballsToInstantiate = {templateOf("templates/first.json"),
                                   templateOf("templates/second.json")};
    fill(12);
    for (ColorfulBall* ball : balls()) EXPECT_EQ(ball->gameObject().name(), "First");

    handler->ballsToInstantiate = {templateOf("templates/second.json")};
    Gate::onEnterGates.raise(Op::ADD, 1.0f);
    EXPECT_EQ(balls().back()->gameObject().name(), "Second") << "a single template is used";
}

TEST_F(InsideBallHandlerTest, TheBreakOpenLetsTheBallsOutOldestFirstOnePerFrame) {
    fill(20);
    const std::vector<ColorfulBall*> listed = balls();
    HPVisualHandler::onDoneBreaking.raise(glm::vec3(3.0f, 4.0f, 5.0f));
    EXPECT_FALSE(shell->enabled()) << "the shell lets go at once";
    // The event itself frees the first ball, so the count starts at 1 and the check comes before
    // the frame that frees the next. Checking all 20 each time also catches a ball that leaves
    // early or out of turn.
    for (int released = 1; released <= 20; ++released) {
        for (int i = 0; i < 20; ++i) {
            const bool out = listed[i]->node().parent() == nullptr;
            ASSERT_EQ(out, i < released) << "ball " << i << " after " << released << " releases";
        }
        engine->frame();
    }
    EXPECT_EQ(handler->BallCount(), 20) << "released balls stay counted";
    EXPECT_TRUE(reports.empty()) << "the release reports nothing";
}

TEST_F(InsideBallHandlerTest, ALevelStartDestroysEveryBallAndEndsARelease) {
    fill(4);
    const std::vector<ColorfulBall*> listed = balls();
    HPVisualHandler::onDoneBreaking.raise(glm::vec3(0.0f));
    // Two of the four balls are out by now, one through the event and one through this frame, so
    // the level start interrupts a release halfway and must destroy free and enclosed balls alike.
    engine->frame();
    kiln::LogCapture log;
    Level::onLevelLoaded.raise(*inside);
    EXPECT_EQ(handler->BallCount(), 0);
    // Taken before more frames run, because a Ref turns false once its ball is destroyed, while
    // the plain pointers in listed would not change.
    std::vector<Ref<ColorfulBall>> refs(listed.begin(), listed.end());
    engine->runFrames(6);
    for (const Ref<ColorfulBall>& ball : refs) EXPECT_FALSE(ball);
    EXPECT_TRUE(reports.empty()) << "the level start reports nothing here";
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 0u);
}

TEST_F(InsideBallHandlerTest, ListensOnlyWhileEnabledAndOnceAfterEachEnable) {
    handler->setEnabled(false);
    Gate::onEnterGates.raise(Op::ADD, 3.0f);
    engine->runFrames(5);
    EXPECT_EQ(handler->BallCount(), 0);
    handler->setEnabled(true);
    // The handler was already enabled once in SetUp. If disabling had left that registration in
    // place, this gate would be handled twice, giving 6 balls and two reports.
    Gate::onEnterGates.raise(Op::ADD, 3.0f);
    engine->runFrames(5);
    EXPECT_EQ(handler->BallCount(), 3);
    EXPECT_EQ(reports, std::vector<int>{3});
}

TEST_F(InsideBallHandlerTest, AMissingParentIsOneErrorLineAndLeavesNoStrayBall) {
    handler->insideParent = Ref<kiln::SceneNode>();
    kiln::LogCapture log;
    Gate::onEnterGates.raise(Op::SUB, 0.0f);  // nothing to create: no error
    // Two balls are asked for but a single error is expected, so the task must give up at the
    // first failure instead of trying again each frame.
    Gate::onEnterGates.raise(Op::ADD, 2.0f);
    engine->runFrames(4);
    EXPECT_EQ(log.countContaining("field 'insideParent'"), 1u);
    EXPECT_EQ(handler->BallCount(), 0);
    EXPECT_EQ(engine->findObject("First"), nullptr);
}

// The shipped glass ball, with its coloured-ball templates and inner shell, and the game's layers,
// rolling down a slope.
class InnerShellTest : public orbel_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kiln::SceneObject& slope = engine->createObject("Slope");
        slope.setLayer(layer("Ground"));
        slope.node().setLocalEulerAngles({12.0f, 0.0f, 0.0f});  // downhill along +z
        slope.addComponent<kiln::BoxCollider>().setSize({8.0f, 1.0f, 120.0f});
        addGlassBall(slope.node().transformPoint({0.0f, 1.02f, -50.0f}));
        glass = &glassBall->gameObject();
        shell = &*inside->innerBallCollider;
        handler = inside;
    }

    struct Reach {
        float whileFilling = 0.0f;  // the balls shove each other apart as they appear
        float whileRolling = 0.0f;
    };
    // Fills the ball with 20 coloured balls, one per frame, and lets it roll: how far any ball
    // got from the glass ball's centre during the fill and the second after it, and later.
    Reach reachWhileRolling(float seconds) {
        handler->startTask(handler->AddBallInside(20));
        Reach reach;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            engine->frame();
            // 80 frames are 20 for the fill and 60 for the second after it. A run must last longer
            // than that for whileRolling to hold anything: 4 s gives 160 such frames, 2 s gives
            // 40.
            float& farthest = frame < 80 ? reach.whileFilling : reach.whileRolling;
            for (const Ref<ColorfulBall>& ball : handler->instantiatedBalls()) {
                farthest = std::max(
                    farthest, glm::distance(ball->node().position(), glass->node().position()));
            }
        }
        return reach;
    }

    kiln::SceneObject* glass = nullptr;  // the glass ball's object, which moves with its body
    kiln::Collider* shell = nullptr;
    InsideBallHandler* handler = nullptr;
};

TEST_F(InnerShellTest, TheShellHoldsTheColouredBallsWhileTheGlassBallRolls) {
    const glm::vec3 start = glass->node().position();
    const Reach reach = reachWhileRolling(4.0f);
    EXPECT_EQ(handler->BallCount(), 20);
    // The shipped ball's spin is damped (an angular drag of 5): it covers some 3.5 m in the time.
    EXPECT_GT(glass->node().position().z - start.z, 3.0f) << "the glass ball rolled downhill";
    // Pressed into the shell, a ball must still not show through the glass.
    EXPECT_LT(reach.whileFilling + kColouredRadius, kGlassRadius) << "showed through the glass";
    EXPECT_LT(reach.whileRolling + kColouredRadius, kGlassRadius) << "showed through the glass";
    for (const Ref<ColorfulBall>& ball : handler->instantiatedBalls()) {
        EXPECT_EQ(ball->gameObject().layer(), engine->project().layerIndex("Balls"));
    }
}

TEST_F(InnerShellTest, WithoutTheShellTheBallsFallThroughTheGlass) {
    // The counterpart of the test above: without the shell the balls get more than twice the glass
    // radius away, which shows that it is the shell that keeps the earlier limits.
    shell->setEnabled(false);
    EXPECT_GT(reachWhileRolling(2.0f).whileRolling, 1.0f)
        << "the glass itself does not touch the coloured balls: only the shell holds them";
}

}  // namespace

namespace {

TEST_F(InnerShellTest, BallsAddedWhileTheGlassBallMovesFastStartWithItsSpeed) {
    // Flying at 12 m/s (no ground, no gravity, no spin), so only the new balls' start counts:
    // a ball made at rest would meet the shell at 12 m/s and go through it.
    kiln::Rigidbody& body = *glass->getComponent<kiln::Rigidbody>();
    body.setUseGravity(false);
    glass->node().setPosition({0.0f, 50.0f, 0.0f});
    engine->frame();
    body.setVelocity({0.0f, 0.0f, 12.0f});
    handler->startTask(handler->AddBallInside(5));
    for (int frame = 0; frame < 60; ++frame) {
        engine->frame();
        for (const Ref<ColorfulBall>& ball : handler->instantiatedBalls()) {
            // At 12 m/s the glass ball covers 0.2 in a 60th of a second, nearly half the shell's
            // radius, so a ball starting at rest would be left behind within a few frames. The
            // limit of 0.45 is for ball centres.
            ASSERT_LT(glm::distance(ball->node().position(), glass->node().position()), 0.45f)
                << "frame " << frame;
        }
    }
    EXPECT_EQ(handler->BallCount(), 5);
}

}  // namespace

namespace {

// The suite fills the ball with a CI-sized load for a short drive; the full run, 400 balls for
// 60 s, is made by hand: ORBEL_SHELL_BALLS=400 ORBEL_SHELL_SECONDS=60.
float fromEnvironment(const char* name, float fallback) {
    // An unset variable, text that is no number, zero and a negative value all end in the
    // fallback, since strtof returns 0 for what it cannot parse.
    const char* text = std::getenv(name);
    const float value = text ? std::strtof(text, nullptr) : 0.0f;
    return value > 0.0f ? value : fallback;
}

TEST_F(InnerShellTest, AFullBallKeepsItsBallsInsideAtTopSpeedThroughHardSwipesAndKnocks) {
    // The glass ball's top speed: every component at the template's velocity limit.
    constexpr float kLimit = 15.0f;
    const int balls = static_cast<int>(fromEnvironment("ORBEL_SHELL_BALLS", 100));
    kiln::Rigidbody& body = *glass->getComponent<kiln::Rigidbody>();
    body.setUseGravity(false);
    glass->node().setPosition({0.0f, 50.0f, 0.0f});
    engine->frame();
    handler->startTask(handler->AddBallInside(balls));

    float farthest = 0.0f;
    int frames = 0;
    // One frame per ball for the fill, 30 more, then the drive at 60 frames a second: 100 + 30 +
    // 120 = 250 by default, 400 + 30 + 3600 = 4030 in the full run.
    const int totalFrames =
        balls + 30 + static_cast<int>(fromEnvironment("ORBEL_SHELL_SECONDS", 2) * 60.0f);
    for (; frames < totalFrames; ++frames) {
        const int t = frames % 120;  // a two-second pattern
        glm::vec3 velocity;
        if (t < 30) {
            velocity = {kLimit, -kLimit, kLimit};  // flat out, swiped hard right
        } else if (t < 60) {
            velocity = {-kLimit, kLimit, kLimit};  // swiped hard left
        } else if (t < 62) {
            velocity = glm::vec3(0.0f);  // an obstacle stops it dead
        } else if (t == 62) {
            velocity = {0.0f, 0.0f, -10.0f};  // and throws it back
        } else if (t < 90) {
            // Writing back the body's own velocity leaves the knock to play out with whatever the
            // enclosed balls do to it.
            velocity = body.velocity();
        } else {
            velocity = {0.0f, 0.0f, -kLimit};  // back up the track, to stay in the air above it
        }
        // The cross product below gives (z, 0, -x): for (15, -15, 15) and a radius of 0.5 the spin
        // is (30, 0, -30) rad/s, and the vertical part of the velocity drops out.
        body.setVelocity(velocity);
        // Rolling, as it would on the ground.
        body.setAngularVelocity(glm::cross(glm::vec3(0, 1, 0), velocity) / kGlassRadius);
        engine->frame();
        for (const Ref<ColorfulBall>& ball : handler->instantiatedBalls()) {
            // The largest distance over the whole run, fill included. The final check allows
            // centres up to 0.46 + 0.021 - 0.042 = 0.439, against 0.418 for a ball that just
            // touches the shell.
            farthest = std::max(farthest,
                                glm::distance(ball->node().position(), glass->node().position()));
        }
    }
    ASSERT_EQ(handler->BallCount(), balls);
    // The solver may press a ball a little into the shell, never out of it.
    EXPECT_LT(farthest + kColouredRadius, kShellRadius + 0.5f * kColouredRadius)
        << "over " << frames << " frames";
}

}  // namespace
