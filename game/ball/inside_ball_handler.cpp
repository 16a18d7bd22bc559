#include "game/ball/inside_ball_handler.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/ball/colorful_ball.h"
#include "game/ball/hp_visual_handler.h"
#include "game/core/player_data.h"
#include "game/level/ball.h"
#include "game/level/level.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/hollow_sphere_collider.h"
#include "kiln/physics/rigidbody.h"

namespace {

// The whole-number part of a gate's factor, toward zero. Factors beyond the int range count as
// its ends, and a factor that is not a number as 0: converting those directly is undefined.
int wholePart(float p_factor) {
    if (std::isnan(p_factor)) return 0;
    if (p_factor >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (p_factor <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(p_factor);
}

}  // namespace

InsideBallHandler::InsideBallHandler()
    : m_subscriptions(this, {
                                {Gate::onEnterGates, &InsideBallHandler::OnBallEnterGate},
                                {Collectible::onCollideWithPlayer, &InsideBallHandler::OnBallsGet},
                                {HPVisualHandler::onDoneBreaking, &InsideBallHandler::OnBreakBall},
                                {Level::onLevelLoaded, &InsideBallHandler::DestroyAllBalls},
                            }) {}

void InsideBallHandler::describe(kiln::TypeBuilder<InsideBallHandler>& type) {
    type.field("ballsToInstantiate", &InsideBallHandler::ballsToInstantiate)
        .field("insideParent", &InsideBallHandler::insideParent)
        .field("innerBallCollider", &InsideBallHandler::innerBallCollider)
        .field("capacity", &InsideBallHandler::capacity);
}

void InsideBallHandler::OnBallEnterGate(Gate::GATE_OPERATION p_operation, float p_factor) {
    const int n = wholePart(p_factor);
    switch (p_operation) {
        case Gate::GATE_OPERATION::ADD:
            startTask(AddBallInside(n));
            break;
        case Gate::GATE_OPERATION::SUB:
            SubtractBallInside(n);
            break;
        case Gate::GATE_OPERATION::MULTIPLY:
            startTask(MultiplyBallInside(n));
            break;
        case Gate::GATE_OPERATION::DIVIDE:
            DivideBallInside(n);
            break;
        default:
            break;
    }
}

void InsideBallHandler::OnBallsGet(Collectible* p_collectible, int p_amount) {
    if (dynamic_cast<Ball*>(p_collectible) == nullptr) return;
    startTask(AddBallInside(p_amount));
}

bool InsideBallHandler::CreateBall() {
    if (BallCount() >= capacity) return false;
    // Resolved first, so that a missing parent leaves no stray ball behind.
    kiln::SceneNode& parent = *insideParent;
    const int last = static_cast<int>(ballsToInstantiate.size()) - 1;
    const ColorfulBall& original = *kiln::at(ballsToInstantiate, engine().random().range(0, last));
    kiln::SceneObject& copy = gameObject().engine().instantiate(original.gameObject());
    m_instantiatedBalls.emplace_back(copy.getComponent<ColorfulBall>());
    copy.node().setParent(&parent, true);
    copy.node().setLocalPosition(glm::vec3(0.0f));
    // A ball made at rest inside a rolling glass ball would meet the shell at the glass ball's
    // speed and go straight through it: it starts moving with the glass around it.
    kiln::Rigidbody* body = copy.getComponent<kiln::Rigidbody>();
    const kiln::Rigidbody* glass = parent.object().getComponentInParent<kiln::Rigidbody>();
    if (body && glass) body->setVelocity(glass->getPointVelocity(copy.node().position()));
    if (auto* shell = dynamic_cast<kiln::HollowSphereCollider*>(innerBallCollider.get());
        shell && body) {
        shell->hold(*body);
    }
    return true;
}

kiln::Task InsideBallHandler::AddBallInside(int p_count) {
    for (int i = 0; i < p_count && CreateBall(); ++i) co_await kiln::Wait{0.0005f};
    PlayerData::OnBallsUpdate(BallCount());
}

kiln::Task InsideBallHandler::MultiplyBallInside(int p_multiplier) {
    // Fixed when the task starts: balls that other gates add or take meanwhile do not change how
    // many this one makes. 64 bits, so that a large factor cannot overflow the target.
    const std::int64_t count = BallCount();
    const std::int64_t target = count * p_multiplier;
    for (std::int64_t x = count; x < target && CreateBall(); ++x) co_await kiln::Wait{0.005f};
    PlayerData::OnBallsUpdate(BallCount());
}

void InsideBallHandler::SubtractBallInside(int p_count) {
    for (int i = 0; i < p_count && !m_instantiatedBalls.empty(); ++i) {
        const kiln::Ref<ColorfulBall> oldest = m_instantiatedBalls.front();
        m_instantiatedBalls.erase(m_instantiatedBalls.begin());
        if (ColorfulBall* ball = oldest.get()) gameObject().engine().Destroy(ball->gameObject());
    }
    PlayerData::OnBallsUpdate(BallCount());
}

void InsideBallHandler::DivideBallInside(int p_divider) {
    int n = BallCount();
    const int target = p_divider == 0 ? 0 : n / p_divider;
    while (n > target) {
        SubtractBallInside(1);
        --n;
    }
    PlayerData::OnBallsUpdate(BallCount());
}

void InsideBallHandler::OnBreakBall(glm::vec3 p_position) {
    (void)p_position;  // the balls leave from where they are
    innerBallCollider->setEnabled(false);
    startTask(ReleaseBalls());
}

kiln::Task InsideBallHandler::ReleaseBalls() {
    // By index against the current length: a level start that empties the list ends the task.
    for (std::size_t i = 0; i < m_instantiatedBalls.size(); ++i) {
        if (ColorfulBall* ball = m_instantiatedBalls[i].get()) {
            ball->node().setParent(nullptr, true);
            ball->PrepareForRollingChains();
            ball->IncreaseVelocityDoubled();
        }
        co_await kiln::NextFrame{};
    }
}

void InsideBallHandler::DestroyAllBalls(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    for (const kiln::Ref<ColorfulBall>& listed : m_instantiatedBalls) {
        if (ColorfulBall* ball = listed.get()) gameObject().engine().Destroy(ball->gameObject());
    }
    m_instantiatedBalls.clear();
}
