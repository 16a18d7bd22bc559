// HingeJoint: holds its object's Rigidbody so that it only turns about `axis` through `anchor`
// (both in the object's own frame), relative to `connectedBody`, or to the world when that is
// empty. The far side of the hinge is fixed where the anchor is when the joint is made or its
// connected body changes. Bodies joined by a hinge do not collide with each other.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/physics/physics_types.h"
#include "kiln/physics/rigidbody.h"

namespace kiln {

class PhysicsSystem;
class Rigidbody;

class HingeJoint : public Component {
public:
    static void describe(TypeBuilder<HingeJoint>& type);

    // nullptr: held to the world.
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    // Changing the anchor or axis remakes the hinge where the body now is.
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(glm::vec3 anchor);
    glm::vec3 axis() const { return axis_; }
    void setAxis(glm::vec3 axis);
    // Degrees turned about the axis since the hinge was made or reconnected.
    float angle() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void remake();

    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool useLimits_ = false;
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;

    PhysicsSystem* system_ = nullptr;
    JointId id_;
    BodyId body_;  // the bodies the world's hinge was made between
    BodyId connected_;
    bool warned_ = false;  // said once that its object has no Rigidbody
    std::size_t index_ = 0;
};

}  // namespace kiln
