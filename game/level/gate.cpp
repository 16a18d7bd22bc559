#include "game/level/gate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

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
    // to_chars writes no terminating zero, so the string's end comes from the returned pointer.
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
            // The empty result tells Start to leave the text alone and show neither plane.
            return {};
    }
    return prefix + shortestForm(p_factor);
}

int Gate::CountAfter(GATE_OPERATION p_operation, float p_factor, int p_count) {
    // In 64 bits, clamped back into an int: a big factor cannot overflow.
    const double whole = std::isnan(p_factor) ? 0.0 : std::trunc(double{p_factor});
    const auto factor = static_cast<std::int64_t>(std::clamp(whole, -4.0e9, 4.0e9));
    const std::int64_t count = p_count;
    std::int64_t after = count;
    switch (p_operation) {
        case GATE_OPERATION::ADD:
            after = count + std::max<std::int64_t>(factor, 0);
            break;
        case GATE_OPERATION::SUB:
            after = count - std::max<std::int64_t>(factor, 0);
            break;
        case GATE_OPERATION::MULTIPLY:
            after = std::max(count, count * factor);
            break;
        case GATE_OPERATION::DIVIDE:
            after = factor == 0 ? 0 : std::min(count, count / factor);
            break;
        default:
            break;
    }
    return static_cast<int>(std::clamp<std::int64_t>(after, 0, std::numeric_limits<int>::max()));
}

bool Gate::GainsBalls(GATE_OPERATION p_operation) {
    return p_operation == GATE_OPERATION::ADD || p_operation == GATE_OPERATION::MULTIPLY;
}

void Gate::Start() {
    goPlaneGreen->setActive(false);
    goPlaneRed->setActive(false);
    const std::string label = LabelFor(gateOperation, operationFactor);
    if (label.empty()) return;
    txtGate->setText(label);
    (GainsBalls(gateOperation) ? goPlaneGreen : goPlaneRed)->setActive(true);
}

void Gate::OnTriggerEnter(kiln::Collider& other) {
    OrbelController* ball = other.gameObject().getComponent<OrbelController>();
    if (m_isDone || ball == nullptr) return;
    // Announced while the gate is still ready: the receivers apply it, then the gate retires,
    // and with it the rest of its group, before the ball's contact with a neighbour is handed
    // out.
    onGateTaken.raise(*this, *ball);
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
    // The flag takes effect at once while the shrinking still runs, so a ball touching the gate
    // during those 0.35 s sets off nothing.
    m_isDone = true;
    kiln::tween::scale(node(), glm::vec3(0.0f), 0.35f).setEase(kiln::Ease::OutBounce);
}
