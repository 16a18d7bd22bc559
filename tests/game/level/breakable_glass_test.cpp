/*
 * Takes a breakable glass panel through its whole course: a pause while it arms, damage in stages
 * as balls arrive, then the break, or a loss when the last ball comes too late. The fixture builds
 * the panel from scene JSON, listens to the glass's three class-wide events and records them in
 * counters that the tests compare. Tests usually set the required count, run past the arming time,
 * and then call arrive() once for each ball. Time matters throughout, so the waits are chosen to
 * fall just before or just after a limit.
 */
#include "game/level/breakable_glass.h"

#include <gtest/gtest.h>

#include <vector>

#include "kiln/base/log.h"
#include "kiln/core/scene_file.h"
#include "kiln/fx/glass_pane.h"
#include "kiln/ui/text.h"
#include "physics_step_fixture.h"

namespace {

// A panel as a level has it: the wall and the four panes beside the counter, not under it.
constexpr const char* kPanelScene = R"({"objects": [{"name": "Panel", "children": [
    {"name": "Wall", "position": [0, 0, 1.5],
     "components": [{"type": "BoxCollider", "fields": {"size": [3, 3, 0.2]}}]},
    {"name": "Pane 0", "components": [{"type": "GlassPane", "fields": {"size": [2, 2]}}]},
    {"name": "Pane 1", "components": [{"type": "GlassPane", "fields": {"size": [2, 2]}}]},
    {"name": "Pane 2", "components": [{"type": "GlassPane", "fields": {"size": [2, 2]}}]},
    {"name": "Pane 3", "components": [{"type": "GlassPane", "fields": {"size": [2, 2]}}]},
    {"name": "Counter", "components": [
      {"type": "BoxCollider", "fields": {"size": [3, 3, 2], "isTrigger": true}},
      {"type": "BreakableGlass", "fields": {
        "m_wallCollider": "Panel/Wall", "m_ballCounter": "Panel/Counter", "requiredBalls": 10,
        "glassSteps": ["Panel/Pane 0", "Panel/Pane 1", "Panel/Pane 2", "Panel/Pane 3"],
        "txtRequired": "Panel/Counter/Label"}}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]}
]}]})";

// Seconds during which the counter is off. Tests run 0.1 s beyond it so that the first ball they
// send is sure to be counted.
constexpr float kArming = 3.0f;

class BreakableGlassTest : public orbel_test::PhysicsStepFixture {
protected:
    void SetUp() override {
        PhysicsStepFixture::SetUp();
        // Read as the engine reads a scene file, and placed as a copy among the game's assets.
        kiln::SceneFileReader reader(*engine);
        const auto roots = reader.readSceneJson(nlohmann::json::parse(kPanelScene), "panel");
        ASSERT_TRUE(roots && roots->size() == 1u);
        engine->instantiate(*roots->front());
        // The objects that were read are dropped once the copy exists, so the searches by name and
        // type below find the copy and not its source.
        reader.discard(*roots->front());
        glass = engine->findObjectOfType<BreakableGlass>();
        ASSERT_NE(glass, nullptr);
        for (int i = 0; i < 4; ++i) {
            panes.push_back(
                engine->findObject("Pane " + std::to_string(i))->getComponent<kiln::GlassPane>());
        }
        wall = engine->findObject("Wall");
        // These events belong to the class and outlive the fixture, so each add here needs its
        // remove in TearDown; otherwise a later test would call into a destroyed object.
        BreakableGlass::onBreakChain.add(this, &BreakableGlassTest::OnBreak);
        BreakableGlass::onGameOver.add(this, &BreakableGlassTest::OnGameOver);
        BreakableGlass::onGlassStep.add(this, &BreakableGlassTest::OnGlassStep);
    }
    void TearDown() override {
        BreakableGlass::onBreakChain.remove(this, &BreakableGlassTest::OnBreak);
        BreakableGlass::onGameOver.remove(this, &BreakableGlassTest::OnGameOver);
        BreakableGlass::onGlassStep.remove(this, &BreakableGlassTest::OnGlassStep);
    }
    void OnBreak() { ++breaks; }
    void OnGameOver() { ++gameOvers; }
    void OnGlassStep(int stage) { announcedStages.push_back(stage); }

    // A new coloured ball inside the counter; it is counted in the next physics step.
    ColorfulBall& arrive() {
        const int i = arrivals++;
        // Balls are laid out in rows of nine, 0.3 m apart, so that they do not land on one
        // another: ball 0 at (-1.2, -1.0), ball 8 at (1.2, -1.0), ball 9 at (-1.2, -0.7). The
        // counter reaches 1.5 m each way from the origin, so these all start inside it.
        ColorfulBall& ball = makeColouredBall({-1.2f + 0.3f * (i % 9), -1.0f + 0.3f * (i / 9), 0});
        engine->frame();
        return ball;
    }
    // Which panes are switched on, as a bit per pane.
    int shownPanes() const {
        int shown = 0;
        // Pane i gives bit i, so 0b0100 means that pane 2 alone is on, and 0 means that no pane
        // shows.
        for (int i = 0; i < 4; ++i) shown |= panes[i]->gameObject().activeSelf() ? 1 << i : 0;
        return shown;
    }

    // Not to be used after the break, which removes the counter object that holds it; tests then
    // ask the engine whether a BreakableGlass still exists.
    BreakableGlass* glass = nullptr;
    std::vector<kiln::GlassPane*> panes;
    kiln::SceneObject* wall = nullptr;
    int arrivals = 0;
    int breaks = 0;
    int gameOvers = 0;
    std::vector<int> announcedStages;  // for the sound of each new damage
};

TEST_F(BreakableGlassTest, CountsNothingForThreeSecondsWhileTheWallIsOff) {
    engine->frame();
    EXPECT_FALSE(wall->activeSelf()) << "the wall is off while the glass arms";
    EXPECT_EQ(shownPanes(), 0b0001) << "the intact pane shows";
    engine->runFor(1.0f);
    arrive();
    // With the second already run this comes to about 2.8 s, still inside the arming time; the 0.3
    // s that follows carries it past 3 s.
    engine->runFor(kArming - 1.2f);
    EXPECT_TRUE(glass->allBalls.empty()) << "the counter is off for the first 3 s";
    engine->runFor(0.3f);
    EXPECT_TRUE(wall->activeSelf());
    ColorfulBall& late = arrive();
    ASSERT_FALSE(glass->allBalls.empty());
    // Looks at the last entry and not at the size, so it does not matter whether the early ball
    // was counted when the counter came on.
    EXPECT_EQ(glass->allBalls.back().get(), &late) << "counted once the counter is on";
}

TEST_F(BreakableGlassTest, ItsLabelShowsTheBallsItNeedsThenHowManyHaveCome) {
    engine->frame();
    const kiln::ui::Text& label = *glass->txtRequired;
    EXPECT_EQ(label.text(), "10");
    engine->runFor(kArming + 0.1f);
    for (int i = 0; i < 3; ++i) arrive();
    EXPECT_EQ(label.text(), "3 / 10");
}

struct StageCase {
    int requiredBalls;
    // After each arrival before the last: the stage, and the panes shown (a bit per pane).
    std::vector<int> stages;
    // Stages 0 to 2 show the pane of the same number. Stage 3 shows none, because pane 3 is held
    // back for the break.
    std::vector<int> shown;
    // The pane that the break shows and shatters.
    int breakingPane;
};

class GlassStagesTest : public BreakableGlassTest,
                        public ::testing::WithParamInterface<StageCase> {};

TEST_P(GlassStagesTest, EachArrivalShowsItsStageAndTheLastBreaksTheGlassHalfASecondLater) {
    const StageCase& params = GetParam();
    // Set while the glass is still arming, so it holds before the first ball is counted.
    glass->requiredBalls = params.requiredBalls;
    engine->runFor(kArming + 0.1f);
    for (std::size_t i = 0; i < params.stages.size(); ++i) {
        arrive();
        EXPECT_EQ(glass->glassStep(), params.stages[i]) << "after ball " << i + 1;
        EXPECT_EQ(shownPanes(), params.shown[i]) << "after ball " << i + 1;
        for (int pane = 1; pane <= 2; ++pane) {
            // A damaged pane shatters as it is shown; a hidden one keeps what it had.
            if (params.shown[i] & (1 << pane)) {
                EXPECT_TRUE(panes[pane]->isShattered());
            }
        }
    }
    // Each damaged stage is announced once, as it comes.
    std::vector<int> newStages;
    for (int stage : params.stages) {
        // Folds repeats into one entry and leaves out stage 0, which is not announced: 0, 1, 1, 1,
        // 2, 2, 2, 3, 3 becomes 1, 2, 3.
        if (stage > 0 && (newStages.empty() || newStages.back() != stage))
            newStages.push_back(stage);
    }
    EXPECT_EQ(announcedStages, newStages);
    int everShown = 0;
    for (int shown : params.shown) everShown |= shown;
    // A pane already shown as damage is shattered by now, so it cannot be expected whole. With 10
    // balls panes 0 to 2 have been shown and pane 3 is checked; with 2 balls the breaking pane 2
    // was shown at the first arrival and the check is passed over.
    if (!(everShown & (1 << params.breakingPane))) {
        EXPECT_FALSE(panes[params.breakingPane]->isShattered()) << "kept whole for the break";
    }
    arrive();
    // The two waits, 0.45 s and then 0.1 s more, fall on either side of the half second that the
    // break takes.
    engine->runFor(0.45f);
    EXPECT_EQ(breaks, 0) << "the break waits half a second";
    EXPECT_NE(engine->findObjectOfType<BreakableGlass>(), nullptr);
    engine->runFor(0.1f);
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(panes[params.breakingPane]->gameObject().activeSelf());
    EXPECT_TRUE(panes[params.breakingPane]->isShattered());
    EXPECT_TRUE(panes[params.breakingPane]->destroyPieces) << "the last pieces go away";
    EXPECT_FALSE(wall->activeSelf()) << "the balls roll through";
    EXPECT_EQ(engine->findObjectOfType<BreakableGlass>(), nullptr) << "the counter is gone";
    // Longer than the two seconds allowed between balls, so a loss still pending after the break
    // would show up here.
    engine->runFor(3.0f);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_EQ(breaks, 1);
}

// The stage follows the share of the count and not the number of balls: 5 of 10, 2 of 4 and 1 of 2
// all give stage 2, while 7 of 10 is still stage 2 and 3 of 4 is stage 3.
INSTANTIATE_TEST_SUITE_P(
    RequiredBalls, GlassStagesTest,
    ::testing::Values(StageCase{10,
                                {0, 1, 1, 1, 2, 2, 2, 3, 3},
                                {0b0001, 0b0010, 0b0010, 0b0010, 0b0100, 0b0100, 0b0100, 0, 0},
                                3},
                      StageCase{4, {1, 2, 3}, {0b0010, 0b0100, 0}, 3},
                      // Half the count at once: the break shatters the pane of stage 2.
                      StageCase{2, {2}, {0b0100}, 2},
                      // The first ball alone completes the count: no stage was chosen, so the
                      // intact pane that is showing is the one that breaks.
                      StageCase{1, {}, {}, 0}),
    [](const ::testing::TestParamInfo<StageCase>& info) {
        return "Required" + std::to_string(info.param.requiredBalls);
    });

TEST_F(BreakableGlassTest, TheSameBallEnteringTwiceCountsOnce) {
    engine->runFor(kArming + 0.1f);
    ColorfulBall& ball = arrive();
    // At a height of 10 the ball is well outside the counter. The frame after the move lets the
    // exit register, so that coming back is a second entry.
    ball.node().setPosition({0, 10, 0});
    engine->frame();
    ball.node().setPosition({0, 0, 0});
    engine->frame();
    EXPECT_EQ(glass->allBalls.size(), 1u);
}

struct LateCase {
    float gapSeconds;
    bool breaks;
    int gameOvers;
};

class LastBallGapTest : public BreakableGlassTest,
                        public ::testing::WithParamInterface<LateCase> {};

TEST_P(LastBallGapTest, TheLastBallMustComeWithinTwoSecondsOfThePrevious) {
    glass->requiredBalls = 4;
    engine->runFor(kArming + 0.1f);
    for (int i = 0; i < 3; ++i) arrive();
    engine->runFor(GetParam().gapSeconds - stepSeconds);  // arrive() takes one more step
    arrive();
    // Long enough for the half-second break delay to run out, so a break that is due has happened
    // and one that is missing really failed to come.
    engine->runFor(1.0f);
    EXPECT_EQ(breaks, GetParam().breaks ? 1 : 0);
    EXPECT_EQ(gameOvers, GetParam().gameOvers);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, LastBallGapTest,
    // 2.1 s late: the loss came at 2 s, and the late ball's task raises it once more at once.
    ::testing::Values(LateCase{1.9f, true, 0}, LateCase{2.1f, false, 2}),
    [](const ::testing::TestParamInfo<LateCase>& info) {
        return info.param.breaks ? "InTime" : "TooLate";
    });

TEST_F(BreakableGlassTest, AfterALossAFurtherBallInAFreshWindowStillBreaksTheGlass) {
    glass->requiredBalls = 2;
    engine->runFor(kArming + 0.1f);
    arrive();
    // Past the two-second limit with one ball of two, so the loss is raised once before the next
    // ball arrives.
    engine->runFor(2.5f);
    ASSERT_EQ(gameOvers, 1);
    arrive();
    EXPECT_EQ(gameOvers, 2) << "the late ball sees the old window";
    EXPECT_EQ(breaks, 0);
    // The third ball of a required two: a count above the requirement still breaks the glass,
    // provided the ball comes soon after the one before.
    arrive();
    engine->runFor(0.6f);
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(gameOvers, 2);
}

TEST_F(BreakableGlassTest, APaneWithoutGlassFailsThatArrivalWithOneLineAndTheGameGoesOn) {
    // Removes the component and leaves its object in place. The pointer in panes[1] is dead from
    // here on, so the test goes on with panes[2].
    engine->DestroyImmediate(*panes[1]);
    glass->requiredBalls = 4;
    engine->runFor(kArming + 0.1f);
    kiln::LogCapture capture;
    arrive();
    EXPECT_EQ(capture.countContaining("glass step 1 ('Pane 1') has no GlassPane"), 1u);
    arrive();
    EXPECT_TRUE(panes[2]->isShattered()) << "the next stage works again";
}

}  // namespace
