// RoadView: the road ahead of the glass ball as the player sees it, scored cell by cell for the
// route planner. The rows follow the road: each is laid across the road piece under it, one metre
// after the other. A cell is blocked where a ray cast down finds no road (an edge, a gap) or a
// step up (a wall); obstacles, side walls and fans cost by what they do to the ball, a moving
// obstacle (a sweeper's blade) over all the ground it has been seen to sweep; the best
// gate of each row of gates, for the count the ball carries now, and coins and ball pick-ups
// that lie on a safe line earn.
#pragma once

#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

#include "app/autopilot/gate_choice.h"
#include "app/autopilot/route_planner.h"
#include "kiln/core/ref.h"

class Ball;
class Coin;
class Fan;
class Gate;
class GateIgnoreChecker;
class Obstacle;
class OrbelController;
class Pool;

namespace kiln {
class Collider;
class Engine;
}  // namespace kiln

namespace autopilot {

class RoadView {
public:
    static constexpr int kRows = 26;
    static constexpr float kRowStep = 1.0f;  // metres between rows
    static constexpr int kCols = 25;
    static constexpr float kColStep = 0.5f;       // metres between cells of a row
    static constexpr int kMiddleCol = kCols / 2;  // the ball's own line

    explicit RoadView(GateStrategy gateStrategy = GateStrategy::Best);

    // Looks at the road ahead of `ball`, starting from the heading last seen; the road piece
    // under the ball gives the new one.
    void look(kiln::Engine& engine, const OrbelController& ball);

    const CostGrid& grid() const { return grid_; }
    // The world point of a cell, at the height of the ball's row.
    glm::vec3 cellPoint(int row, int col) const;
    // The way down the track under the ball, horizontal.
    glm::vec3 heading() const { return heading_; }
    void setHeading(glm::vec3 heading);

private:
    struct Row {
        glm::vec3 origin;   // on the ball's line
        glm::vec3 forward;  // horizontal, unit
        glm::vec3 right;
    };
    void layRows(kiln::Engine& engine, glm::vec3 ballPosition);
    void scanFloor(kiln::Engine& engine);
    void scoreObstacles();
    void scoreGates(const OrbelController& ball);
    void scorePickUps();
    // Adds `cost` to the cells within `radius` metres of `point` that are not blocked.
    void addAround(glm::vec3 point, float radius, float cost);
    // Adds `cost` to the cells of the lane that leads to `point` along `forward`: up to `length`
    // metres before it and within `radius` metres of its line.
    void addLaneTo(glm::vec3 point, glm::vec3 forward, float length, float radius, float cost);
    // The ground a collider has been seen to sweep over the last looks.
    struct Sweep {
        std::vector<glm::vec3> shifts;  // from where it is now to the places it was at
        float stride = 0.0f;            // the farthest it went from one look to the next
    };
    // Adds `cost` to every cell from which the ball would come within its clearance of `collider`,
    // where it is now or anywhere along its `sweep` (with a stride more room: between two looks
    // it may have gone a little beyond the places seen).
    void addWhereTouching(const kiln::Collider& collider, float cost, const Sweep& sweep);
    const Sweep& sweptBy(const kiln::Collider& collider);
    // What lies on the track, looked for again every few looks (pick-ups come and go).
    void findTrackElements(kiln::Engine& engine);

    struct TrackElements {
        std::vector<kiln::Ref<Obstacle>> obstacles;
        std::vector<kiln::Ref<Fan>> fans;
        std::vector<kiln::Ref<Pool>> pools;
        std::vector<kiln::Ref<GateIgnoreChecker>> gateRows;
        std::vector<kiln::Ref<Gate>> gates;
        std::vector<kiln::Ref<Coin>> coins;
        std::vector<kiln::Ref<Ball>> pickUps;
    };
    TrackElements elements_;
    int looksSinceSearch_ = 0;

    // Where each obstacle's colliders were at the last looks: a player who watches a sweeper
    // keeps off the whole of its sweep, not only where its blade is this instant.
    struct Sightings {
        kiln::Ref<const kiln::Collider> collider;
        std::vector<glm::vec3> places;  // the latest last
        Sweep sweep;                    // of the distinct ones
        int look = 0;
    };
    std::unordered_map<const kiln::Collider*, Sightings> sightings_;
    int looks_ = 0;
    kiln::Ref<const OrbelController> lastBall_;

    GateStrategy gateStrategy_;
    CostGrid grid_;
    std::vector<float> heights_;  // of the road in each cell; NaN where none was found
    std::vector<Row> rows_;
    glm::vec3 heading_{0.0f, 0.0f, 1.0f};
};

}  // namespace autopilot
