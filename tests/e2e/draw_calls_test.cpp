// How many draw calls a frame of play costs: the first level drawn offscreen while the ball rolls
// down it, GL 3.3 core and ES 3.0 alike. The road's pieces share their materials and are drawn
// instanced, a few calls for the whole track; a phone's driver pays for every call.
#include <algorithm>

#include "game/ball/orbel_controller.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"
#include "picture_fixture.h"

namespace {

class DrawCallsTest : public orbel_test::PictureTest {};
INSTANTIATE_TEST_SUITE_P(, DrawCallsTest, kiln::test::kBothGlApis, kiln::test::glApiTestName);

TEST_P(DrawCallsTest, AFrameOfPlayTakesAtMostAHundredDrawCalls) {
    run(90);
    const std::uint64_t now = engine->time().frameCount;
    script->tap(now + 1, screen({0.5f, 0.45f}));
    script->drag(now + 10, screen({0.5f, 0.3f}), screen({0.5f, 0.42f}), 10);
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        run(1);
        most = std::max(most, app->renderSystem()->stats().drawCalls);
    }
    OrbelController* ball = engine->findObjectOfType<OrbelController>();
    ASSERT_NE(ball, nullptr);
    EXPECT_GT(ball->node().position().z, 5.0f) << "rolling down the track";
    EXPECT_LE(most, 100);
}

}  // namespace
