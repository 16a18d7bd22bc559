#include "app/autopilot/route_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using autopilot::CostGrid;
using autopilot::planRoute;

// A grid drawn as text, the first row nearest the ball: '#' blocked, 'o' an obstacle, '+' a
// reward, '.' open road.
CostGrid draw(const std::vector<std::string>& rows) {
    CostGrid grid(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            const char cell = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            grid.at(r, c) = cell == '#'   ? CostGrid::kBlocked
                            : cell == 'o' ? 50.0f
                            : cell == '+' ? -20.0f
                                          : 0.0f;
        }
    }
    return grid;
}

TEST(RoutePlannerTest, KeepsItsLineOnOpenRoad) {
    const CostGrid grid = draw({"#.....#", "#.....#", "#.....#"});
    EXPECT_EQ(planRoute(grid, 3, 1, 0.3f), (std::vector<int>{3, 3, 3}));
}

TEST(RoutePlannerTest, GoesRoundObstaclesAndEdgesAsFarAsItCanMoveEachRow) {
    // An obstacle ahead on the ball's line: it moves aside a column a row, in time.
    const CostGrid obstacle = draw({"#.....#", "#.....#", "#.....#", "#..o..#", "#.....#"});
    const std::vector<int> around = planRoute(obstacle, 3, 1, 0.3f);
    EXPECT_NE(around[3], 3);
    for (std::size_t r = 1; r < around.size(); ++r)
        EXPECT_LE(std::abs(around[r] - around[r - 1]), 1);

    // The road narrows to the left: the route follows it and never enters a blocked cell.
    const CostGrid narrowing = draw({"#.....#", "#....##", "#...###", "#..####", "#..####"});
    const std::vector<int> along = planRoute(narrowing, 4, 1, 0.3f);
    for (std::size_t r = 1; r < along.size(); ++r) {
        EXPECT_LT(narrowing.at(static_cast<int>(r), along[r]), CostGrid::kBlocked) << "row " << r;
    }
}

TEST(RoutePlannerTest, TakesARewardOnlyWhenItIsWorthTheDetour) {
    // A reward two columns aside, reachable: taken.
    const std::vector<int> taken =
        planRoute(draw({"#.....#", "#.....#", "#.+...#", "#.....#"}), 4, 1, 0.3f);
    EXPECT_EQ(taken[2], 2);
    // The same reward with obstacles on every way to it in time costs more than it gives: left.
    const std::vector<int> left =
        planRoute(draw({"#.....#", "#..o..#", "#.+o..#", "#.....#"}), 4, 1, 0.3f);
    EXPECT_NE(left[2], 2);
    EXPECT_NE(left[1], 3);
}

TEST(RoutePlannerTest, StartsFromTheBallEvenOnABadCellAndCopesWithEmptyGrids) {
    const CostGrid grid = draw({"###o###", "#.....#"});
    EXPECT_EQ(planRoute(grid, 3, 1, 0.3f).front(), 3);
    EXPECT_TRUE(planRoute(CostGrid(0, 0), 0, 1, 0.3f).empty());
    EXPECT_EQ(planRoute(grid, 99, 1, 0.3f).front(), 6) << "a start off the grid is its side";
}

// The ball heads for a point ahead on its route, but never past a turn of the route: heading
// past the turn into a gate (or out of it, onto the next thing) would cut the corner through
// the gate beside it.
TEST(RoutePlannerTest, AimsNoFartherThanTheRouteGoesStraight) {
    using autopilot::straightAimRow;
    struct Case {
        std::vector<int> route;
        int upTo;
        int aim;
    };
    const std::vector<Case> cases = {
        {{5, 5, 5, 5, 5, 5, 5, 5}, 6, 6},  // straight on: as far as asked
        {{5, 6, 7, 8, 9, 10, 11}, 6, 6},   // a steady slant is straight too
        {{5, 5, 5, 5, 1, 1, 1, 1}, 6, 3},  // through the gate ahead, then off: the gate first
        {{5, 5, 5, 9, 9, 9, 9, 9}, 6, 2},  // the other way
        {{5, 5, 5}, 6, 2},                 // a short route: its end
        {{5, 9, 9, 9}, 3, 1},              // turning at once: the next row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(straightAimRow(c.route, c.upTo, 1), c.aim)
            << "route of " << c.route.size() << " rows, up to row " << c.upTo;
    }
}

}  // namespace
