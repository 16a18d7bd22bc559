// ColorfulBall: one of the small coloured balls carried inside the glass ball. Inside, it is a
// free body held by the glass ball's inner shell; once released at the finish it rolls on along
// the camera's forward axis towards the gumball machine.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

namespace kiln {
class Collider;
class Rigidbody;
}  // namespace kiln

class ColorfulBall : public kiln::Component {
public:
    ColorfulBall();

    static void describe(kiln::TypeBuilder<ColorfulBall>& type);

    // Parked in the gumball machine: still, asleep, solid again.
    void StayInsideGumballMachine();
    // Taken into the gumball machine: asleep and passing through everything.
    void DisablePhysics();
    void PrepareForRollingChains();
    void StartRolling();
    void StopRolling();
    // The push after a glass panel broke; it only shows on a ball that is rolling.
    void IncreaseVelocity();
    // The release push out of the broken glass ball, then rolling.
    void IncreaseVelocityDoubled();

    void Awake() override;
    void FixedUpdate() override;

private:
    // Named after its role in the game, not its target: the ball leaves the "Balls" layer,
    // which meets only the inner shell, for the "Water" layer, which meets the track.
    void ChangeLayerToDefault();

    kiln::Ref<kiln::Rigidbody> m_rigidBody;
    kiln::Ref<kiln::Collider> m_collider;
    bool m_isRolling = false;
    // Forward acceleration while rolling, m/s².
    float m_factorSpeedMultiplier = 0.0f;

    kiln::Subscriptions m_subscriptions;
};
