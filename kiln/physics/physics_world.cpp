/*
 * Keeps the bodies, colliders and hinges of one simulated world as records in reusable slots and
 * turns calls made with handles into changes to those records and to the Bullet objects behind
 * them. A change is made at once where Bullet can take it in place. One that alters a body's build
 * or a hinge's constraint only marks the record dirty, to be worked in before the next step.
 * step() then runs the whole sequence once with the fixed step, after which the contact events can
 * be read. Shapes taken out of use go to a retired list, because other shapes may still point at
 * them.
 */
#include "kiln/physics/physics_world.h"

#include <cmath>
#include <string>

#include "kiln/base/log.h"
#include "kiln/physics/bullet/bullet_math.h"
#include "kiln/physics/bullet/world_impl.h"

namespace kiln {

using bullet::toBt;
using bullet::toGlm;
using bullet::toPose;

namespace {

// Takes the most recently freed slot, or adds a record at the end if none is free. The vector
// holds pointers, so growing it does not move the records. The generation goes up by one on each
// reuse: a slot released at generation 3 comes back as 4, and an old handle that carries 3 no
// longer matches.
template <class Record>
std::uint32_t allocateSlot(std::vector<typename ChunkPool<Record>::Ptr>& records,
                           ChunkPool<Record>& pool, std::vector<std::uint32_t>& free) {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
        // Read before the record is reset below, which wipes lastGeneration along with everything
        // else.
        generation = records[slot]->lastGeneration + 1;
        // After 4294967295 the count wraps to 0, which is the empty handle's generation, so it
        // skips to 1.
        if (generation == 0) generation = 1;
        *records[slot] = Record{};
    } else {
        slot = static_cast<std::uint32_t>(records.size());
        records.push_back(pool.make());
    }
    records[slot]->generation = generation;
    records[slot]->slot = slot;
    return slot;
}

// Generation 0 marks the slot as vacant for loops over all records, such as setCollisionMatrix,
// and lastGeneration carries the count over to the next allocateSlot. The caller must have undone
// every link to the record first, since the slot can be handed out again by the very next create
// call.
template <class Record>
void releaseSlot(Record& record, std::vector<std::uint32_t>& free) {
    record.lastGeneration = record.generation;
    record.generation = 0;
    free.push_back(record.slot);
}

// A shape that cannot be built leaves record.built.shape null. The collider keeps its record and
// handle, so a later setColliderShape can still bring it into the simulation.
void buildColliderShape(ColliderRecord& record, bullet::ShapeCache& shapes) {
    std::string error;
    record.built = bullet::buildShape(record.def.shape, record.def.scale, shapes, error);
    if (!record.built.shape && !error.empty()) {
        log::error("physics: collider left out of the simulation: " + error);
    }
}

// One NaN or infinity in a position or velocity would spread through Bullet's boxes and contacts
// to other bodies, so the setters refuse such values before they touch a record.
bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Builds a frame at the anchor whose z axis is the hinge axis, the one Bullet's hinge turns about.
// The axis must have some length, which createHinge checks, or normalising it would divide by
// zero. Axis (1,0,0) gives x = (0,1,0), y = (0,0,1) and z = (1,0,0).
btTransform hingeFrame(glm::vec3 anchor, glm::vec3 axis) {
    btVector3 z = toBt(axis).normalized();
    btVector3 x, y;
    btPlaneSpace1(z, x, y);
    // btMatrix3x3 takes its values row by row, so this order puts x, y and z into the columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, toBt(anchor));
}

}  // namespace

PhysicsWorld::PhysicsWorld(const WorldSettings& settings)
    : impl_(std::make_unique<Impl>(settings)) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // the other range checks here use the same form.
    if (!(settings.fixedStep > 0.0f)) {
        log::error("physics: a fixed step must be above zero; using 0.02 s");
        impl_->settings.fixedStep = 0.02f;
    }
}

// Defaulted here and not in the header because the unique_ptr needs the complete Impl to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

// --- Settings ----------------------------------------------------------------------------------

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

// Only the setting changes: no body is woken here.
void PhysicsWorld::setGravity(glm::vec3 gravity) {
    if (!finite(gravity)) return log::error("physics: gravity must be finite");
    impl_->settings.gravity = gravity;
}

float PhysicsWorld::fixedStep() const {
    return impl_->settings.fixedStep;
}

void PhysicsWorld::setFixedStep(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        return log::error("physics: a fixed step must be above zero, not " +
                          std::to_string(seconds));
    }
    impl_->settings.fixedStep = seconds;
}

const CollisionMatrix& PhysicsWorld::collisionMatrix() const {
    return impl_->settings.collisionMatrix;
}

void PhysicsWorld::setCollisionMatrix(const CollisionMatrix& matrix) {
    // Lets a caller pass the project's matrix as often as it likes: without this, each call would
    // refresh all the colliders in the simulation.
    if (matrix == impl_->settings.collisionMatrix) return;
    impl_->settings.collisionMatrix = matrix;
    for (auto& record : impl_->colliders) {
        // Skips vacant slots (generation 0) and colliders that are not in the simulation
        // (incarnation 0), which have no pairs to redo.
        if (record->generation && record->incarnation) impl_->refreshCollider(*record);
    }
}

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::step() {
    // The order matters. Pending changes are flushed before anything is integrated, so the step
    // runs on rebuilt bodies, and the starting state of held spheres is noted before Bullet moves
    // anything, so that their own solver can run after Bullet's step.
    Impl& w = *impl_;
    // Guards against code that runs during the step, such as a callback, starting a second step
    // over half-updated state.
    if (w.stepping) return log::error("physics: step() called from inside a step");
    w.stepping = true;
    float dt = w.settings.fixedStep;
    w.held.check(w);
    w.flush();
    w.broadphase.tidyRayTree();
    w.integrate(dt);
    w.beginStep();
    w.held.noteStarts(w);
    // With zero substeps allowed, Bullet takes exactly one step of length dt, keeping no remainder
    // of time and interpolating no poses.
    w.world.stepSimulation(dt, 0, dt);
    w.endStep();
    w.held.step(w, dt);
    w.afterStep();
    w.stepping = false;
}

// The span looks straight into the world's own list and is no copy, so a reader who needs the
// events for longer than the list stays unchanged must copy them.
std::span<const ContactEvent> PhysicsWorld::contactEvents() const {
    return impl_->events;
}

// --- Bodies ------------------------------------------------------------------------------------

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    Impl& w = *impl_;
    std::uint32_t slot = allocateSlot(w.bodies, w.bodyPool, w.freeBodies);
    BodyRecord& record = *w.bodies[slot];
    record.mass = def.mass;
    if (!(def.mass > 0.0f) || !std::isfinite(def.mass)) {
        log::error("physics: a body's mass must be above zero, not " + std::to_string(def.mass) +
                   "; using 1");
        record.mass = 1.0f;
    }
    record.drag = std::max(def.drag, 0.0f);
    record.angularDrag = std::max(def.angularDrag, 0.0f);
    record.useGravity = def.useGravity;
    record.kinematic = def.kinematic;
    record.freeze = def.freeze;
    record.continuous = def.continuousCollision;
    record.userData = def.userData;
    btRigidBody::btRigidBodyConstructionInfo info(record.mass, nullptr, &w.emptyShape,
                                                  btVector3(0.1f, 0.1f, 0.1f) * record.mass);
    record.rigid = w.rigidPool.make(info);
    btTransform pose = toBt(def.pose);
    record.rigid->setWorldTransform(pose);
    // The body has no motion state, so both transforms are set by hand. If the interpolation
    // transform stayed at the origin, Bullet would take the difference for motion of a kinematic
    // body.
    record.rigid->setInterpolationWorldTransform(pose);
    record.rigid->setLinearVelocity(toBt(def.linearVelocity));
    record.rigid->setAngularVelocity(toBt(def.angularVelocity));
    // Still enough to sleep: about what a player would call at rest.
    record.rigid->setSleepingThresholds(0.1f, 0.1f);
    w.markBodyDirty(record);
    return {slot, record.generation};
}

// What was attached outlives the body where it can: its colliders turn static at their present
// place in the world, and hinges that merely connected to it now hold to a fixed point there.
// Hinges it owned are destroyed.
void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* record = w.body(id, "destroyBody");
    if (!record) return;
    // Read while the rigid body still exists; the loops below need it to turn body-frame poses
    // into world poses.
    btTransform frame = w.bodyFrame(*record);
    // Iterates over a copy, because destroyJoint erases the slot from record->joints during the
    // loop.
    for (std::uint32_t slot : std::vector<std::uint32_t>(record->joints)) {
        JointRecord& joint = *w.joints[slot];
        if (joint.body == record->slot) {
            destroyJoint({slot, joint.generation});
        } else {
            // With no connected body this frame is read in world space. For a body at (2,0,0)
            // without rotation, a hinge point at (0,1,0) in its frame becomes (2,1,0).
            joint.frameInConnected = frame * joint.frameInConnected;
            joint.connected = kNone;
            joint.dirty = true;
            w.jointsDirty = true;
        }
    }
    for (std::uint32_t slot : std::vector<std::uint32_t>(record->colliders)) {
        ColliderRecord& collider = *w.colliders[slot];
        // The pose must be in world space before refreshCollider runs, since a collider without a
        // body is placed by it directly. The list is copied here too, so that detaching colliders
        // cannot disturb the loop.
        collider.def.pose = toPose(frame * toBt(collider.def.pose));
        w.detachCollider(collider);
        w.refreshCollider(collider);
    }
    if (record->inWorld) {
        w.world.removeRigidBody(record->rigid.get());
        std::erase(w.dynamicBodies, record->slot);
    }
    if (record->heldBy != kNone) w.held.forget(*record);
    record->inWorld = false;
    // The body's own shape may still hold shapes of colliders that now stand alone; it goes once
    // nothing can look at it.
    bullet::BuiltShape keep;
    keep.shape = std::move(record->ownShape);
    w.retiredShapes.push_back(std::move(keep));
    record->rigid.reset();
    releaseSlot(*record, w.freeBodies);
}

bool PhysicsWorld::isValid(BodyId id) const {
    return impl_->body(id, nullptr) != nullptr;
}

// The rigid body sits at the centre of mass, so its own transform is not the answer; bodyFrame
// gives the frame the colliders are placed in.
Pose PhysicsWorld::bodyPose(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "bodyPose");
    return record ? toPose(impl_->bodyFrame(*record)) : Pose{};
}

void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
    Impl& w = *impl_;
    BodyRecord* record = w.body(id, "setBodyPose");
    if (!record) return;
    if (!finite(pose.position))
        return log::error("physics: setBodyPose given a non-finite position");
    // Goes from the body's frame to the rigid body's, which is offset by principal. With an offset
    // of (0,0.5,0), a pose at (1,0,0) puts the rigid body at (1,0.5,0).
    btTransform placed = toBt(pose) * record->principal;
    btRigidBody& rigid = *record->rigid;
    rigid.setWorldTransform(placed);
    // Moving the interpolation transform as well makes this a jump: Bullet sees no distance
    // covered and derives no velocity from it. moveKinematic leaves it behind on purpose.
    rigid.setInterpolationWorldTransform(placed);
    // The world-space inertia depends on the rotation, so it has to follow the new pose.
    rigid.updateInertiaTensor();
    if (record->inWorld) {
        // Refreshes the broadphase box, so that pairs are found at the new place and not the old
        // one.
        w.world.updateSingleAabb(&rigid);
        // A kinematic body must be awake to report its motion; a sleeping dynamic body is moved
        // and left asleep, so that putting a resting body somewhere keeps it at rest.
        if (record->kinematic) rigid.activate(true);
        w.placeRiders(*record);
    }
}

// Bullet gets a kinematic body's velocity from the distance between its interpolation transform
// and its world transform, so only the latter is moved here. A move of 0.1 m with a step of 0.02 s
// pushes what it meets at 5 m/s. A body that is not kinematic is simply placed by setBodyPose.
void PhysicsWorld::moveKinematic(BodyId id, const Pose& pose) {
    Impl& w = *impl_;
    BodyRecord* record = w.body(id, "moveKinematic");
    if (!record) return;
    if (!record->kinematic) return setBodyPose(id, pose);
    if (!finite(pose.position)) {
        return log::error("physics: moveKinematic given a non-finite position");
    }
    record->rigid->setWorldTransform(toBt(pose) * record->principal);
    if (record->inWorld) {
        w.world.updateSingleAabb(record->rigid.get());
        record->rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::centerOfMass(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "centerOfMass");
    return record ? toGlm(record->rigid->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "linearVelocity");
    return record ? toGlm(record->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "angularVelocity");
    return record ? toGlm(record->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* record = impl_->body(id, "setLinearVelocity");
    if (!record) return;
    if (!finite(velocity)) return log::error("physics: setLinearVelocity given a non-finite value");
    // A kinematic body's velocity comes from its moves, so a value set here is ignored without an
    // error.
    if (record->kinematic) return;
    record->rigid->setLinearVelocity(toBt(velocity));
    // Setting zero does not wake a sleeping body, so stopping bodies that already rest costs
    // nothing.
    if (velocity != glm::vec3(0.0f)) impl_->wake(*record);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* record = impl_->body(id, "setAngularVelocity");
    if (!record) return;
    if (!finite(velocity)) {
        return log::error("physics: setAngularVelocity given a non-finite value");
    }
    if (record->kinematic) return;
    record->rigid->setAngularVelocity(toBt(velocity));
    if (velocity != glm::vec3(0.0f)) impl_->wake(*record);
}

glm::vec3 PhysicsWorld::pointVelocity(BodyId id, glm::vec3 worldPoint) const {
    const BodyRecord* record = impl_->body(id, "pointVelocity");
    if (!record) return glm::vec3(0.0f);
    const btRigidBody& rigid = *record->rigid;
    // Bullet's point is relative to the centre of mass but in world axes, and the result is v + ω
    // × r. With v = (1,0,0), ω = (0,0,2) and a point 3 along x, it is (1,6,0).
    return toGlm(rigid.getVelocityInLocalPoint(toBt(worldPoint) - rigid.getCenterOfMassPosition()));
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "mass");
    return record ? record->mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRecord* record = impl_->body(id, "setMass");
    if (!record) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        return log::error("physics: a body's mass must be above zero, not " + std::to_string(mass));
    }
    record->mass = mass;
    // A kinematic body only has the new mass recorded, because Bullet must not give it a finite
    // mass while it is moved by hand.
    if (!record->kinematic) {
        // record->inertia is per kilogram, so it scales with the mass: 0.4 about an axis at 5 kg
        // gives 2. setMassProps changes only the local inertia, so the world tensor is updated
        // after it.
        record->rigid->setMassProps(mass, record->inertia * mass);
        record->rigid->updateInertiaTensor();
    }
}

float PhysicsWorld::drag(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "drag");
    return record ? record->drag : 0.0f;
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
    BodyRecord* record = impl_->body(id, "setDrag");
    if (!record) return;
    if (!(drag >= 0.0f)) return log::error("physics: drag must be zero or more");
    record->drag = drag;
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "angularDrag");
    return record ? record->angularDrag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    BodyRecord* record = impl_->body(id, "setAngularDrag");
    if (!record) return;
    if (!(drag >= 0.0f)) return log::error("physics: angular drag must be zero or more");
    record->angularDrag = drag;
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "useGravity");
    return record && record->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    BodyRecord* record = impl_->body(id, "setUseGravity");
    if (!record || record->useGravity == on) return;
    record->useGravity = on;
    // A body asleep in mid-air would otherwise stay there after its gravity is turned on.
    if (on) impl_->wake(*record);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "isKinematic");
    return record && record->kinematic;
}

// The switch itself is left to the rebuild before the next step. Velocities are cleared so that
// speed from one mode is not carried into the other, and the early return keeps repeated calls
// with the same value from stopping a moving body.
void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRecord* record = impl_->body(id, "setKinematic");
    if (!record || record->kinematic == kinematic) return;
    record->kinematic = kinematic;
    record->rigid->setLinearVelocity(btVector3(0, 0, 0));
    record->rigid->setAngularVelocity(btVector3(0, 0, 0));
    record->wakeOnRebuild = true;
    impl_->markBodyDirty(*record);
}

std::uint8_t PhysicsWorld::freeze(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "freeze");
    return record ? record->freeze : 0;
}

// Each frozen axis gets factor 0 and each free one 1. FreezePositionY | FreezeRotationX is 2 + 8 =
// 10 and gives linear (1,0,1) and angular (0,1,1). Bits outside FreezeAll are dropped from the
// record.
void PhysicsWorld::setFreeze(BodyId id, std::uint8_t freeze) {
    BodyRecord* record = impl_->body(id, "setFreeze");
    if (!record) return;
    record->freeze = freeze & FreezeAll;
    btVector3 linear((freeze & FreezePositionX) ? 0.0f : 1.0f,
                     (freeze & FreezePositionY) ? 0.0f : 1.0f,
                     (freeze & FreezePositionZ) ? 0.0f : 1.0f);
    btVector3 angular((freeze & FreezeRotationX) ? 0.0f : 1.0f,
                      (freeze & FreezeRotationY) ? 0.0f : 1.0f,
                      (freeze & FreezeRotationZ) ? 0.0f : 1.0f);
    record->rigid->setLinearFactor(linear);
    record->rigid->setAngularFactor(angular);
}

bool PhysicsWorld::continuousCollision(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "continuousCollision");
    return record && record->continuous;
}

void PhysicsWorld::setContinuousCollision(BodyId id, bool on) {
    BodyRecord* record = impl_->body(id, "setContinuousCollision");
    if (!record || record->continuous == on) return;
    record->continuous = on;
    impl_->applyContinuousCollision(*record);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "isSleeping");
    // A sphere held by a shell counts as awake, whatever Bullet's state for it says.
    if (!record || record->heldBy != kNone) return false;
    // Before the body is in the world there is no meaningful Bullet state, so the answer is what
    // sleep() asked for.
    if (!record->inWorld) return record->sleepRequested;
    return record->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::sleep(BodyId id) {
    BodyRecord* record = impl_->body(id, "sleep");
    if (!record) return;
    btRigidBody& rigid = *record->rigid;
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    // Pushes saved up for the next step are dropped too, or they would still act on the body once
    // it woke.
    record->force.setZero();
    record->acceleration.setZero();
    record->torque.setZero();
    record->angularAcceleration.setZero();
    if (record->inWorld) {
        // The forced call is needed because setActivationState leaves a body alone whose
        // deactivation is disabled.
        rigid.forceActivationState(ISLAND_SLEEPING);
        impl_->placeRiders(*record);
    } else {
        record->sleepRequested = true;
    }
}

void PhysicsWorld::wakeUp(BodyId id) {
    BodyRecord* record = impl_->body(id, "wakeUp");
    if (!record) return;
    // Cancels a sleep() asked for before the body entered the world, which would otherwise still
    // take effect.
    record->sleepRequested = false;
    impl_->wake(*record);
}

// Force and Acceleration add up in the record until the step integrates them, so several calls
// before one step sum. The other two modes write the velocity at once. Kinematic bodies ignore the
// call.
void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRecord* record = impl_->body(id, "addForce");
    if (!record) return;
    if (!finite(force)) return log::error("physics: addForce given a non-finite force");
    if (record->kinematic) return;
    btRigidBody& rigid = *record->rigid;
    btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            record->force += f;
            break;
        case ForceMode::Acceleration:
            record->acceleration += f;
            break;
        case ForceMode::Impulse:
            // Writing the velocity directly bypasses Bullet's own use of the freeze factors, so
            // they are applied by hand. An impulse of (6,6,0) on a 2 kg body with Y frozen adds
            // (3,0,0).
            rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                    f * rigid.getLinearFactor() / record->mass);
            break;
        case ForceMode::VelocityChange:
            rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor());
            break;
    }
    record->sleepRequested = false;
    impl_->wake(*record);
}

void PhysicsWorld::addTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRecord* record = impl_->body(id, "addTorque");
    if (!record) return;
    if (!finite(torque)) return log::error("physics: addTorque given a non-finite torque");
    if (record->kinematic) return;
    btRigidBody& rigid = *record->rigid;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            record->torque += t;
            break;
        case ForceMode::Acceleration:
            record->angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            // The factor comes after the inertia tensor, because for a turned body the tensor can
            // mix axes and bring in spin about a frozen one.
            rigid.setAngularVelocity(rigid.getAngularVelocity() +
                                     (rigid.getInvInertiaTensorWorld() * t) *
                                         rigid.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor());
            break;
    }
    record->sleepRequested = false;
    impl_->wake(*record);
}

// Splits the push into the same push at the centre of mass plus a torque of arm × force. A force
// of (0,10,0) applied 2 along x from the centre gives a torque of (0,0,20). Both parts use the
// same mode, so in the two modes that ignore mass, arm × force is itself the angular change and
// inertia plays no part.
void PhysicsWorld::addForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPoint,
                                      ForceMode mode) {
    BodyRecord* record = impl_->body(id, "addForceAtPosition");
    if (!record) return;
    if (!finite(force) || !finite(worldPoint)) {
        return log::error("physics: addForceAtPosition given a non-finite force or point");
    }
    if (record->kinematic) return;
    glm::vec3 arm = worldPoint - toGlm(record->rigid->getCenterOfMassPosition());
    addForce(id, force, mode);
    addTorque(id, glm::cross(arm, force), mode);
}

std::uint64_t PhysicsWorld::bodyUserData(BodyId id) const {
    const BodyRecord* record = impl_->body(id, "bodyUserData");
    return record ? record->userData : 0;
}

// --- Spheres held by a hollow sphere -------------------------------------------------------------

bool PhysicsWorld::holdInShell(BodyId sphere, ColliderId shell) {
    Impl& w = *impl_;
    BodyRecord* body = w.body(sphere, "holdInShell");
    ColliderRecord* holder = w.collider(shell, "holdInShell");
    return body && holder && w.held.hold(w, *body, *holder);
}

void PhysicsWorld::releaseFromShell(BodyId sphere) {
    Impl& w = *impl_;
    if (BodyRecord* body = w.body(sphere, "releaseFromShell")) w.held.release(w, *body);
}

ColliderId PhysicsWorld::shellHolding(BodyId sphere) const {
    const BodyRecord* body = impl_->body(sphere, "shellHolding");
    // heldBy is a collider slot, so it is turned back into a handle with that slot's current
    // generation.
    return body && body->heldBy != kNone ? impl_->colliderId(body->heldBy) : ColliderId{};
}

// --- Colliders ---------------------------------------------------------------------------------

ColliderId PhysicsWorld::createCollider(const ColliderDef& def, BodyId bodyId) {
    Impl& w = *impl_;
    BodyRecord* owner = nullptr;
    if (!bodyId.empty()) {
        owner = w.body(bodyId, "createCollider");
        if (!owner) log::error("physics: the collider is made static instead");
    }
    std::uint32_t slot = allocateSlot(w.colliders, w.colliderPool, w.freeColliders);
    ColliderRecord& record = *w.colliders[slot];
    record.def = def;
    buildColliderShape(record, w.shapes);
    if (owner) {
        // The link goes both ways and must stand before refreshCollider, which needs to know
        // whether the collider belongs to a body.
        record.body = owner->slot;
        owner->colliders.push_back(slot);
    }
    w.refreshCollider(record);
    return {slot, record.generation};
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    Impl& w = *impl_;
    ColliderRecord* record = w.collider(id, "destroyCollider");
    if (!record) return;
    // Out of the world and off the body first, while the record still has its object and owner;
    // only then are the shape retired, the object freed and the slot released.
    w.removeColliderObject(*record);
    w.detachCollider(*record);
    record->incarnation = 0;
    // A body may still hold the shape until it is rebuilt before the next step.
    w.retiredShapes.push_back(std::move(record->built));
    record->object.reset();
    releaseSlot(*record, w.freeColliders);
}

bool PhysicsWorld::isValid(ColliderId id) const {
    return impl_->collider(id, nullptr) != nullptr;
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "colliderBody");
    return record ? impl_->bodyId(record->body) : BodyId{};
}

// The pose is in the new body's frame, or in the world if bodyId is empty. Unlike createCollider,
// a stale body handle leaves the collider as it was.
void PhysicsWorld::setColliderBody(ColliderId id, BodyId bodyId, const Pose& pose) {
    Impl& w = *impl_;
    ColliderRecord* record = w.collider(id, "setColliderBody");
    if (!record) return;
    BodyRecord* owner = nullptr;
    if (!bodyId.empty()) {
        owner = w.body(bodyId, "setColliderBody");
        if (!owner) return;
    }
    // Must run while record->body still names the old owner.
    w.detachCollider(*record);
    record->def.pose = pose;
    if (owner) {
        record->body = owner->slot;
        owner->colliders.push_back(record->slot);
    }
    w.refreshCollider(*record);
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "colliderPose");
    return record ? record->def.pose : Pose{};
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
    Impl& w = *impl_;
    ColliderRecord* record = w.collider(id, "setColliderPose");
    if (!record) return;
    if (!finite(pose.position)) {
        return log::error("physics: setColliderPose given a non-finite position");
    }
    record->def.pose = pose;
    if (record->body != kNone) {
        BodyRecord& owner = *w.bodies[record->body];
        // A collider that rides has its own collision object, so only its offset from the rigid
        // body changes. Any other collider is part of the body's shape, and moving it changes the
        // mass distribution, so the body is rebuilt.
        if (record->rides()) {
            record->inBodyFrame = owner.principalInverse * toBt(pose);
            if (owner.inWorld) w.placeRiders(owner);
        } else {
            w.markBodyDirty(owner);
        }
        return;
    }
    // A static collider without a broadphase handle is not in the world, and then storing the pose
    // is enough.
    if (record->object && record->object->getBroadphaseHandle()) {
        record->object->setWorldTransform(toBt(pose));
        w.world.updateSingleAabb(record->object.get());
    }
}

Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "colliderWorldPose");
    if (!record) return {};
    // Without a body, the stored pose already is the world pose.
    if (record->body == kNone) return record->def.pose;
    return toPose(impl_->bodyFrame(*impl_->bodies[record->body]) * toBt(record->def.pose));
}

const ColliderShape& PhysicsWorld::colliderShape(ColliderId id) const {
    // The function returns a reference, so a stale handle needs an object that outlives the call.
    static const ColliderShape none;
    const ColliderRecord* record = impl_->collider(id, "colliderShape");
    return record ? record->def.shape : none;
}

void PhysicsWorld::setColliderShape(ColliderId id, const ColliderShape& shape, glm::vec3 scale) {
    Impl& w = *impl_;
    ColliderRecord* record = w.collider(id, "setColliderShape");
    if (!record) return;
    // The old shape's presence, kind and riding state are all read before the shape is moved away;
    // the checks further down compare them with the new one.
    bool hadShape = record->built.shape != nullptr;
    int oldType = hadShape ? record->built.shape->getShapeType() : -1;
    bool rode = record->rides();
    // Retired and not freed, since the body's shape or a pair may still point at it.
    w.retiredShapes.push_back(std::move(record->built));
    record->def.shape = shape;
    record->def.scale = scale;
    buildColliderShape(*record, w.shapes);
    bool hasShape = record->built.shape != nullptr;
    if (!hadShape || !hasShape || record->incarnation == 0 || rode != record->rides()) {
        // Into or out of the simulation, or out of its body's shape: as if it were enabled or
        // disabled.
        w.refreshCollider(*record);
        return;
    }
    // A new size keeps the collider's pairs: what it touched and still touches goes on touching.
    if (record->body != kNone && !record->rides()) {
        w.markBodyDirty(*w.bodies[record->body]);
        return;
    }
    // From here the collider has its own object, in the simulation before and after, so the new
    // shape can be swapped in place.
    btCollisionObject& object = *record->object;
    object.setCollisionShape(record->built.shape.get());
    if (object.getBroadphaseHandle()) {
        if (record->built.shape->getShapeType() != oldType) {
            // Pairs keep the narrowphase of their shapes' kinds; a new kind needs a new one.
            w.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                object.getBroadphaseHandle(), &w.dispatcher);
        }
        w.world.updateSingleAabb(&object);
    }
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "colliderEnabled");
    return record && record->def.enabled;
}

// A trigger, layer or enabled change alters what the collider may touch, so each of the three
// setters goes through refreshCollider, and each returns early on an equal value to spare the
// collider's contacts.
void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* record = impl_->collider(id, "setColliderEnabled");
    if (!record || record->def.enabled == enabled) return;
    record->def.enabled = enabled;
    impl_->refreshCollider(*record);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "isTrigger");
    return record && record->def.isTrigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
    ColliderRecord* record = impl_->collider(id, "setTrigger");
    if (!record || record->def.isTrigger == trigger) return;
    record->def.isTrigger = trigger;
    impl_->refreshCollider(*record);
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "colliderLayer");
    return record ? record->def.layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    ColliderRecord* record = impl_->collider(id, "setColliderLayer");
    if (!record || record->def.layer == layer) return;
    if (layer < 0 || layer >= kLayerCount) {
        return log::error("physics: layer " + std::to_string(layer) + " is outside 0 to 31");
    }
    record->def.layer = layer;
    impl_->refreshCollider(*record);
}

const PhysicsMaterial& PhysicsWorld::colliderMaterial(ColliderId id) const {
    static const PhysicsMaterial none;
    const ColliderRecord* record = impl_->collider(id, "colliderMaterial");
    return record ? record->def.material : none;
}

void PhysicsWorld::setColliderMaterial(ColliderId id, const PhysicsMaterial& material) {
    Impl& w = *impl_;
    ColliderRecord* record = w.collider(id, "setColliderMaterial");
    if (!record) return;
    record->def.material = material;
    if (record->object) {
        record->object->setFriction(material.solverFriction());
        record->object->setRestitution(material.bounciness);
    }
    if (record->body == kNone || record->rides()) return;
    // Changing a material leaves the body's shape and its contacts as they are: only the values
    // the contacts read change.
    BodyRecord& owner = *w.bodies[record->body];
    btRigidBody& rigid = *owner.rigid;
    // The body's shape takes in several colliders, but Bullet holds one friction and one
    // restitution per object. If all its simulated, non-riding colliders share the material, the
    // body carries it directly; if one differs, the flag makes Bullet call back for each new
    // contact so that values can be chosen there.
    bool uniform = true;
    for (std::uint32_t slot : owner.colliders) {
        const ColliderRecord& other = *w.colliders[slot];
        if (other.incarnation && !other.rides() && !(other.def.material == material)) {
            uniform = false;
        }
    }
    // Clears just this one flag, so that the body's other collision flags survive.
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (!uniform) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    rigid.setCollisionFlags(flags);
    if (uniform) {
        rigid.setFriction(material.solverFriction());
        rigid.setRestitution(material.bounciness);
    }
}

std::uint64_t PhysicsWorld::colliderUserData(ColliderId id) const {
    const ColliderRecord* record = impl_->collider(id, "colliderUserData");
    return record ? record->def.userData : 0;
}

// --- Hinge joints ------------------------------------------------------------------------------

JointId PhysicsWorld::createHinge(const HingeDef& def) {
    Impl& w = *impl_;
    BodyRecord* owner = w.body(def.body, "createHinge");
    if (!owner) return {};
    BodyRecord* other = nullptr;
    if (!def.connectedBody.empty()) {
        other = w.body(def.connectedBody, "createHinge (connected body)");
        if (!other) return {};
        if (other == owner) {
            log::error("physics: a hinge cannot connect a body to itself");
            return {};
        }
    }
    if (!(glm::length(def.axis) > 0.0f) || !finite(def.axis) || !finite(def.anchor)) {
        log::error("physics: a hinge needs a finite anchor and an axis of some length");
        return {};
    }
    std::uint32_t slot = allocateSlot(w.joints, w.jointPool, w.freeJoints);
    JointRecord& record = *w.joints[slot];
    record.body = owner->slot;
    record.frameInBody = hingeFrame(def.anchor, def.axis);
    record.useLimits = def.useLimits;
    record.minAngle = def.minAngle;
    record.maxAngle = def.maxAngle;
    owner->joints.push_back(slot);
    // The hinge frame is taken to world space and then into the other body's frame, so both halves
    // coincide at the present pose. With bodies at (1,0,0) and (0,3,0), unrotated, and anchor
    // (0,1,0), the world point is (1,1,0), which is (1,-2,0) for the connected body.
    btTransform world = w.bodyFrame(*owner) * record.frameInBody;
    if (other) {
        record.connected = other->slot;
        record.frameInConnected = w.bodyFrame(*other).inverse() * world;
        // Both bodies list the joint, since destroyBody finds the hinges it must drop or re-anchor
        // through its own list.
        other->joints.push_back(slot);
    } else {
        record.frameInConnected = world;
    }
    w.jointsDirty = true;
    return {slot, record.generation};
}

void PhysicsWorld::destroyJoint(JointId id) {
    Impl& w = *impl_;
    JointRecord* record = w.joint(id, "destroyJoint");
    if (!record) return;
    // The constraint refers to both rigid bodies, so it goes before the links. record->body always
    // names a live body here, because destroyBody destroys the hinges it owns.
    w.dropJointConstraint(*record);
    std::erase(w.bodies[record->body]->joints, record->slot);
    if (record->connected != kNone) std::erase(w.bodies[record->connected]->joints, record->slot);
    releaseSlot(*record, w.freeJoints);
}

bool PhysicsWorld::isValid(JointId id) const {
    return impl_->joint(id, nullptr) != nullptr;
}

BodyId PhysicsWorld::hingeConnectedBody(JointId id) const {
    const JointRecord* record = impl_->joint(id, "hingeConnectedBody");
    return record ? impl_->bodyId(record->connected) : BodyId{};
}

// All checks come before the old link is cut, so a refused call leaves the hinge intact. The
// frames are matched again at the present poses, and an empty handle ties the hinge to its present
// point in the world.
void PhysicsWorld::setHingeConnectedBody(JointId id, BodyId connected) {
    Impl& w = *impl_;
    JointRecord* record = w.joint(id, "setHingeConnectedBody");
    if (!record) return;
    BodyRecord* other = nullptr;
    if (!connected.empty()) {
        other = w.body(connected, "setHingeConnectedBody");
        if (!other) return;
        if (other->slot == record->body) {
            return log::error("physics: a hinge cannot connect a body to itself");
        }
    }
    if (record->connected != kNone) std::erase(w.bodies[record->connected]->joints, record->slot);
    btTransform world = w.bodyFrame(*w.bodies[record->body]) * record->frameInBody;
    if (other) {
        record->connected = other->slot;
        record->frameInConnected = w.bodyFrame(*other).inverse() * world;
        other->joints.push_back(record->slot);
    } else {
        record->connected = kNone;
        record->frameInConnected = world;
    }
    record->dirty = true;
    w.jointsDirty = true;
}

// Gives degrees: Bullet's π/2 becomes 90. The answer is 0 as long as the hinge has no constraint,
// as right after createHinge.
float PhysicsWorld::hingeAngle(JointId id) const {
    // The cast is there only to reach the lookup from a const method; the record is read and not
    // changed.
    JointRecord* record = const_cast<Impl&>(*impl_).joint(id, "hingeAngle");
    if (!record || !record->constraint) return 0.0f;
    return record->constraint->getHingeAngle() * 180.0f / SIMD_PI;
}

// --- Queries -----------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, LayerMask mask, bool hitTriggers) {
    // Non-finite input counts as a miss and, unlike in the setters, logs nothing.
    if (!finite(origin) || !finite(direction)) return std::nullopt;
    return impl_->rayCast(origin, direction, maxDistance, mask, hitTriggers);
}

}  // namespace kiln
