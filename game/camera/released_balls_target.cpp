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
// The view goes with the balls a little ahead of the middle of those still rolling, where most of
// what happens next is.
constexpr float kLeadShare = 0.8f;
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
    m_start = p_ballsInitPos;
    glm::vec3 way = machine->trInside->position() - p_ballsInitPos;
    way.y = 0.0f;
    m_way = glm::length(way) > 1e-3f ? glm::normalize(way) : glm::vec3(0.0f, 0.0f, 1.0f);
    node().setPosition(p_ballsInitPos);
    m_following = true;
}

float ReleasedBallsTarget::Along(glm::vec3 p_point) const {
    return glm::dot(p_point - m_start, m_way);
}

glm::vec3 ReleasedBallsTarget::Aim() const {
    const GumballMachine& goal = *machine;
    const glm::vec3 inside = goal.trInside->position();
    const InsideBallHandler* keeper = m_balls.get();
    if (!keeper) return inside;
    std::unordered_set<const ColorfulBall*> taken;
    for (const kiln::Ref<ColorfulBall>& in : goal.allBallsToSuck) taken.insert(in.get());
    std::vector<std::pair<float, glm::vec3>> rolling;
    for (const kiln::Ref<ColorfulBall>& listed : keeper->instantiatedBalls()) {
        const ColorfulBall* ball = listed.get();
        if (!ball || !ball->gameObject().activeInHierarchy() || taken.count(ball)) continue;
        const glm::vec3 at = ball->node().position();
        if (at.y >= inside.y - kFallenBelow) rolling.emplace_back(Along(at), at);
    }
    if (rolling.empty()) return inside;
    const auto lead = rolling.begin() + static_cast<std::ptrdiff_t>(
                                            static_cast<float>(rolling.size() - 1) * kLeadShare);
    std::nth_element(rolling.begin(), lead, rolling.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return lead->second;
}

void ReleasedBallsTarget::LateUpdate() {
    if (!m_following) return;
    glm::vec3 aim = Aim();
    // Never back up the way: as the leaders go into the machine, the view stays with it rather
    // than turning back to the stragglers.
    const float behind = Along(node().position()) - Along(aim);
    if (behind > 0.0f) aim += m_way * behind;
    const float share = 1.0f - std::exp(-std::max(followRate, 0.0f) * engine().time().deltaTime);
    node().setPosition(node().position() + (aim - node().position()) * share);
}
