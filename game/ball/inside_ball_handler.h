// InsideBallHandler: keeps the coloured balls inside the glass ball. It makes them from the
// designer's templates, applies the gates' arithmetic and the ball pick-ups, reports the count to
// PlayerData, lets the balls out when the glass ball breaks open at the finish, and clears them
// at every level start.
//
// Adding and multiplying make at most one ball per frame, so that a big multiplication visibly
// fills the glass ball; subtracting and dividing act at once and take the oldest balls first.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "game/level/gate.h"
#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/template_ref.h"

namespace kiln {
class Collider;
}  // namespace kiln

class ColorfulBall;
class Collectible;

class InsideBallHandler : public kiln::Component {
public:
    InsideBallHandler();

    static void describe(kiln::TypeBuilder<InsideBallHandler>& type);

    // One template per colour. New balls are copies of any but the last; with a single
    // template, of that one.
    std::vector<kiln::TemplateRef<ColorfulBall>> ballsToInstantiate;
    // Inside the glass ball: new balls appear at its origin and the shell pushes them apart.
    kiln::Ref<kiln::SceneNode> insideParent;
    // The shell that holds the balls while the glass ball rolls; off once they are let out. A
    // hollow sphere moves them in a solver of its own until then.
    kiln::Ref<kiln::Collider> innerBallCollider;
    // The most balls the glass ball holds: adding and multiplying stop there, so that the count
    // shown, the balls released and the balls that reach the panels are the same balls.
    int capacity = 400;

    // Resumable tasks: they do something only when started with StartTask. Each reports the
    // count when it ends, early once the glass ball is full.
    kiln::Task AddBallInside(int p_count);
    kiln::Task MultiplyBallInside(int p_multiplier);
    // At once: up to `p_count` of the oldest balls go.
    void SubtractBallInside(int p_count);
    // At once: the count becomes count ÷ `p_divider`, rounded toward zero (0 for a divider of 0).
    void DivideBallInside(int p_divider);

    // The balls of this level, oldest first; released balls stay listed until the next level.
    const std::vector<kiln::Ref<ColorfulBall>>& instantiatedBalls() const {
        return m_instantiatedBalls;
    }
    int BallCount() const { return static_cast<int>(m_instantiatedBalls.size()); }

private:
    void OnBallEnterGate(Gate::GATE_OPERATION p_operation, float p_factor);
    void OnBallsGet(Collectible* p_collectible, int p_amount);
    void OnBreakBall(glm::vec3 p_position);
    void DestroyAllBalls(kiln::SceneNode& p_startingPos);
    // False, making none, once the glass ball is full.
    bool CreateBall();
    kiln::Task ReleaseBalls();

    std::vector<kiln::Ref<ColorfulBall>> m_instantiatedBalls;

    kiln::Subscriptions m_subscriptions;
};
