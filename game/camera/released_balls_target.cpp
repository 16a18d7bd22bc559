#include "game/camera/released_balls_target.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <unordered_set>
#include <vector>

#include "game/ball/colorful_ball.h"
#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

namespace {
// A ball this far below the machine has fallen off the run-out: it no longer leads the view.
constexpr float kFallenBelow = 6.0f;
}  // namespace

ReleasedBallsTarget::ReleasedBallsTarget()
    : m_subscriptions(this, {
                                {OrbelController::onBreakBall, &ReleasedBallsTarget::OnBreakBall},
                                {Level::onLevelLoaded, &ReleasedBallsTarget::OnLevelLoaded},
                            }) {}

void ReleasedBallsTarget::describe(kiln::TypeBuilder<ReleasedBallsTarget>& type) {
    type.field("machine", &ReleasedBallsTarget::machine)
        .field("followRate", &ReleasedBallsTarget::followRate);
}

void ReleasedBallsTarget::OnLevelLoaded(kiln::SceneNode&) {
    m_following = false;
    m_balls.reset();
}

void ReleasedBallsTarget::OnBreakBall(glm::vec3 p_ballsInitPos) {
    const OrbelController* ball = gameObject().engine().findObjectOfType<OrbelController>();
    m_balls = ball ? ball->insideBallHandler : kiln::Ref<InsideBallHandler>();
    node().setPosition(p_ballsInitPos);
    m_following = true;
}

glm::vec3 ReleasedBallsTarget::Aim() const {
    const GumballMachine& goal = *machine;
    const glm::vec3 inside = goal.trInside->position();
    const InsideBallHandler* keeper = m_balls.get();
    if (!keeper) return inside;
    const glm::vec3 from = node().position();
    glm::vec3 way = inside - from;
    way.y = 0.0f;
    way = glm::length(way) > 1e-3f ? glm::normalize(way) : glm::vec3(0.0f, 0.0f, 1.0f);
    std::unordered_set<const ColorfulBall*> taken;
    for (const kiln::Ref<ColorfulBall>& in : goal.allBallsToSuck) taken.insert(in.get());
    std::vector<std::pair<float, glm::vec3>> rolling;
    for (const kiln::Ref<ColorfulBall>& listed : keeper->instantiatedBalls()) {
        const ColorfulBall* ball = listed.get();
        if (!ball || !ball->gameObject().activeInHierarchy() || taken.count(ball)) continue;
        const glm::vec3 at = ball->node().position();
        if (at.y >= inside.y - kFallenBelow) rolling.emplace_back(glm::dot(at - from, way), at);
    }
    if (rolling.empty()) return inside;
    const auto middle = rolling.begin() + static_cast<std::ptrdiff_t>(rolling.size() / 2);
    std::nth_element(rolling.begin(), middle, rolling.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return middle->second;
}

void ReleasedBallsTarget::LateUpdate() {
    if (!m_following) return;
    const glm::vec3 aim = Aim();
    const float share = 1.0f - std::exp(-std::max(followRate, 0.0f) * kiln::time().deltaTime);
    node().setPosition(node().position() + (aim - node().position()) * share);
}
