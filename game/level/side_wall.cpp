/*
 * Adds to the base obstacle's collision handling: it runs that first, then leaves the ball alone
 * or halts it and tweens it straight. The physics body stays stopped during the tween, whose
 * completion callback resumes it.
 */
#include "game/level/side_wall.h"

#include "game/ball/orbel_controller.h"
#include "kiln/core/type_registry.h"
#include "kiln/math/rotation.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/tween/tween.h"

namespace {
constexpr float kBackOffForce = -0.5f;
constexpr float kStraightenSeconds = 0.2f;
// The world forward vector read as Euler angles: the ball ends turned by one degree about z.
constexpr glm::vec3 kStraightEuler{0.0f, 0.0f, 1.0f};
}  // namespace

void SideWall::describe(kiln::TypeBuilder<SideWall>& type) {
    type.inherits<Obstacle>();
}

void SideWall::ProcessCollision(OrbelController& p_oc, bool) {
    // The caller's flag is ignored: the base always gets true here.
    Obstacle::ProcessCollision(p_oc, true);
    if (!p_oc.GetWallVelocityThreshold()) return;

    kiln::Rigidbody& body = p_oc.RigidBody();
    body.setVelocity(glm::vec3(0.0f));
    body.addForce(p_oc.node().forward() * kBackOffForce, kiln::ForceMode::Force);
    p_oc.StopRigidbody();

    kiln::SceneNode& ball = p_oc.node();
    // The tween works in local space, so the parent's rotation is divided out to reach a world
    // heading. Under a parent yawed 90 degrees the local target includes a yaw of -90. A ball with
    // no parent uses the identity.
    const glm::quat parentRotation =
        ball.parent() ? ball.parent()->rotation() : glm::quat(1, 0, 0, 0);
    kiln::Ref<OrbelController> resumed(&p_oc);
    kiln::tween::rotateLocal(ball,
                             glm::inverse(parentRotation) * kiln::quatFromEuler(kStraightEuler),
                             kStraightenSeconds)
        .setOnComplete([resumed] { resumed->ResumeRigidbody(); });
}
