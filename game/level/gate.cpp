#include "game/level/gate.h"

#include <algorithm>
#include <charconv>

#include "game/ball/orbel_controller.h"
#include "game/level/gate_ignore_checker.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/tween/tween.h"
#include "kiln/ui/text.h"

namespace {

// The factor in its shortest exact form, without trailing zeros: 2 reads "2", 1.5 reads "1.5".
std::string shortestForm(float p_factor) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, p_factor);
    return std::string(digits, written.ptr);
}

}  // namespace

void Gate::describe(kiln::TypeBuilder<Gate>& type) {
    type.field("gateOperation", &Gate::gateOperation)
        .field("txtGate", &Gate::txtGate)
        .field("operationFactor", &Gate::operationFactor)
        .field("goPlaneGreen", &Gate::goPlaneGreen)
        .field("goPlaneRed", &Gate::goPlaneRed);
}

std::string Gate::LabelFor(GATE_OPERATION p_operation, float p_factor) {
    const char* prefix = nullptr;
    switch (p_operation) {
        case GATE_OPERATION::ADD:
            prefix = "+";
            break;
        case GATE_OPERATION::SUB:
            prefix = "-";
            break;
        case GATE_OPERATION::MULTIPLY:
            prefix = "x";
            break;
        case GATE_OPERATION::DIVIDE:
            prefix = "1/";
            break;
        default:
            return {};
    }
    return prefix + shortestForm(p_factor);
}

void Gate::Start() {
    goPlaneGreen->setActive(false);
    goPlaneRed->setActive(false);
    const std::string label = LabelFor(gateOperation, operationFactor);
    if (label.empty()) return;
    txtGate->setText(label);
    const bool gainsBalls =
        gateOperation == GATE_OPERATION::ADD || gateOperation == GATE_OPERATION::MULTIPLY;
    (gainsBalls ? goPlaneGreen : goPlaneRed)->setActive(true);
}

void Gate::OnTriggerEnter(kiln::Collider& other) {
    if (m_isDone || other.gameObject().getComponent<OrbelController>() == nullptr) return;
    // Announced while the gate is still ready: the receiver applies it, then the gate retires,
    // and with it the rest of its group, before the ball's contact with a neighbour is handed
    // out.
    onEnterGates.raise(gateOperation, operationFactor);
    DisableGate();
    RetireGroup();
}

void Gate::RetireGroup() {
    // A gate is used a few times a level: looking its group up then costs nothing, and holds
    // however the group was wired.
    for (GateIgnoreChecker* group : gameObject().engine().findObjectsOfType<GateIgnoreChecker>()) {
        const bool member =
            std::any_of(group->gates.begin(), group->gates.end(),
                        [this](const kiln::Ref<Gate>& gate) { return gate.get() == this; });
        if (member) group->RetireUnusedGates();
    }
}

void Gate::DisableGate() {
    m_isDone = true;
    kiln::tween::scale(node(), glm::vec3(0.0f), 0.35f).setEase(kiln::Ease::OutBounce);
}
