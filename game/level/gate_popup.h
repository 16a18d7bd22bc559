// GatePopup: shows what the gate just taken did. The moment the glass ball passes a gate, the
// gate's operation ("x2") and the change it makes to the coloured balls ("+12") pop up over the
// ball, green for a gate that gains balls and red for one that loses them, on a dark pill that
// reads over any sky; the pop-up rides along above the ball as it rises and fades, so it stays
// in view. One pop-up serves every gate: a new gate takes it over.
//
// Scene set-up: `goPopup` is a world-space canvas (with a Billboard, so it faces the camera)
// holding the two texts; it stays switched off between pop-ups.
#pragma once

#include <glm/vec4.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"

class Gate;
class OrbelController;

namespace kiln::ui {
class Text;
}  // namespace kiln::ui

class GatePopup : public kiln::Component {
public:
    GatePopup();

    static void describe(kiln::TypeBuilder<GatePopup>& type);

    kiln::Ref<kiln::SceneObject> goPopup;
    kiln::Ref<kiln::ui::Text> txtOperation;
    kiln::Ref<kiln::ui::Text> txtChange;
    glm::vec4 gainColour{0.45f, 0.95f, 0.5f, 1.0f};
    glm::vec4 lossColour{1.0f, 0.42f, 0.38f, 1.0f};
    // Metres above the ball where the pop-up starts, how far it rises, and for how long it shows.
    float height = 1.6f;
    float rise = 0.9f;
    float seconds = 1.3f;

    void Update() override;

private:
    void OnGateTaken(Gate& p_gate, OrbelController& p_ball);

    kiln::Ref<OrbelController> m_ball;
    bool m_showing = false;
    float m_age = 0.0f;
    // The pop-up's scale as the scene sets it; it pops in from nothing and shrinks away.
    float m_restScale = 1.0f;
    bool m_restScaleKnown = false;

    kiln::Subscriptions m_subscriptions;
};
