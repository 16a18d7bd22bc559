/*
 * Finds the cheapest way over a cost grid row by row, then tells how far along it the ball can
 * steer straight. The first function fills in the least cost of reaching each cell and the column
 * it was reached from, and reads the route backwards from the last row. The second takes such a
 * route and tests ever nearer rows.
 */
#include "app/autopilot/route_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {

std::vector<int> planRoute(const CostGrid& grid, int startCol, int maxShift, float shiftCost) {
    if (grid.rows <= 0 || grid.cols <= 0) return {};
    startCol = std::clamp(startCol, 0, grid.cols - 1);
    constexpr float kUnreached = std::numeric_limits<float>::infinity();
    std::vector<float> total(grid.cost.size(), kUnreached);
    // The column in the row before on the cheapest way to each cell.
    std::vector<int> from(grid.cost.size(), -1);
    // The ball is where it is: its own cell costs nothing, whatever lies there.
    total[static_cast<std::size_t>(startCol)] = 0.0f;
    for (int row = 1; row < grid.rows; ++row) {
        for (int col = 0; col < grid.cols; ++col) {
            const std::size_t here = static_cast<std::size_t>(row * grid.cols + col);
            for (int shift = -maxShift; shift <= maxShift; ++shift) {
                const int prev = col + shift;
                if (prev < 0 || prev >= grid.cols) continue;
                const float before = total[static_cast<std::size_t>((row - 1) * grid.cols + prev)];
                if (before == kUnreached) continue;
                // A blocked cell costs a large but finite sum, so a route still comes out when a
                // whole row is blocked.
                const float through =
                    before + grid.at(row, col) + shiftCost * static_cast<float>(std::abs(shift));
                if (through < total[here]) {
                    total[here] = through;
                    from[here] = prev;
                }
            }
        }
    }
    const int last = grid.rows - 1;
    int col = 0;
    for (int c = 1; c < grid.cols; ++c) {
        // Of equal ends the one nearer the ball's line: fewer needless moves.
        const float a = total[static_cast<std::size_t>(last * grid.cols + c)];
        const float b = total[static_cast<std::size_t>(last * grid.cols + col)];
        if (a < b || (a == b && std::abs(c - startCol) < std::abs(col - startCol))) col = c;
    }
    std::vector<int> route(static_cast<std::size_t>(grid.rows));
    for (int row = last; row >= 0; --row) {
        route[static_cast<std::size_t>(row)] = col;
        // Needs a `maxShift` of at least 0: then going straight on reaches every row from
        // `startCol`, and no -1 is met here.
        if (row > 0) col = from[static_cast<std::size_t>(row * grid.cols + col)];
    }
    return route;
}

int straightAimRow(const std::vector<int>& route, int upTo, int slack) {
    upTo = std::min(upTo, static_cast<int>(route.size()) - 1);
    for (int aim = upTo; aim > 1; --aim) {
        const float start = static_cast<float>(route[0]);
        // With columns 12, 12, 12, 14 and slack 1, aiming at row 3 gives a step of 2/3; row 2 lies
        // 1.33 off the line, so the answer is 2.
        const float step = static_cast<float>(route[static_cast<std::size_t>(aim)] - route[0]) /
                           static_cast<float>(aim);
        bool onRoute = true;
        for (int row = 1; row < aim && onRoute; ++row) {
            const float line = start + step * static_cast<float>(row);
            onRoute = std::abs(static_cast<float>(route[static_cast<std::size_t>(row)]) - line) <=
                      static_cast<float>(slack);
        }
        if (onRoute) return aim;
    }
    // No row lies between 0 and 1, so row 1 needs no test. An empty route gives -1.
    return std::min(upTo, 1);
}

}  // namespace autopilot
