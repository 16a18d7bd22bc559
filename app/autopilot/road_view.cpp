#include "app/autopilot/road_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <optional>

#include "app/autopilot/gate_choice.h"
#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/ball.h"
#include "game/level/coin.h"
#include "game/level/fan.h"
#include "game/level/gate.h"
#include "game/level/gate_ignore_checker.h"
#include "game/level/obstacle.h"
#include "game/level/pool.h"
#include "game/level/side_wall.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/physics_system.h"
#include "kiln/ui/text.h"

namespace autopilot {

namespace {

constexpr float kBallRadius = 0.5f;
// Room kept between the ball and anything it should not touch.
constexpr float kClearance = kBallRadius + 0.15f;
// A floor this much higher than the road beside it is a wall's top, not road.
constexpr float kWallStep = 0.5f;
// The cell next to an edge or a wall (the edge lies somewhere between them) is as bad as the
// edge; up to kEdgeComfort cells away they cost a little, so that the ball keeps off the edges
// when nothing draws it there.
constexpr int kEdgeCells = 1;
constexpr int kEdgeComfort = 4;
// The road beside a cell, for telling a wall's top from the road.
constexpr int kWallSight = 2;
constexpr float kEdgeCost = 2.0f;
// A turn of the road piece under a row beyond this is not the road turning (a piece laid
// across, a platform): the heading goes on as before.
constexpr float kMostTurnCos = 0.8f;  // about 37 degrees

constexpr float kSideWallCost = 25.0f;
constexpr float kObstacleCost = 30.0f;
constexpr float kCostPerDamage = 120.0f;
constexpr float kThrowBackCost = 40.0f;
constexpr float kFanCost = 8.0f;
constexpr float kGateReward = 80.0f;
// The lane into the chosen gate earns a little per cell, so that the route goes onto the gate's
// line well before it, while the ball can still move across, rather than at the last metres.
constexpr float kGateLaneReward = 3.0f;
constexpr float kGateLaneLength = 8.0f;
constexpr float kWorseGateCost = 80.0f;
constexpr float kCoinReward = 6.0f;
constexpr float kBallPickUpReward = 10.0f;
constexpr float kRewardPerBall = 2.0f;
// Gate rows this far ahead (along the track) take part in the choice of the next one.
constexpr float kGateSight = 80.0f;
constexpr std::size_t kGateRowsWeighed = 4;
constexpr int kSearchEvery = 4;  // looks
// How long an obstacle's places are remembered: a little longer than a sweeper's blade takes to
// go across and back, so that the whole of its sweep is known by the time the ball comes to it.
constexpr int kSweepMemory = 20;  // looks
// Places nearer than this to one already weighed add nothing: a cell is half a metre across.
constexpr float kSamePlace = 0.25f;

template <class T>
std::vector<kiln::Ref<T>> refsTo(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

std::optional<glm::vec3> flatUnit(glm::vec3 v) {
    const glm::vec3 f = flat(v);
    const float length = glm::length(f);
    if (length < 1e-3f) return std::nullopt;
    return f / length;
}

glm::vec3 rightOf(glm::vec3 forward) {
    return {forward.z, 0.0f, -forward.x};
}

// Where the road lies under points of the look, seen by ray casts from a little above each point
// down to a drop deeper than any the ball could roll down between two rows. Made once for each
// look: the casts are most of its work.
class FloorProbe {
public:
    explicit FloorProbe(kiln::Engine& engine)
        : physics_(engine.system<kiln::PhysicsSystem>()),
          layers_(engine.project().layerMask({"Ground", "Ramp", "Water"})) {}

    std::optional<kiln::RaycastHit> below(glm::vec3 point) const {
        constexpr float kAbove = 3.0f;
        constexpr float kBelow = 5.0f;
        // Looking makes nothing: a scene with no physics has no road to see.
        if (!physics_) return std::nullopt;
        return physics_->raycast(point + glm::vec3(0.0f, kAbove, 0.0f), {0.0f, -1.0f, 0.0f},
                                 kAbove + kBelow, layers_, false);
    }

private:
    kiln::PhysicsSystem* physics_;
    kiln::LayerMask layers_;
};

// Whether a ball centred at a point comes within a margin of one collider; the collider's frame
// is read once for the many cells it is asked about.
class Reach {
public:
    explicit Reach(const kiln::Collider& collider)
        : shape_(collider.shape()),
          centre_(collider.center()),
          scale_(glm::abs(collider.node().lossyScale())),
          toLocal_(collider.node().worldToLocal()),
          worldCentre_(collider.node().transformPoint(centre_)) {}

    bool touches(glm::vec3 point, float margin) const {
        if (shape_.kind == kiln::ShapeKind::Box) {
            const glm::vec3 local = glm::vec3(toLocal_ * glm::vec4(point, 1.0f)) - centre_;
            for (int axis = 0; axis < 3; ++axis) {
                const float slack = margin / std::max(scale_[axis], 1e-3f);
                if (std::abs(local[axis]) > shape_.halfExtents[axis] + slack) return false;
            }
            return true;
        }
        const float largest = std::max({scale_.x, scale_.y, scale_.z});
        float reach = shape_.radius;
        if (shape_.kind == kiln::ShapeKind::Capsule) reach = std::max(reach, shape_.height * 0.5f);
        if (shape_.kind == kiln::ShapeKind::ConvexMesh ||
            shape_.kind == kiln::ShapeKind::TriangleMesh) {
            reach = 1.0f;
        }
        return glm::distance(worldCentre_, point) <= reach * largest + margin;
    }

private:
    kiln::ColliderShape shape_;
    glm::vec3 centre_;
    glm::vec3 scale_;
    glm::mat4 toLocal_;
    glm::vec3 worldCentre_;
};

}  // namespace

RoadView::RoadView(GateStrategy gateStrategy)
    : gateStrategy_(gateStrategy), grid_(kRows, kCols), heights_(grid_.cost.size(), 0.0f) {}

void RoadView::setHeading(glm::vec3 heading) {
    if (const auto unit = flatUnit(heading)) heading_ = *unit;
}

glm::vec3 RoadView::cellPoint(int row, int col) const {
    const Row& at = rows_[static_cast<std::size_t>(row)];
    return at.origin + at.right * (static_cast<float>(col - kMiddleCol) * kColStep);
}

void RoadView::findTrackElements(kiln::Engine& engine) {
    elements_.obstacles = refsTo(engine.findObjectsOfType<Obstacle>());
    elements_.fans = refsTo(engine.findObjectsOfType<Fan>());
    elements_.pools = refsTo(engine.findObjectsOfType<Pool>());
    elements_.gateRows = refsTo(engine.findObjectsOfType<GateIgnoreChecker>());
    elements_.gates = refsTo(engine.findObjectsOfType<Gate>());
    elements_.coins = refsTo(engine.findObjectsOfType<Coin>());
    elements_.pickUps = refsTo(engine.findObjectsOfType<Ball>());
}

void RoadView::look(kiln::Engine& engine, const OrbelController& ball) {
    ++looks_;
    if (lastBall_.get() != &ball) sightings_.clear();
    if (lastBall_.get() != &ball || ++looksSinceSearch_ >= kSearchEvery) {
        findTrackElements(engine);
        lastBall_ = kiln::Ref<const OrbelController>(&ball);
        looksSinceSearch_ = 0;
    }
    std::fill(grid_.cost.begin(), grid_.cost.end(), 0.0f);
    layRows(engine, ball.node().position());
    scanFloor(engine);
    scoreObstacles();
    scoreGates(ball);
    scorePickUps();
}

void RoadView::layRows(kiln::Engine& engine, glm::vec3 ballPosition) {
    rows_.clear();
    glm::vec3 origin = ballPosition;
    glm::vec3 forward = heading_;
    const FloorProbe floor(engine);
    for (int r = 0; r < kRows; ++r) {
        if (const auto hit = floor.below(origin)) {
            if (auto along = flatUnit(hit->collider->node().forward())) {
                if (glm::dot(*along, forward) < 0.0f) along = -*along;
                if (glm::dot(*along, forward) >= kMostTurnCos) forward = *along;
            }
            // Rows follow the road's height, so that the next ray starts above the road.
            if (r > 0) origin.y = hit->point.y + kBallRadius;
        }
        rows_.push_back({origin, forward, rightOf(forward)});
        if (r == 0) heading_ = forward;
        origin += forward * kRowStep;
    }
}

void RoadView::scanFloor(kiln::Engine& engine) {
    constexpr float kNoFloor = std::numeric_limits<float>::quiet_NaN();
    const FloorProbe probe(engine);
    for (int r = 0; r < kRows; ++r) {
        const float rowHeight = rows_[static_cast<std::size_t>(r)].origin.y;
        for (int c = 0; c < kCols; ++c) {
            const auto hit = probe.below(cellPoint(r, c));
            const bool floor = hit && hit->normal.y > 0.7f && hit->point.y < rowHeight + 2.0f;
            heights_[static_cast<std::size_t>(r * kCols + c)] = floor ? hit->point.y : kNoFloor;
        }
    }
    // Water in a pool is road for the ball: the pool carries it across.
    for (const kiln::Ref<Pool>& ref : elements_.pools) {
        const Pool* pool = ref.get();
        if (!pool) continue;
        for (const kiln::Collider* volume : pool->gameObject().getComponents<kiln::Collider>()) {
            const Reach water(*volume);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kCols; ++c) {
                    float& height = heights_[static_cast<std::size_t>(r * kCols + c)];
                    if (std::isnan(height) && water.touches(cellPoint(r, c), 0.0f)) {
                        height = volume->node().position().y;
                    }
                }
            }
        }
    }
    for (int r = 0; r < kRows; ++r) {
        const float* row = &heights_[static_cast<std::size_t>(r * kCols)];
        std::vector<bool> blocked(kCols);
        bool anyFloor = false;
        for (int c = 0; c < kCols; ++c) {
            if (std::isnan(row[c])) {
                blocked[static_cast<std::size_t>(c)] = true;
                continue;
            }
            anyFloor = true;
            float lowest = row[c];
            for (int n = std::max(0, c - kWallSight); n <= std::min(kCols - 1, c + kWallSight);
                 ++n) {
                if (!std::isnan(row[n])) lowest = std::min(lowest, row[n]);
            }
            blocked[static_cast<std::size_t>(c)] = row[c] > lowest + kWallStep;
        }
        // A row with no road at all is a gap the ball flies over, or the road's end: nothing
        // there to steer by.
        if (!anyFloor) continue;
        for (int c = 0; c < kCols; ++c) {
            int nearest = kEdgeComfort + 1;
            for (int n = std::max(0, c - kEdgeComfort); n <= std::min(kCols - 1, c + kEdgeComfort);
                 ++n) {
                if (blocked[static_cast<std::size_t>(n)])
                    nearest = std::min(nearest, std::abs(n - c));
            }
            // The grid's own sides count as edges too: what lies beyond is not seen.
            nearest = std::min({nearest, c + 1, kCols - c});
            if (nearest <= kEdgeCells) {
                grid_.at(r, c) = CostGrid::kBlocked;
            } else if (nearest <= kEdgeComfort) {
                grid_.at(r, c) += kEdgeCost * static_cast<float>(kEdgeComfort + 1 - nearest);
            }
        }
    }
}

void RoadView::addAround(glm::vec3 point, float radius, float cost) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            float& cell = grid_.at(r, c);
            if (cell >= CostGrid::kBlocked) continue;
            if (glm::length(flat(cellPoint(r, c) - point)) <= radius) cell += cost;
        }
    }
}

void RoadView::addLaneTo(glm::vec3 point, glm::vec3 forward, float length, float radius,
                         float cost) {
    const glm::vec3 across = rightOf(forward);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            float& cell = grid_.at(r, c);
            if (cell >= CostGrid::kBlocked) continue;
            const glm::vec3 offset = flat(cellPoint(r, c) - point);
            const float along = glm::dot(offset, forward);
            if (along < 0.0f && along >= -length && std::abs(glm::dot(offset, across)) <= radius) {
                cell += cost;
            }
        }
    }
}

void RoadView::addWhereTouching(const kiln::Collider& collider, float cost, const Sweep& sweep) {
    const glm::vec3 ball = rows_.front().origin;
    const float sight = kRows * kRowStep + 5.0f;
    if (glm::length(flat(collider.node().position() - ball)) > sight + 10.0f) return;
    const Reach reach(collider);
    // A ball at a point touches the collider moved by a shift where it touches the collider as
    // it is at the point moved back.
    const float room = kClearance + sweep.stride;
    auto touches = [&](glm::vec3 point) {
        if (reach.touches(point, room)) return true;
        return std::any_of(sweep.shifts.begin(), sweep.shifts.end(),
                           [&](glm::vec3 shift) { return reach.touches(point - shift, room); });
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            float& cell = grid_.at(r, c);
            const float floor = heights_[static_cast<std::size_t>(r * kCols + c)];
            if (cell >= CostGrid::kBlocked || std::isnan(floor)) continue;
            glm::vec3 centre = cellPoint(r, c);
            centre.y = floor + kBallRadius;
            if (touches(centre)) cell += cost;
        }
    }
}

const RoadView::Sweep& RoadView::sweptBy(const kiln::Collider& collider) {
    Sightings& seen = sightings_[&collider];
    // A collider made where a destroyed one was is seen afresh.
    if (seen.collider.get() != &collider) {
        seen = Sightings{};
        seen.collider = kiln::Ref<const kiln::Collider>(&collider);
    }
    if (seen.look == looks_) return seen.sweep;
    seen.look = looks_;
    const glm::vec3 now = collider.node().position();
    seen.places.push_back(now);
    if (seen.places.size() > static_cast<std::size_t>(kSweepMemory))
        seen.places.erase(seen.places.begin());
    Sweep& sweep = seen.sweep;
    sweep = Sweep{};
    for (std::size_t i = 0; i < seen.places.size(); ++i) {
        if (i > 0) {
            sweep.stride =
                std::max(sweep.stride, glm::distance(seen.places[i], seen.places[i - 1]));
        }
        const glm::vec3 shift = seen.places[i] - now;
        auto near = [&](glm::vec3 other) { return glm::distance(shift, other) < kSamePlace; };
        if (!near(glm::vec3(0.0f)) && std::none_of(sweep.shifts.begin(), sweep.shifts.end(), near))
            sweep.shifts.push_back(shift);
    }
    return sweep;
}

void RoadView::scoreObstacles() {
    for (const kiln::Ref<Obstacle>& ref : elements_.obstacles) {
        const Obstacle* obstacle = ref.get();
        if (!obstacle) continue;
        float cost = kSideWallCost;
        if (!dynamic_cast<const SideWall*>(obstacle)) {
            const float damage = std::max(0.0f, std::trunc(obstacle->damage));
            // A hit that would take the last hit points is as bad as the edge.
            cost = damage >= static_cast<float>(PlayerData::currentHP) && damage > 0.0f
                       ? CostGrid::kBlocked
                       : kObstacleCost + kCostPerDamage * damage +
                             (obstacle->movePlayerBack ? kThrowBackCost : 0.0f);
        }
        for (const kiln::Collider* collider :
             obstacle->gameObject().getComponents<kiln::Collider>()) {
            addWhereTouching(*collider, cost, sweptBy(*collider));
        }
    }
    // What has not been seen for a while has gone, or been left behind.
    std::erase_if(sightings_, [&](const auto& entry) {
        return entry.second.look < looks_ - kSweepMemory || !entry.second.collider.get();
    });
    for (const kiln::Ref<Fan>& ref : elements_.fans) {
        const Fan* fan = ref.get();
        if (!fan) continue;
        for (const kiln::Collider* volume : fan->gameObject().getComponents<kiln::Collider>()) {
            addWhereTouching(*volume, kFanCost, Sweep{});
        }
    }
}

void RoadView::scoreGates(const OrbelController& ball) {
    struct GateRowAhead {
        float along;
        std::vector<const Gate*> gates;
    };
    const glm::vec3 from = rows_.front().origin;
    std::vector<GateRowAhead> ahead;
    std::vector<const Gate*> grouped;
    auto addRow = [&](std::vector<const Gate*> gates) {
        glm::vec3 middle(0.0f);
        for (const Gate* gate : gates) middle += gate->node().position();
        middle /= static_cast<float>(gates.size());
        const float along = glm::dot(flat(middle - from), heading_);
        if (along > -1.0f && along < kGateSight) ahead.push_back({along, std::move(gates)});
    };
    for (const kiln::Ref<GateIgnoreChecker>& ref : elements_.gateRows) {
        const GateIgnoreChecker* checker = ref.get();
        if (!checker) continue;
        std::vector<const Gate*> gates;
        bool used = false;
        for (const kiln::Ref<Gate>& ref : checker->gates) {
            if (const Gate* gate = ref.get()) {
                grouped.push_back(gate);
                used = used || gate->IsTouched();
                gates.push_back(gate);
            }
        }
        if (!used && !gates.empty()) addRow(std::move(gates));
    }
    for (const kiln::Ref<Gate>& ref : elements_.gates) {
        const Gate* gate = ref.get();
        if (gate && !gate->IsTouched() &&
            std::find(grouped.begin(), grouped.end(), gate) == grouped.end()) {
            addRow({gate});
        }
    }
    std::sort(ahead.begin(), ahead.end(),
              [](const GateRowAhead& a, const GateRowAhead& b) { return a.along < b.along; });
    if (ahead.size() > kGateRowsWeighed) ahead.resize(kGateRowsWeighed);

    std::vector<GateRow> labels;
    for (const GateRowAhead& row : ahead) {
        GateRow& read = labels.emplace_back();
        for (const Gate* gate : row.gates) {
            const kiln::ui::Text* text = gate->txtGate.get();
            read.push_back(text ? readGateLabel(text->text()) : std::nullopt);
        }
        // A gate standing alone is taken or left: leaving it is the row's other choice.
        if (row.gates.size() == 1) read.push_back(std::nullopt);
    }
    long long count = ball.BallCount();
    std::vector<std::size_t> choice;
    if (gateStrategy_ == GateStrategy::Best) {
        choice = bestGates(count, labels);
    } else {
        std::vector<std::vector<float>> across;
        for (const GateRowAhead& row : ahead) {
            std::vector<float>& places = across.emplace_back();
            for (const Gate* gate : row.gates) {
                places.push_back(glm::dot(gate->node().position() - from, rows_.front().right));
            }
        }
        choice = leftmostGates(across);
    }
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        const GateRow& read = labels[i];
        const long long best = read[choice[i]] ? countAfter(count, *read[choice[i]]) : count;
        for (std::size_t g = 0; g < ahead[i].gates.size(); ++g) {
            const glm::vec3 at = ahead[i].gates[g]->node().position();
            const long long after = read[g] ? countAfter(count, *read[g]) : count;
            if (g == choice[i]) {
                addAround(at, 0.7f, -kGateReward);
                if (const auto forward = flatUnit(ahead[i].gates[g]->node().forward())) {
                    addLaneTo(at, *forward, kGateLaneLength, 0.7f, -kGateLaneReward);
                }
            } else if (gateStrategy_ == GateStrategy::Best ? after < best : after != best) {
                // Anywhere the ball would brush the worse gate, not only its middle: two gates
                // side by side share an edge, and the first one touched is the one that counts.
                for (const kiln::Collider* frame :
                     ahead[i].gates[g]->gameObject().getComponents<kiln::Collider>()) {
                    addWhereTouching(*frame, kWorseGateCost, Sweep{});
                }
            }
        }
        count = best;
    }
}

void RoadView::scorePickUps() {
    for (const kiln::Ref<Coin>& ref : elements_.coins) {
        if (const Coin* coin = ref.get()) addAround(coin->node().position(), 0.5f, -kCoinReward);
    }
    for (const kiln::Ref<Ball>& ref : elements_.pickUps) {
        const Ball* pickUp = ref.get();
        if (!pickUp) continue;
        addAround(pickUp->node().position(), 0.6f,
                  -(kBallPickUpReward + kRewardPerBall * static_cast<float>(pickUp->amount)));
    }
}

}  // namespace autopilot
