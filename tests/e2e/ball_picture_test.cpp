// The glass ball drawn offscreen while it rolls down the first level, cracked, with coloured balls
// inside: the README's picture. The picture is checked for what must show and written as a PNG to
// $ORBEL_SCREENSHOT_DIR/ball.png (docs/screenshots for the README) or to a throw-away folder.
// Drawn on GL 3.3 core and on ES 3.0, each checked the same way.
#include <algorithm>

#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/player_data.h"
#include "game/ui/ingame/forward_swipe_hint.h"
#include "kiln/core/engine.h"
#include "picture_fixture.h"

namespace {

using orbel_test::colourful;
using orbel_test::countPixels;

class BallPictureTest : public orbel_test::PictureTest {};
INSTANTIATE_TEST_SUITE_P(, BallPictureTest, kiln::test::kBothGlApis, kiln::test::glApiTestName);

// Cracks: dark, nearly grey lines over the glass.
bool crackLine(glm::u8vec4 p) {
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return high < 170 && high - low < 60;
}

TEST_P(BallPictureTest, TheBallRollingCrackedWithColouredBallsInside) {
    // A player who has learnt the forward swipe: no hint's hand over the road.
    engine->preferences().setInt(ForwardSwipeHint::kLearntPreference, 1);
    run(90);
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 1, screen({0.5f, 0.45f}));
    for (int k = 0; k < 2; ++k) {
        script->drag(now + 10 + 40 * static_cast<std::uint64_t>(k), screen({0.5f, 0.3f}),
                     screen({0.5f, 0.42f}), 10);
    }
    // A gate's worth of coloured balls, then three of the four hit points lost.
    auto* inside = engine->findObjectOfType<InsideBallHandler>();
    ASSERT_NE(inside, nullptr);
    inside->startTask(inside->AddBallInside(40));
    run(90);
    auto intact = picture(scratch.path() / "ball_intact.png");
    PlayerData::DoDirectDamage(3.0f);
    run(100);  // the hit's flash round the screen's edge and its "-3" have faded
    auto cracked = picture(kept("ball.png"));
    ASSERT_NE(intact, nullptr);
    ASSERT_NE(cracked, nullptr);

    OrbelController* ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(ball->node().position().z, 10.0f) << "rolling down the track";
    EXPECT_GE(ball->BallCount(), 40) << "the added balls, and any the track gave";
    // The ball is framed in the middle of the screen, a little below its centre.
    const glm::vec4 around{0.3f, 0.3f, 0.7f, 0.55f};
    const int coloured = countPixels(*cracked, around, colourful);
    EXPECT_GT(coloured, 1200) << "coloured balls show inside: " << coloured;
    const int before = countPixels(*intact, around, crackLine);
    const int after = countPixels(*cracked, around, crackLine);
    EXPECT_GT(after, before + 400) << "cracks show on the glass: " << before << " then " << after;
}

}  // namespace
