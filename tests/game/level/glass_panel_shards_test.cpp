// The shards of a broken glass panel lie across the run-out where the coloured balls roll on to
// the gumball machine. Each is as thick as a coloured ball is high to its middle and weighs as
// much as hundreds of them: were the balls to meet them, a ball held up there would miss the
// machine, which stops every ball's rolling one second after the latest arrival. Built on the
// game's own panel and ball templates and its own layers and collision matrix.
#include <gtest/gtest.h>

#include <vector>

#include "game/ball/colorful_ball.h"
#include "game/level/finish_line.h"
#include "game_fixture.h"
#include "kiln/core/object_template.h"
#include "kiln/fx/glass_pane.h"

namespace {

constexpr float kRunOutDegrees = 3.0f;  // as steep as the first level's run-out
constexpr float kPanelAhead = 4.0f;     // metres down the slope from the start
constexpr int kBalls = 12;

class GlassPanelShardsTest : public orbel_test::GameFixture {
protected:
    GlassPanelShardsTest() { frameSeconds = 0.02f; }
    void SetUp() override {
        GameFixture::SetUp();
        addCameras();
        addGlassBall();
        track = &addTrack(30.0f, kRunOutDegrees);
        const kiln::ObjectTemplate* panel =
            engine->loadTemplate("templates/level/breakable_glass.json");
        ASSERT_NE(panel, nullptr);
        const kiln::SceneNode& slope = track->node();
        // On the slope's top face, which passes half a metre below the start.
        const glm::vec3 at = start->position() + slope.transformDirection({0, 0, kPanelAhead}) +
                             slope.transformDirection({0, -0.5f, 0});
        glass = &engine->instantiate(panel->root(), at, slope.rotation());
    }

    // Breaks every damaged pane as the arrivals and the break do, and lets the shards land.
    void breakThePanes() {
        for (int stage = 1; stage <= 3; ++stage) {
            kiln::SceneNode* pane = glass->node().find("Panes/Pane " + std::to_string(stage));
            ASSERT_NE(pane, nullptr);
            pane->object().setActive(true);
            pane->object().getComponent<kiln::GlassPane>()->shatter({0, 0}, {0, 0, 1});
        }
        // Still inside the three seconds in which the panel keeps its wall off.
        step(50);
    }

    // Coloured balls set free across the road a metre before the panel, on the layer the
    // finish line gives them, pushed out and rolling.
    std::vector<ColorfulBall*> releaseBalls() {
        const kiln::ObjectTemplate* red = engine->loadTemplate("templates/ball/coloured_red.json");
        EXPECT_NE(red, nullptr);
        std::vector<ColorfulBall*> balls;
        if (!red) return balls;
        const kiln::SceneNode& slope = track->node();
        for (int i = 0; i < kBalls; ++i) {
            const float across = -3.3f + 6.6f * static_cast<float>(i) / (kBalls - 1);
            const glm::vec3 at =
                start->position() + slope.transformDirection({across, -0.4f, kPanelAhead - 1.0f});
            kiln::SceneObject& copy = engine->instantiate(red->root(), at, slope.rotation());
            balls.push_back(copy.getComponent<ColorfulBall>());
        }
        step();
        FinishLine::onReachedFinishLine.raise();
        for (ColorfulBall* ball : balls) ball->IncreaseVelocityDoubled();
        return balls;
    }
    // Metres down the slope.
    float along(const kiln::SceneNode& node) const {
        return track->node().inverseTransformPoint(node.position()).z;
    }

    kiln::BoxCollider* track = nullptr;
    kiln::SceneObject* glass = nullptr;
};

TEST_F(GlassPanelShardsTest, ColouredBallsRollThroughTheShardsOfABrokenPanel) {
    breakThePanes();
    const std::vector<ColorfulBall*> balls = releaseBalls();
    ASSERT_EQ(balls.size(), static_cast<std::size_t>(kBalls));
    // Rolling freely, a ball covers the metre to the panel and another past it in a third of a
    // second.
    step(25);
    const float panel = along(glass->node());
    for (const ColorfulBall* ball : balls) {
        EXPECT_GT(along(ball->node()), panel + 1.0f)
            << "the ball " << track->node().inverseTransformPoint(ball->node().position()).x
            << " m across is held up at the panel";
    }
}

}  // namespace
