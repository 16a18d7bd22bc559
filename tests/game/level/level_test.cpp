/*
 * Runs a Level in a bare engine, with no shipped scene. SetUp builds the level switched off, so
 * each test can add a ball, panels or cameras and then start the level by activating its root. The
 * level reports through static events, whose handlers here record times and distance shares for
 * the tests to read afterwards. The camera test works the other way round: it raises the events
 * itself and looks at which camera is active.
 */
#include "game/level/level.h"

#include <gtest/gtest.h>

#include "game/ball/hp_visual_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/game_types.h"
#include "game/level/breakable_glass.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace {

using kiln::Ref;

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        kiln::SceneObject& root = engine.createObject("Level");
        root.setActive(false);
        level = &root.addComponent<Level>();
        start = &engine.createObject("Start", &root.node()).node();
        finish = &engine.createObject("Finish", &root.node()).node();
        // The start is at the origin, so the run is 100 m long and a ball's z reads as a
        // percentage of it.
        finish->setPosition({0, 0, 100});
        level->trBallStartingPos = Ref<kiln::SceneNode>(start);
        level->trFinishLine = Ref<kiln::SceneNode>(finish);
        Level::onLevelLoaded.add(this, &LevelTest::OnLevelLoaded);
        Level::distanceUpdate.add(this, &LevelTest::OnDistance);
    }
    // The events are static and outlive the fixture, so a listener left behind would be called on
    // a destroyed object in the next test.
    void TearDown() override {
        Level::onLevelLoaded.remove(this, &LevelTest::OnLevelLoaded);
        Level::distanceUpdate.remove(this, &LevelTest::OnDistance);
    }
    void OnLevelLoaded(kiln::SceneNode& at) {
        loadedAt.push_back(engine.time().time);
        EXPECT_EQ(&at, start);
    }
    void OnDistance(float share) { shares.push_back(share); }

    kiln::Engine engine;
    Level* level = nullptr;
    kiln::SceneNode* start = nullptr;
    kiln::SceneNode* finish = nullptr;
    std::vector<double> loadedAt;
    std::vector<float> shares;
};

TEST_F(LevelTest, AnnouncesTheLevelOnceBeforeFindingTheBallAndReportsProgress) {
    OrbelController& ball = engine.createObject("Ball").addComponent<OrbelController>();
    level->gameObject().setActive(true);
    // 0.09 s falls between the announcement at 0.05 s and the search for the ball at 0.1 s.
    engine.runFor(0.09f);
    ASSERT_EQ(loadedAt.size(), 1u);
    // The middle is 0.0667 s with one frame either way, so 0.05 to 0.0833 s passes: the wait ends
    // on a frame, at or after its due time.
    EXPECT_NEAR(loadedAt[0], 0.05 + 1.0 / 60.0, 1.0 / 60.0 + 1e-6) << "0.05 s after the start";
    for (float share : shares) EXPECT_EQ(share, 0.0f) << "no share before the ball is found";

    engine.runFor(0.05f);  // the ball is found 0.1 s after the start, 100 m from the finish
    ball.node().setPosition({0, 0, 75});
    shares.clear();
    engine.frame();
    ASSERT_FALSE(shares.empty());
    EXPECT_FLOAT_EQ(shares.back(), 0.75f) << "25 m left of 100";
    ball.node().setPosition({0, 0, 100});
    engine.frame();
    EXPECT_FLOAT_EQ(shares.back(), 1.0f);
    engine.runFor(1.0f);
    EXPECT_EQ(loadedAt.size(), 1u);
}

TEST_F(LevelTest, WithoutABallTheShareIsZeroAndTheFailureIsLoggedOnce) {
    level->gameObject().setActive(true);
    kiln::LogCapture capture;
    // About 18 frames, well past the search at 0.1 s, so a failure logged every frame would push
    // the count over 1.
    engine.runFor(0.3f);
    for (float share : shares) EXPECT_EQ(share, 0.0f);
    EXPECT_EQ(capture.countContaining("Level on 'Level': FetchOC"), 1u);
}

TEST_F(LevelTest, TheFirstPanelIsTheOneNearestTheFinish) {
    level->gameObject().setActive(true);
    EXPECT_EQ(level->FirstPanelRequired(), 0) << "no panels";
    // These stand 40, 10 and 25 m past the finish at z = 100. The nearest is made second, so
    // neither the first nor the last panel created passes by luck.
    for (const auto& [z, required] : {std::pair{140.0f, 40}, {110.0f, 28}, {125.0f, 35}}) {
        kiln::SceneObject& panel = engine.createObject("Panel", &level->node());
        panel.node().setPosition({0, 0, z});
        panel.addComponent<BreakableGlass>().requiredBalls = required;
    }
    EXPECT_EQ(level->FirstPanelRequired(), 28) << "10 m past the finish line";
}

TEST_F(LevelTest, TheEndOfTheLevelWalksThroughTheFocusCameras) {
    kiln::SceneObject& holder = engine.createObject("CameraManager");
    holder.setActive(false);
    CameraManager& manager = holder.addComponent<CameraManager>();
    kiln::CameraBrain& brain = engine.createObject("Main Camera").addComponent<kiln::CameraBrain>();
    manager.m_cameraBrain = Ref<kiln::CameraBrain>(&brain);
    std::vector<kiln::VirtualCamera*> focus;
    for (int i = 0; i < 3; ++i) {
        focus.push_back(
            &engine.createObject("focus" + std::to_string(i)).addComponent<kiln::VirtualCamera>());
        level->cameraFocus.emplace_back(focus.back());
    }
    holder.setActive(true);
    level->gameObject().setActive(true);
    kiln::LogCapture capture;

    HPVisualHandler::onDoneBreaking.raise({0, 0, 0});
    EXPECT_EQ(manager.ActiveCam(), focus[0]);
    EXPECT_EQ(brain.defaultBlend.style, kiln::BlendStyle::EaseInOut);
    EXPECT_EQ(brain.defaultBlend.time, 1.0f);
    BreakableGlass::onBreakChain.raise();
    EXPECT_EQ(manager.ActiveCam(), focus[1]);
    BreakableGlass::onBreakChain.raise();
    EXPECT_EQ(manager.ActiveCam(), focus[2]);
    // The list of three is used up, yet the event is still handled: the log counts three raises
    // for two camera moves.
    BreakableGlass::onBreakChain.raise();
    EXPECT_EQ(manager.ActiveCam(), focus[2]) << "no fourth camera: the view stays";
    EXPECT_EQ(capture.count("OnBreakBall: HERE"), 1u);
    EXPECT_EQ(capture.count("OnBreakChain: HERE"), 3u);
    EXPECT_EQ(manager.currentCamState(), CameraState::Main) << "focus switches keep the state";

    level->gameObject().setActive(false);
    BreakableGlass::onBreakChain.raise();
    EXPECT_EQ(capture.count("OnBreakChain: HERE"), 3u) << "unsubscribed when disabled";
}

}  // namespace
