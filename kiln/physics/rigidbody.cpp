/*
 * Holds a body's settings on the component and passes each change on to the simulated body when
 * there is one. OnEnable hands the component to the physics system and OnDisable takes it back
 * out; in between, system_ and id_ name the body, and worldOf() turns them into a world or null. A
 * setter stores its value first, so a setting made while no body exists is kept. Reads without a
 * body fall back to zero velocity or the node's pose, and pushes without one are dropped.
 */
#include "kiln/physics/rigidbody.h"

#include "kiln/base/log.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/physics_system.h"

namespace kiln {

// Mass is registered as positive, the same rule setMass() enforces.
void Rigidbody::describe(TypeBuilder<Rigidbody>& type) {
    type.field("mass", &Rigidbody::mass_)
        .positive()
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("continuousCollision", &Rigidbody::continuousCollision_)
        .field("constraints", &Rigidbody::constraints_);
}

namespace {
// The world of a body that exists, or nullptr.
PhysicsWorld* worldOf(PhysicsSystem* system, BodyId id) {
    // Both tests are needed: a system without a body id has nothing to act on. Callers treat null
    // as "no body" and go on without an error.
    return system && !id.empty() ? &system->world() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsSystem::of(gameObject().engine()).add(*this);
}

void Rigidbody::OnDisable() {
    // system_ is null when no system holds the component, and then there is nothing to remove.
    if (system_) system_->remove(*this);
}

void Rigidbody::setMass(float mass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative mass;
    // the old mass stays in force.
    if (!(mass > 0.0f)) {
        return log::error("Rigidbody on '" + gameObject().path() +
                          "': mass must be above zero, not " + std::to_string(mass));
    }
    mass_ = mass;
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setMass(id_, mass);
}

void Rigidbody::setDrag(float drag) {
    // Negative drag would make a body speed up, so it is raised to zero: -0.5 is stored and passed
    // on as 0.
    drag_ = std::max(drag, 0.0f);
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setDrag(id_, drag_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setAngularDrag(id_, angularDrag_);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setUseGravity(id_, on);
}

void Rigidbody::setKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setKinematic(id_, kinematic);
}

void Rigidbody::setContinuousCollision(bool on) {
    continuousCollision_ = on;
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setContinuousCollision(id_, on);
}

void Rigidbody::setConstraints(std::uint8_t freeze) {
    constraints_ = freeze & FreezeAll;
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setFreeze(id_, freeze);
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsWorld* world = worldOf(system_, id_);
    return world ? world->linearVelocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setLinearVelocity(id_, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* world = worldOf(system_, id_);
    return world ? world->angularVelocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* world = worldOf(system_, id_)) world->setAngularVelocity(id_, velocity);
}

glm::vec3 Rigidbody::getPointVelocity(glm::vec3 worldPoint) const {
    PhysicsWorld* world = worldOf(system_, id_);
    return world ? world->pointVelocity(id_, worldPoint) : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::position() const {
    PhysicsWorld* world = worldOf(system_, id_);
    // The simulated pose wins while a body exists; the node's own pose stands in otherwise.
    return world ? world->bodyPose(id_).position : node().position();
}

glm::quat Rigidbody::rotation() const {
    PhysicsWorld* world = worldOf(system_, id_);
    return world ? world->bodyPose(id_).rotation : node().rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld* world = worldOf(system_, id_);
    return world ? world->centerOfMass(id_) : node().position();
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (PhysicsWorld* world = worldOf(system_, id_)) world->addForce(id_, force, mode);
}

void Rigidbody::addRelativeForce(glm::vec3 force, ForceMode mode) {
    // Turns the force from the object's axes to the world's and leaves the rest to addForce().
    // With the object turned 90 degrees about +Y, a push of (0, 0, 1) becomes (1, 0, 0).
    addForce(rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (PhysicsWorld* world = worldOf(system_, id_)) {
        world->addForceAtPosition(id_, force, worldPoint, mode);
    }
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    if (PhysicsWorld* world = worldOf(system_, id_)) world->addTorque(id_, torque, mode);
}

void Rigidbody::sleep() {
    if (PhysicsWorld* world = worldOf(system_, id_)) world->sleep(id_);
}

void Rigidbody::wakeUp() {
    if (PhysicsWorld* world = worldOf(system_, id_)) world->wakeUp(id_);
}

bool Rigidbody::isSleeping() const {
    PhysicsWorld* world = worldOf(system_, id_);
    return world && world->isSleeping(id_);
}

void Rigidbody::movePosition(glm::vec3 position) {
    PhysicsWorld* world = worldOf(system_, id_);
    if (!world) return;
    // The world takes whole poses, so the body's present rotation is filled in beside the new
    // position; moveRotation() does the reverse.
    Pose target{position, rotation()};
    if (isKinematic_) {
        world->moveKinematic(id_, target);
    } else {
        world->setBodyPose(id_, target);
    }
    // Set only once the world has been given the pose; without a body the early return leaves the
    // flag alone.
    movePending_ = true;
}

void Rigidbody::moveRotation(glm::quat rotation) {
    PhysicsWorld* world = worldOf(system_, id_);
    if (!world) return;
    Pose target{position(), rotation};
    if (isKinematic_) {
        world->moveKinematic(id_, target);
    } else {
        world->setBodyPose(id_, target);
    }
    movePending_ = true;
}

}  // namespace kiln
