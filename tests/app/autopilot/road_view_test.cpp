// What the autopilot sees of a small hand-made track: a road with an open left edge and a wall
// on the right, a crate on the middle line, and a row of three gates after it.
#include "app/autopilot/road_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot/route_planner.h"
#include "game/ball/orbel_controller.h"
#include "game/level/gate.h"
#include "game/level/obstacle.h"
#include "game_fixture.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/rigidbody.h"

namespace {

using autopilot::CostGrid;
using autopilot::RoadView;

class RoadViewTest : public orbel_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        box("Road", {0.0f, 0.0f, 25.0f}, {8.0f, 1.0f, 60.0f}, "Ground");
        box("Wall", {4.25f, 0.85f, 25.0f}, {0.5f, 1.7f, 60.0f}, "Ground");
        box("Crate", {0.0f, 1.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, "Default")
            .addComponent<Obstacle>()
            .damage = 1.0f;
        const kiln::ObjectTemplate* gates = engine->loadTemplate("templates/level/gate_group.json");
        ASSERT_NE(gates, nullptr);
        kiln::SceneObject& row = engine->instantiate(gates->root(), {0.0f, 0.5f, 18.0f}, {});
        gate(row, "Left Gate", Gate::GATE_OPERATION::MULTIPLY, 2.0f);
        gate(row, "Middle Gate", Gate::GATE_OPERATION::ADD, 10.0f);
        gate(row, "Right Gate", Gate::GATE_OPERATION::SUB, 3.0f);

        addGlassBall({0.0f, 1.0f, 0.0f}).RigidBody().setUseGravity(false);
        engine->runFrames(2);  // colliders in the world, gate labels written
        view.look(*engine, *glassBall);
    }
    kiln::SceneObject& box(const char* name, glm::vec3 at, glm::vec3 size, const char* layer) {
        kiln::SceneObject& object = engine->createObject(name);
        object.setLayer(engine->project().layerIndex(layer));
        object.node().setPosition(at);
        object.addComponent<kiln::BoxCollider>().setSize(size);
        return object;
    }
    static void gate(kiln::SceneObject& row, const char* name, Gate::GATE_OPERATION operation,
                     float factor) {
        Gate* made = row.node().find(name)->object().getComponent<Gate>();
        made->gateOperation = operation;
        made->operationFactor = factor;
    }
    // The cell of row `row` (metres ahead of the ball) at `x` metres right of it.
    float cost(int row, float x) const {
        return view.grid().at(row, RoadView::kMiddleCol + static_cast<int>(x / RoadView::kColStep));
    }

    RoadView view;
};

TEST_F(RoadViewTest, TheRoadsEdgeAndTheWallAreBlockedAndTheRoadBetweenIsOpen) {
    EXPECT_GE(cost(5, -5.0f), CostGrid::kBlocked) << "beyond the open edge";
    EXPECT_GE(cost(5, -4.5f), CostGrid::kBlocked) << "next to it";
    EXPECT_GE(cost(5, 4.0f), CostGrid::kBlocked) << "on the wall";
    EXPECT_GE(cost(5, 3.5f), CostGrid::kBlocked) << "against the wall";
    EXPECT_EQ(cost(2, 0.0f), 0.0f) << "the middle of the road, short of the gates' lanes";
    EXPECT_LT(cost(5, -2.5f), CostGrid::kBlocked);
    EXPECT_LT(cost(5, 2.5f), CostGrid::kBlocked);
    EXPECT_GT(cost(5, 2.5f), cost(5, 1.0f)) << "nearer the wall costs a little more";
}

TEST_F(RoadViewTest, TheCrateCostsAndTheBestGateEarns) {
    EXPECT_GT(cost(10, 0.0f), 100.0f) << "a hit point lost on the crate";
    EXPECT_GT(cost(10, 0.5f), 100.0f) << "the ball would touch it";
    EXPECT_LT(cost(10, -2.5f), 10.0f) << "clear of it";
    // No balls yet: +10 beats x2 and -3.
    EXPECT_LT(cost(18, 0.0f), 0.0f) << "the +10 gate";
    EXPECT_GT(cost(18, -2.5f), 0.0f) << "the x2 gate";
    EXPECT_GT(cost(18, 2.5f), 0.0f) << "the -3 gate";
    // And the lane into it a little, so that the ball is on its line in good time.
    EXPECT_LT(cost(15, 0.0f), 0.0f);
    EXPECT_LT(cost(15, 0.0f), cost(15, -2.5f));

    // The route goes round the crate and through the +10 gate.
    const std::vector<int> route = autopilot::planRoute(view.grid(), RoadView::kMiddleCol, 1, 0.3f);
    EXPECT_LT(view.grid().at(10, route[10]), 100.0f);
    EXPECT_NEAR(static_cast<float>(route[18] - RoadView::kMiddleCol) * RoadView::kColStep, 0.0f,
                0.5f);
}

// A sweeper's blade going across the road: the autopilot, like a player watching it, keeps off
// all the ground it has been seen to sweep, not only where the blade is at the last look.
TEST_F(RoadViewTest, AMovingObstacleCostsAllTheGroundItHasSwept) {
    kiln::SceneObject& blade = box("Blade", {-2.5f, 1.0f, 5.0f}, {1.5f, 1.0f, 0.3f}, "Default");
    blade.addComponent<Obstacle>().damage = 1.0f;
    // The view looks for new things on the track every few looks: it has found the blade by the
    // time the blade sets off.
    for (const float x : {-2.5f, -2.5f, -2.5f, -2.5f, -2.0f, -1.5f, -1.0f, -0.5f, 0.0f}) {
        blade.node().setPosition({x, 1.0f, 5.0f});
        view.look(*engine, *glassBall);
    }
    EXPECT_GT(cost(5, 0.0f), 100.0f) << "where the blade is now";
    EXPECT_GT(cost(5, -2.5f), 100.0f) << "where it was a few looks ago";
    EXPECT_GT(cost(5, -1.5f), 100.0f) << "between";
    EXPECT_LT(cost(5, 2.5f), 100.0f) << "where it has not been";

    // Seen once, where it stands now, it costs only there.
    RoadView fresh;
    fresh.look(*engine, *glassBall);
    EXPECT_GT(fresh.grid().at(5, RoadView::kMiddleCol), 100.0f);
    EXPECT_LT(fresh.grid().at(5, RoadView::kMiddleCol - 5), 100.0f);

    // What stands still costs where it stands, however long it is watched.
    for (int look = 0; look < 30; ++look) view.look(*engine, *glassBall);
    EXPECT_LT(cost(5, -2.5f), 100.0f) << "swept too long ago to count";
    EXPECT_GT(cost(5, 0.0f), 100.0f);
}

}  // namespace
