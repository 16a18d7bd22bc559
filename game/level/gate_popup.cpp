/*
 * Turns each taken gate into a run of one reused pop-up. OnGateTaken fills in the texts, resets
 * the age and draws the first frame; Update then moves and scales the pop-up until its time runs
 * out or the ball is gone. A gate taken while the pop-up still shows restarts it with the new
 * texts.
 */
#include "game/level/gate_popup.h"

#include <algorithm>
#include <string>

#include "game/ball/orbel_controller.h"
#include "game/level/gate.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/text.h"

namespace {
// The share of the pop-up's life spent popping in, and the share spent shrinking away.
constexpr float kPopIn = 0.15f;
constexpr float kShrinkFrom = 0.75f;
}  // namespace

GatePopup::GatePopup()
    : m_subscriptions(this, {
                                {Gate::onGateTaken, &GatePopup::OnGateTaken},
                            }) {}

void GatePopup::describe(kiln::TypeBuilder<GatePopup>& type) {
    type.field("goPopup", &GatePopup::goPopup)
        .field("txtOperation", &GatePopup::txtOperation)
        .field("txtChange", &GatePopup::txtChange)
        .field("gainColour", &GatePopup::gainColour)
        .field("lossColour", &GatePopup::lossColour)
        .field("height", &GatePopup::height)
        .field("rise", &GatePopup::rise)
        .field("seconds", &GatePopup::seconds);
}

void GatePopup::OnGateTaken(Gate& p_gate, OrbelController& p_ball) {
    kiln::SceneObject& popup = *goPopup;
    // Read only once, because Update overwrites this scale; a later reading could catch a
    // half-shrunk value.
    if (!m_restScaleKnown) {
        m_restScale = popup.node().localScale().x;
        m_restScaleKnown = true;
    }
    // Gate raises this event before onEnterGates, so the count is the one before the gate acts.
    // With 3 balls, a SUB gate of 5 clamps to 0 and shows -3, not -5.
    const int before = p_ball.BallCount();
    const int change =
        Gate::CountAfter(p_gate.gateOperation, p_gate.operationFactor, before) - before;
    const glm::vec4 colour = Gate::GainsBalls(p_gate.gateOperation) ? gainColour : lossColour;
    kiln::ui::Text& operation = *txtOperation;
    kiln::ui::Text& counted = *txtChange;
    operation.setText(Gate::LabelFor(p_gate.gateOperation, p_gate.operationFactor));
    operation.setColor(colour);
    counted.setText((change > 0 ? "+" : change < 0 ? "" : "±") + std::to_string(change));
    counted.setColor(colour);
    m_ball = kiln::Ref<OrbelController>(&p_ball);
    m_age = 0.0f;
    m_showing = true;
    popup.setActive(true);
    Update();
}

void GatePopup::Update() {
    if (!m_showing) return;
    kiln::SceneObject& popup = *goPopup;
    // The floor keeps a zero or negative `seconds` out of the division below.
    const float life = std::max(seconds, 0.1f);
    const float t = m_age / life;
    // Its time is up, or the ball went with its level.
    if (t >= 1.0f || !m_ball) {
        popup.setActive(false);
        m_showing = false;
        return;
    }
    const float grow = std::min(t / kPopIn, 1.0f);
    // Full size until t reaches 0.75, then a straight line down to nothing: t = 0.9 gives 0.1 /
    // 0.25 = 0.4.
    const float shrink = t < kShrinkFrom ? 1.0f : (1.0f - t) / (1.0f - kShrinkFrom);
    // Overshoots a little as it pops in.
    const float pop = grow < 1.0f ? grow * (1.0f + 0.25f * grow) : 1.0f;
    popup.node().setLocalScale(glm::vec3(m_restScale * pop * shrink));
    popup.node().setPosition(m_ball->node().position() + glm::vec3(0.0f, height + rise * t, 0.0f));
    m_age += engine().time().deltaTime;
}
