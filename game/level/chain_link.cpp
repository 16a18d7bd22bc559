#include "game/level/chain_link.h"

#include <glm/geometric.hpp>

#include "game/ball/orbel_controller.h"
#include "game/level/chain_parent.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/collision.h"
#include "kiln/physics/hinge_joint.h"
#include "kiln/physics/rigidbody.h"

namespace {
// Every link is kicked at the same world point, so each spins by its own distance from it.
constexpr glm::vec3 kKick{1.0f, 4.0f, 1.0f};
constexpr glm::vec3 kKickPoint{0.0f, 0.0f, 1.0f};
// The kick is given far from a link that hangs far from the world's origin: unbounded, its spin
// reaches thousands of turns a second, and the hinged links smash whatever they touch through
// the track. Bodies in the physics the kick was made for spin at most this fast (rad/s).
constexpr float kMaxKickSpin = 7.0f;
}  // namespace

void ChainLink::describe(kiln::TypeBuilder<ChainLink>& type) {
    type.method("KillHinge", &ChainLink::KillHinge);
}

void ChainLink::Awake() {
    m_joint = kiln::Ref<kiln::HingeJoint>(gameObject().getComponent<kiln::HingeJoint>());
    m_rigidbody = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
    m_collider = kiln::Ref<kiln::Collider>(gameObject().getComponent<kiln::Collider>());
    m_collider->setTrigger(false);
}

// The link is solid and so is the glass ball: they meet as a collision. A trigger on the ball's
// object touching the link counts the same.
void ChainLink::OnTriggerEnter(kiln::Collider& other) {
    OnTouched(other.gameObject());
}

void ChainLink::OnCollisionEnter(const kiln::Collision& collision) {
    if (collision.collider) OnTouched(collision.collider->gameObject());
}

void ChainLink::OnTouched(kiln::SceneObject& p_other) {
    if (!p_other.getComponent<OrbelController>()) return;
    ChainParent* chain = gameObject().getComponentInParent<ChainParent>();
    if (!chain) throw kiln::CallbackError("the link has no ChainParent above it");
    chain->OnBallTouched();
    m_joint->setConnectedBody(nullptr);
    kiln::log::progress(kiln::LogLevel::Error, "HIT!!!!!!!!!!!!!!!!");
}

void ChainLink::KillHinge() {
    m_collider->setTrigger(false);
    const int balls = gameObject().engine().project().layerIndex("Balls");
    if (balls < 0) throw kiln::CallbackError("the project has no physics layer \"Balls\"");
    gameObject().setLayer(balls);
    kiln::Rigidbody& body = *m_rigidbody;
    body.addForceAtPosition(kKick, kKickPoint, kiln::ForceMode::Impulse);
    const glm::vec3 spin = body.angularVelocity();
    if (glm::length(spin) > kMaxKickSpin)
        body.setAngularVelocity(glm::normalize(spin) * kMaxKickSpin);
}
