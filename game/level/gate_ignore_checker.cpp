/*
 * Retires the gates of a group that are still unused, when the ball enters this trigger or when
 * Gate::RetireGroup calls in.
 */
#include "game/level/gate_ignore_checker.h"

#include "game/ball/orbel_controller.h"
#include "game/level/gate.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"

void GateIgnoreChecker::describe(kiln::TypeBuilder<GateIgnoreChecker>& type) {
    type.field("gates", &GateIgnoreChecker::gates);
}

void GateIgnoreChecker::OnTriggerEnter(kiln::Collider& other) {
    if (other.gameObject().getComponent<OrbelController>() == nullptr) return;
    RetireUnusedGates();
}

void GateIgnoreChecker::RetireUnusedGates() {
    // The others retire without a word.
    for (const kiln::Ref<Gate>& gate : gates) {
        // The used gate is marked done before RetireGroup gets here, so its shrink is not started
        // twice.
        if (!gate->IsTouched()) gate->DisableGate();
    }
}
