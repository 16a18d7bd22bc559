/*
 * Enters the joint in its engine's PhysicsSystem on enable and takes it out on disable. Setters
 * store their value first, so without a system_ they change just the field.
 */
#include "kiln/physics/hinge_joint.h"

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/physics_system.h"

namespace kiln {

void HingeJoint::describe(TypeBuilder<HingeJoint>& type) {
    type.field("connectedBody", &HingeJoint::connectedBody_)
        .field("anchor", &HingeJoint::anchor_)
        .field("axis", &HingeJoint::axis_)
        .field("useLimits", &HingeJoint::useLimits_)
        .field("minAngle", &HingeJoint::minAngle_)
        .field("maxAngle", &HingeJoint::maxAngle_);
}

void HingeJoint::OnEnable() {
    PhysicsSystem::of(gameObject().engine()).add(*this);
}

void HingeJoint::OnDisable() {
    if (system_) system_->remove(*this);
}

void HingeJoint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    // Goes through syncJoint, not remake(), so the joint stays in the system.
    if (system_) system_->syncJoint(*this);
}

void HingeJoint::setAnchor(glm::vec3 anchor) {
    anchor_ = anchor;
    remake();
}

void HingeJoint::setAxis(glm::vec3 axis) {
    axis_ = axis;
    remake();
}

void HingeJoint::remake() {
    if (!system_) return;
    // Removal comes first, so that add() starts afresh from the new anchor or axis; angle() then
    // counts from the body's present pose.
    system_->remove(*this);
    system_->add(*this);
}

float HingeJoint::angle() const {
    if (!system_ || !system_->world().isValid(id_)) return 0.0f;
    return system_->world().hingeAngle(id_);
}

}  // namespace kiln
