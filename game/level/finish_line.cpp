#include "game/level/finish_line.h"

#include "game/ball/orbel_controller.h"
#include "game/level/level.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/rigidbody.h"

void FinishLine::describe(kiln::TypeBuilder<FinishLine>& type) {
    type.field("trBallTargetInitPos", &FinishLine::trBallTargetInitPos);
}

FinishLine::FinishLine()
    : m_subscriptions(this, {{Level::onLevelLoaded, &FinishLine::OnLevelLoaded}}) {}

void FinishLine::OnTriggerEnter(kiln::Collider& other) {
    OrbelController* ball = other.gameObject().getComponent<OrbelController>();
    if (!ball || !m_gameHasStarted) return;
    // A ball frozen for good (broken open here, or dead) is no new arrival: freezing turns its
    // collider into a trigger, which the physics reports as a second entry, and a second break
    // would release the coloured balls twice.
    if (ball->RigidBody().isKinematic()) return;
    // No record of an arrival is kept: an empty ball that rolls back and in again loses again.
    if (ball->BallCount() <= 0) {
        onReachedFinishLineEmpty.raise();
        return;
    }
    ball->BreakOuterBallForWin(trBallTargetInitPos->position());
    ball->StopRigidbody();
    onReachedFinishLine.raise();
}

void FinishLine::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    m_gameHasStarted = true;
}
