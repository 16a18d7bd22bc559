// What the first level tells the player, drawn offscreen from a fresh save: the hand that teaches
// the forward swipe, a gate's pop-up over the ball with the HUD's counter beside its target, a
// hit (the edge's flash, the pips and what it cost), and the counter green once the panel's need
// is met. The README's pictures: each is checked for what must show and written as a PNG to
// $ORBEL_SCREENSHOT_DIR (docs/screenshots for the README) or to a throw-away folder. Drawn on GL
// 3.3 core and on ES 3.0, each checked the same way.
#include <algorithm>
#include <string>

#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/gate.h"
#include "game/level/gate_popup.h"
#include "game/ui/ingame/forward_swipe_hint.h"
#include "game/ui/ingame/hit_feedback.h"
#include "game/ui/ingame/ingame_ui_view.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/ui/text.h"
#include "picture_fixture.h"

namespace {

using orbel_test::countPixels;

class FeedbackPicturesTest : public orbel_test::PictureTest {
protected:
    // Drawing every frame of the run would take minutes offscreen: the world camera draws only
    // the pictures.
    std::shared_ptr<kiln::Texture> cameraPicture(const std::string& name) {
        kiln::Camera* camera = engine->findObjectOfType<kiln::Camera>(true);
        if (!camera) return nullptr;
        camera->setEnabled(true);
        auto drawn = picture(kept(name));
        camera->setEnabled(false);
        return drawn;
    }
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (; !done() && maxFrames > 0; --maxFrames) run(1);
        return done();
    }
    IngameUIModel& hud() const {
        return *engine->findObject("IngameUIView")->getComponent<IngameUIView>()->UIModel();
    }
};
INSTANTIATE_TEST_SUITE_P(, FeedbackPicturesTest, kiln::test::kBothGlApis,
                         kiln::test::glApiTestName);

bool white(glm::u8vec4 p) {
    return std::min({p.r, p.g, p.b}) > 235;
}
bool textGreen(glm::u8vec4 p) {
    return p.g > 200 && p.r < 150 && p.b < 160;
}
bool flashRed(glm::u8vec4 p) {
    return p.r > 180 && p.g < 120 && p.b < 120;
}

TEST_P(FeedbackPicturesTest, TheHintAGatesPopUpAHitAndTheTargetMet) {
    run(90);  // the level loads and fades in; the main menu waits
    kiln::Camera* camera = engine->findObjectOfType<kiln::Camera>();
    ASSERT_NE(camera, nullptr);
    camera->setEnabled(false);
    script->tap(engine->time().frameCount + 1, screen({0.5f, 0.45f}));
    run(40);
    ForwardSwipeHint& hint = *hud().gameObject().getComponent<ForwardSwipeHint>();
    ASSERT_TRUE(hint.IsShowing()) << "a fresh save on the first level";
    auto hinted = cameraPicture("hint.png");
    ASSERT_NE(hinted, nullptr);
    // The hand over the road below the ball, and its label under it.
    EXPECT_GT(countPixels(*hinted, {0.3f, 0.2f, 0.7f, 0.5f}, white), 2500) << "the hand";
    EXPECT_GT(countPixels(*hinted, {0.15f, 0.12f, 0.85f, 0.2f}, white), 1500) << "its label";

    // A quick swipe up the screen: the hint goes; the ball rolls on to the first gate group.
    const std::uint64_t now = engine->time().frameCount;
    script->drag(now + 1, screen({0.5f, 0.25f}), screen({0.5f, 0.55f}), 6);
    run(10);
    EXPECT_FALSE(hint.IsShowing()) << "learnt with the first push forward";
    auto* popup = engine->findObjectOfType<GatePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(runUntil([popup] { return popup->goPopup->activeSelf(); }, 6 * 60))
        << "through a gate";
    run(12);  // the pop-up has popped
    auto taken = cameraPicture("gate_popup.png");
    ASSERT_NE(taken, nullptr);
    // Just above the ball in the middle of the screen, under the next group, in a gain's green.
    EXPECT_GT(countPixels(*taken, {0.25f, 0.35f, 0.75f, 0.75f}, textGreen), 800) << "the gain";
    const std::string counter = hud().txtBall->text();
    EXPECT_NE(counter.find(" / 48"), std::string::npos) << "the HUD shows the target: " << counter;

    // A hit: the screen's edge flashes, "-2" by the pips, two of four left.
    PlayerData::DoDirectDamage(2.0f);
    run(4);
    auto hit = cameraPicture("hit.png");
    ASSERT_NE(hit, nullptr);
    EXPECT_GT(countPixels(*hit, {0.0f, 0.0f, 0.06f, 1.0f}, flashRed), 2000) << "the left edge";
    EXPECT_GT(countPixels(*hit, {0.94f, 0.0f, 1.0f, 1.0f}, flashRed), 2000) << "the right edge";
    EXPECT_LT(countPixels(*hit, {0.3f, 0.3f, 0.7f, 0.7f}, flashRed), 200) << "not over the ball";
    EXPECT_EQ(hud().gameObject().getComponent<HitFeedback>()->ShownHitPoints(), 2);

    // Enough balls for the panel: the counter turns green.
    run(80);  // the flash has faded
    Gate::onEnterGates.raise(Gate::GATE_OPERATION::ADD, 40.0f);
    auto* inside = engine->findObjectOfType<InsideBallHandler>();
    ASSERT_NE(inside, nullptr);
    ASSERT_TRUE(runUntil([] { return PlayerData::currentBalls >= 48; }, 120));
    run(20);  // the counter's bump settles
    auto met = cameraPicture("hud_target.png");
    ASSERT_NE(met, nullptr);
    // The counter, top left, in green.
    EXPECT_GT(countPixels(*met, {0.05f, 0.84f, 0.35f, 0.9f}, textGreen), 300) << "met";
}

}  // namespace
