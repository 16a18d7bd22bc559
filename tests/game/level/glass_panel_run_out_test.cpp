// A glass panel in the run-out, on the game's own panel and ball templates and its own layers and
// collision matrix. Unbroken, its wall holds every coloured ball that rolls into it, however
// fast: the wall is thinner than a ball crosses in one step. Broken, its shards lie across the
// run-out where the balls roll on to the gumball machine; each is as thick as a coloured ball is
// high to its middle and weighs as much as hundreds of them: were the balls to meet them, a ball
// held up there would miss the machine, which stops every ball's rolling one second after the
// latest arrival.
#include <gtest/gtest.h>

#include <vector>

#include "game/ball/colorful_ball.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game_fixture.h"
#include "kiln/core/object_template.h"
#include "kiln/fx/glass_pane.h"

namespace {

constexpr float kRunOutDegrees = 3.0f;  // as steep as the first level's run-out
constexpr float kPanelAhead = 4.0f;     // metres down the slope from the start
constexpr int kBalls = 12;

class GlassPanelTest : public orbel_test::GameFixture {
protected:
    GlassPanelTest() { frameSeconds = 0.02f; }
    void SetUp() override {
        GameFixture::SetUp();
        addCameras();
        addGlassBall();
        track = &addTrack(30.0f, kRunOutDegrees);
        track->setSize({9.0f, 1.0f, 30.0f});  // as wide as the panel, as a run-out is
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

    // `count` coloured balls set free across the road, in rows from `before` metres before the
    // panel, on the layer the finish line gives them, pushed out and rolling.
    std::vector<ColorfulBall*> releaseBalls(int count = kBalls, float before = 1.0f) {
        const kiln::ObjectTemplate* red = engine->loadTemplate("templates/ball/coloured_red.json");
        EXPECT_NE(red, nullptr);
        std::vector<ColorfulBall*> balls;
        if (!red) return balls;
        const kiln::SceneNode& slope = track->node();
        constexpr int kRow = 12;
        for (int i = 0; i < count; ++i) {
            const float across = -3.3f + 6.6f * static_cast<float>(i % kRow) / (kRow - 1);
            const float back = before + 0.3f * static_cast<float>(i / kRow);
            const glm::vec3 at =
                start->position() + slope.transformDirection({across, -0.4f, kPanelAhead - back});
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

// A panel of 54, the seventh level's first, reached with one ball fewer: the balls hit its wall
// at 7 to 13 m/s, and none gets through to the machine.
TEST_F(GlassPanelTest, AnUnbrokenPanelHoldsEveryBallThatRollsIntoIt) {
    auto* counter = glass->getComponentInChildren<BreakableGlass>();
    ASSERT_NE(counter, nullptr);
    counter->requiredBalls = 54;
    const kiln::Ref<BreakableGlass> standing(counter);
    step(160);  // the wall and the counter come on 3 s after the panel starts
    const std::vector<ColorfulBall*> balls = releaseBalls(53, 3.0f);
    float fastest = 0.0f;
    const float panel = along(glass->node());
    for (int i = 0; i < 100; ++i) {
        step();
        for (const ColorfulBall* ball : balls) {
            const auto* body = ball->gameObject().getComponent<kiln::Rigidbody>();
            fastest = std::max(fastest, glm::length(body->velocity()));
        }
    }
    EXPECT_GT(fastest, 7.0f) << "as fast as the balls roll out of the glass ball";
    // Past the wall, which stands 4 to 12 cm beyond the panel's middle.
    int through = 0;
    for (const ColorfulBall* ball : balls) through += along(ball->node()) > panel + 0.3f ? 1 : 0;
    EXPECT_EQ(through, 0) << through << " of 53 balls went through the unbroken panel";
    EXPECT_TRUE(standing) << "53 balls do not break a panel of 54";
}

TEST_F(GlassPanelTest, ColouredBallsRollThroughTheShardsOfABrokenPanel) {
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
