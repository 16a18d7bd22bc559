// Fan: blows the glass ball back while the ball is inside the fan's trigger volume. Every physics
// step takes `fanPower` m/s off the ball's velocity along the fan's forward axis, in full whatever
// the step's length, so the ball is blown towards the fan's back.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class OrbelController;

namespace kiln {
class Collider;
}  // namespace kiln

class Fan : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Fan>& type);

    // Raised when the glass ball enters a fan's volume (the whoosh).
    static inline kiln::Event<> onBallEntered;

    // m/s taken off the ball's velocity per physics step.
    float fanPower = 0.2f;

    void OnTriggerEnter(kiln::Collider& other) override;
    void OnTriggerExit(kiln::Collider& other) override;
    void FixedUpdate() override;

private:
    // The ball inside the volume.
    kiln::Ref<OrbelController> m_oc;
};
