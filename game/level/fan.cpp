/*
 * Trigger entry stores the ball's controller, each physics step subtracts velocity from its body
 * while that reference holds, and trigger exit clears it.
 */
#include "game/level/fan.h"

#include "game/ball/orbel_controller.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/rigidbody.h"

void Fan::describe(kiln::TypeBuilder<Fan>& type) {
    type.field("fanPower", &Fan::fanPower);
}

void Fan::OnTriggerEnter(kiln::Collider& other) {
    if (OrbelController* oc = other.gameObject().getComponent<OrbelController>()) {
        m_oc = kiln::Ref<OrbelController>(oc);
        onBallEntered.raise();
    }
}

void Fan::OnTriggerExit(kiln::Collider& other) {
    if (other.gameObject().getComponent<OrbelController>()) m_oc = nullptr;
}

void Fan::FixedUpdate() {
    OrbelController* oc = m_oc.get();
    if (!oc) return;
    kiln::Rigidbody& body = oc->RigidBody();
    // The velocity is set directly, so the ball's mass plays no part: at 0.2, ten steps take off 2
    // m/s.
    body.setVelocity(body.velocity() - node().forward() * fanPower);
}
