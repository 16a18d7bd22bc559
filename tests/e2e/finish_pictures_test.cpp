// The end of the first level drawn offscreen: the glass ball breaking open at the finish line, the
// camera going with the coloured balls it set free into the gumball machine, the filled machine,
// and the win panel under it. The README's pictures:
// each is checked for what must show and written as a PNG to $ORBEL_SCREENSHOT_DIR
// (docs/screenshots for the README) or to a throw-away folder. Drawn on GL 3.3 core and on ES
// 3.0, each checked the same way.
#include <algorithm>
#include <string>

#include "game/ball/hp_visual_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/camera/released_balls_target.h"
#include "game/level/finish_line.h"
#include "game/level/gate.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "picture_fixture.h"

namespace {

using orbel_test::colourful;
using orbel_test::countPixels;

// The machine's mouth and the rim of its stand.
bool machineGold(glm::u8vec4 p) {
    return p.r > 200 && p.g > 140 && p.g < 210 && p.b < 80;
}

struct EndRecorder {
    int finished = 0;
    int brokenOpen = 0;
    void OnFinished() { ++finished; }
    void OnBrokenOpen(glm::vec3) { ++brokenOpen; }
};

class FinishPicturesTest : public orbel_test::PictureTest {
protected:
    FinishPicturesTest() { size = {432, 768}; }
    void SetUp() override {
        PictureTest::SetUp();
        FinishLine::onReachedFinishLine.add(&seen, &EndRecorder::OnFinished);
        OrbelController::onBreakBall.add(&seen, &EndRecorder::OnBrokenOpen);
    }
    void TearDown() override {
        FinishLine::onReachedFinishLine.remove(&seen, &EndRecorder::OnFinished);
        OrbelController::onBreakBall.remove(&seen, &EndRecorder::OnBrokenOpen);
        PictureTest::TearDown();
    }

    void step() { run(1); }
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (; !done() && maxFrames > 0; --maxFrames) step();
        return done();
    }
    // Draws one more frame into `file` and reads it back. Drawing every frame of the level
    // would take minutes offscreen, so the camera draws only the pictures.
    std::shared_ptr<kiln::Texture> cameraPicture(const std::filesystem::path& file) {
        kiln::Camera* camera = engine->findObjectOfType<kiln::Camera>(true);
        if (!camera) return nullptr;
        camera->setEnabled(true);
        auto drawn = picture(file);
        camera->setEnabled(false);
        return drawn;
    }

    EndRecorder seen;
};
INSTANTIATE_TEST_SUITE_P(, FinishPicturesTest, kiln::test::kBothGlApis, kiln::test::glApiTestName);

TEST_P(FinishPicturesTest, TheGlassBreaksOpenAtTheFinishAndTheGumballMachineFills) {
    for (int i = 0; i < 80; ++i) step();  // the level loads and fades in
    kiln::Camera* camera = engine->findObjectOfType<kiln::Camera>();
    ASSERT_NE(camera, nullptr);
    camera->setEnabled(false);
    // A tap starts the level; swipes up the screen push the ball down the road, through the
    // gates in its middle. Enough coloured balls for the panel come the way a gate gives them.
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 1, screen({0.5f, 0.45f}));
    for (int k = 0; k < 60; ++k) {
        script->drag(now + 10 + 40 * static_cast<std::uint64_t>(k), screen({0.5f, 0.2f}),
                     screen({0.5f, 0.7f}), 10);
    }
    for (int i = 0; i < 30; ++i) step();
    Gate::onEnterGates.raise(Gate::GATE_OPERATION::ADD, 40.0f);
    OrbelController* ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);

    ASSERT_TRUE(runUntil([this] { return seen.finished > 0; }, 60 * 60))
        << "to the finish; the ball got to z " << ball->node().position().z;
    ASSERT_EQ(seen.brokenOpen, 1);
    for (int i = 0; i < 20; ++i) step();  // the shards fly apart
    auto breaking = cameraPicture(kept("finish_glass_breaking.png"));
    ASSERT_NE(breaking, nullptr);
    // The ball is framed in the middle of the screen, a little below its centre.
    const int inBall = countPixels(*breaking, {0.35f, 0.3f, 0.62f, 0.55f}, colourful);
    // 40 balls and what the gates gave, each of 0.084 m, small enough that 400 fit in the glass.
    EXPECT_GT(inBall, 150) << "the coloured balls show through the broken glass: " << inBall;

    // The balls roll out and break the glass panel on the run-out; a camera close behind them
    // goes with them on into the gumball machine.
    Level* level = engine->findObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->cameraFocus.size(), 3u) << "into the panel, into the machine, the machine";
    const auto* target = engine->findObjectOfType<ReleasedBallsTarget>();
    ASSERT_TRUE(target && target->IsFollowing());
    ASSERT_TRUE(runUntil(
        [&] { return CameraManager::Instance->ActiveCam() == level->cameraFocus[1].get(); },
        6 * 60))
        << "the glass panel broke";
    auto* machine = engine->findObjectOfType<GumballMachine>();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(runUntil([machine] { return machine->allBallsToSuck.size() >= 45; }, 10 * 60))
        << "balls reached the machine: " << machine->allBallsToSuck.size() << " of "
        << ball->BallCount();
    auto entering = cameraPicture(kept("balls_into_machine.png"));
    ASSERT_NE(entering, nullptr);
    // Close behind the balls: they show large in the lower middle of the picture, the machine's
    // gold mouth and base above them.
    EXPECT_GT(countPixels(*entering, {0.15f, 0.2f, 0.85f, 0.6f}, colourful), 600)
        << "the balls rolling in, close up";
    EXPECT_GT(countPixels(*entering, {0.0f, 0.6f, 1.0f, 1.0f}, machineGold), 1000)
        << "the machine right ahead";

    // Once the machine has taken them all in, the view stands back to show it filled, and the
    // win panel comes in under it.
    ASSERT_TRUE(runUntil(
        [&] { return CameraManager::Instance->ActiveCam() == level->cameraFocus[2].get(); },
        10 * 60))
        << "the machine was done";
    for (int i = 0; i < 70; ++i) step();  // the blend to the machine's view
    auto filled = cameraPicture(kept("gumball_machine_filling.png"));
    ASSERT_NE(filled, nullptr);
    // The dome stands in the upper half of the machine's framing, clear of the win panel.
    const glm::vec4 dome{0.3f, 0.5f, 0.7f, 0.85f};
    EXPECT_GT(countPixels(*filled, dome, colourful), 3000) << "coloured balls fill the dome";
    auto* result = engine->findObjectOfType<Vantorel::PostGameUIController>();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(runUntil([result] { return result->IsShowing(); }, 4 * 60)) << "the win panel";
    for (int i = 0; i < 60; ++i) step();  // its stars come in
    auto won = cameraPicture(kept("win_over_machine.png"));
    ASSERT_NE(won, nullptr);
    EXPECT_GT(countPixels(*won, dome, colourful), 3000) << "the filled machine still in view";
}

}  // namespace
