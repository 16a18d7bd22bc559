// RoutePlanner: the line to take across the road ahead. The road is a grid of rows (one every
// `rowStep` metres ahead of the ball) and columns (lateral places across it); every cell has a
// cost: an edge or a wall is impassable, obstacles cost much, a good gate or a coin earns. The
// route is the cheapest walk from the ball's cell through every row, moving at most `maxShift`
// columns from one row to the next, as a rolling ball can. Pure and small, so it is tested on
// hand-made grids.
#pragma once

#include <cstddef>
#include <vector>

namespace autopilot {

struct CostGrid {
    static constexpr float kBlocked = 1e6f;  // an edge, a wall, a drop

    CostGrid(int rows, int cols)
        : rows(rows), cols(cols), cost(static_cast<std::size_t>(rows * cols)) {}
    float& at(int row, int col) { return cost[static_cast<std::size_t>(row * cols + col)]; }
    float at(int row, int col) const { return cost[static_cast<std::size_t>(row * cols + col)]; }

    int rows;
    int cols;
    std::vector<float> cost;
};

// The column to be at in each row, row 0 being `startCol`. Sideways moves cost `shiftCost` per
// column, so that of equal lines the straighter one wins.
std::vector<int> planRoute(const CostGrid& grid, int startCol, int maxShift, float shiftCost);

// The farthest row, up to `upTo`, that the ball can head for in a straight line without leaving
// `route` on the way by more than `slack` columns: where the route turns before it (into a gate,
// round a crate), heading for a point past the turn cuts the corner through what the route goes
// round.
int straightAimRow(const std::vector<int>& route, int upTo, int slack);

}  // namespace autopilot
