// The first level drawn offscreen while the glass ball rolls down the middle of the road: it
// collects the ball pick-up, sees the first gate group ahead with its green and red planes and
// labels, and passes the middle gate, after which the group has counted once. The pictures are
// checked for what must show and written as PNGs to $ORBEL_SCREENSHOT_DIR (docs/screenshots for
// the README) or to a throw-away folder. Drawn on GL 3.3 core and on ES 3.0, each checked the
// same way.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/ball/orbel_controller.h"
#include "game/level/gate.h"
#include "game/level/level.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "picture_fixture.h"

namespace {

using orbel_test::countPixels;

class GatesPictureTest : public orbel_test::PictureTest {
protected:
    // Runs until the ball has rolled past `z`, for at most 20 s. The world is not drawn
    // meanwhile (the emulated GPU would spend most of the test on frames nobody looks at).
    void runUntilBallPasses(float z) {
        kiln::Camera* camera = engine->findObjectOfType<kiln::Camera>();
        ASSERT_NE(camera, nullptr);
        camera->setEnabled(false);
        for (int frames = 0; frames < 20 * 60 && ball->node().position().z < z; ++frames) run(1);
        camera->setEnabled(true);
        ASSERT_GE(ball->node().position().z, z) << "the ball rolls down the road";
    }
    kiln::SceneNode& levelNode(const std::string& path) {
        Level* level = engine->findObjectOfType<Level>();
        kiln::SceneNode* node = level ? level->node().find(path) : nullptr;
        if (!node) throw std::runtime_error("no " + path + " in the level");
        return *node;
    }
    Gate& gateOf(const std::string& path) {
        Gate* gate = levelNode(path).object().getComponent<Gate>();
        if (!gate) throw std::runtime_error("no gate at " + path);
        return *gate;
    }

    OrbelController* ball = nullptr;
};
INSTANTIATE_TEST_SUITE_P(, GatesPictureTest, kiln::test::kBothGlApis, kiln::test::glApiTestName);

bool greenPlane(glm::u8vec4 p) {
    return p.g > p.r + 50 && p.g > p.b + 40;
}
bool redPlane(glm::u8vec4 p) {
    return p.r > p.g + 70 && p.r > p.b + 60;
}
bool coinGold(glm::u8vec4 p) {
    return p.r > 200 && p.g > 130 && p.b < 90;
}
bool whiteLabel(glm::u8vec4 p) {
    return std::min({p.r, p.g, p.b}) > 235;
}

TEST_P(GatesPictureTest, TheBallPicksUpBallsAndMeetsAGateGroupThatCountsOnce) {
    run(90);
    ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    const kiln::SceneNode& pickUp = levelNode("Gates and Pickups/Ball Pickup 1");
    const kiln::SceneNode& group = levelNode("Gates and Pickups/Gate Group 1");
    // The ball waits a few metres up the road from the ball pick-up, in line with it.
    ball->node().parent()->setPosition(pickUp.position() - 4.0f * pickUp.forward() +
                                       0.6f * pickUp.up());
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 1, screen({0.5f, 0.45f}));
    for (int k = 0; k < 6; ++k) {
        script->drag(now + 10 + 30 * static_cast<std::uint64_t>(k), screen({0.5f, 0.3f}),
                     screen({0.5f, 0.5f}), 10);
    }

    run(40);  // the camera has blended to the main framing
    auto before = picture(kept("pickups.png"));
    ASSERT_NE(before, nullptr);
    EXPECT_GT(countPixels(*before, {0.0f, 0.3f, 1.0f, 0.75f}, coinGold), 300) << "the coins";

    runUntilBallPasses(pickUp.position().z + 1.0f);
    auto pickedUp = picture(kept("ball_pickup.png"));
    ASSERT_NE(pickedUp, nullptr);
    const int pickUpBalls = 5;
    EXPECT_EQ(ball->BallCount(), pickUpBalls);

    runUntilBallPasses(group.position().z - 7.0f);  // the group ahead
    auto ahead = picture(kept("gates.png"));
    ASSERT_NE(ahead, nullptr);
    const glm::vec4 upper{0.0f, 0.45f, 1.0f, 1.0f};
    EXPECT_GT(countPixels(*ahead, upper, greenPlane), 2000) << "green planes of + and x gates";
    EXPECT_GT(countPixels(*ahead, upper, redPlane), 800) << "the red plane of the - gate";
    EXPECT_GT(countPixels(*ahead, upper, whiteLabel), 300) << "the labels";

    Gate& left = gateOf("Gates and Pickups/Gate Group 1/Left Gate");
    Gate& middle = gateOf("Gates and Pickups/Gate Group 1/Middle Gate");
    Gate& right = gateOf("Gates and Pickups/Gate Group 1/Right Gate");
    runUntilBallPasses(group.position().z + 3.0f);  // through the middle gate and the checker
    run(30);
    EXPECT_TRUE(middle.IsTouched());
    EXPECT_TRUE(left.IsTouched()) << "retired by the checker";
    EXPECT_TRUE(right.IsTouched()) << "retired by the checker";
    EXPECT_EQ(ball->BallCount(), 2 * pickUpBalls) << "x2 once, and nothing from the others";
}

}  // namespace
