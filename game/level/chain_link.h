// ChainLink: one hinged link of a chain hung over the track. When the glass ball touches a link,
// the chain's parent kicks every link of the chain loose (once per pass of the ball), and this
// link's own hinge lets go of the link next to it and holds it to the world instead.
//
// Scene set-up: the link's object carries a HingeJoint, a Rigidbody and a collider (made solid
// when the link is created); a ChainParent sits on the chain's node above the links.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class Collider;
class HingeJoint;
class Rigidbody;
class SceneObject;
}  // namespace kiln

class ChainLink : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<ChainLink>& type);

    // Kicks this link loose: solid, on the "Balls" layer (so the track no longer holds it) and
    // spun by an impulse at a fixed world point, at most 7 rad/s.
    void KillHinge();

    void Awake() override;
    void OnTriggerEnter(kiln::Collider& other) override;
    void OnCollisionEnter(const kiln::Collision& collision) override;

private:
    void OnTouched(kiln::SceneObject& p_other);

    kiln::Ref<kiln::HingeJoint> m_joint;
    kiln::Ref<kiln::Rigidbody> m_rigidbody;
    kiln::Ref<kiln::Collider> m_collider;
};
