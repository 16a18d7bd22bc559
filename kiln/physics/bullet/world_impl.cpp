// The physics world's structure: construction, handles, the rebuilding of bodies, colliders and
// joints after changes, and the force pass of each step. The library's callbacks and filters live
// in world_callbacks.cpp, ray casts in ray_queries.cpp.
#include "kiln/physics/bullet/world_impl.h"

#include <algorithm>

#include "kiln/base/assert.h"
#include "kiln/base/log.h"
#include "kiln/physics/bullet/bullet_math.h"
#include "kiln/physics/bullet/mass_properties.h"
#include "kiln/physics/bullet/world_callbacks.h"

namespace kiln {

using bullet::kOurs;
using bullet::toBt;

namespace {

btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    // Thousands of small balls piled together keep tens of thousands of manifolds alive; pools
    // sized for that avoid falling back to the general allocator in the middle of a step.
    info.m_defaultMaxPersistentManifoldPoolSize = 32768;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32768;
    return info;
}

btVector3 freezeFactor(std::uint8_t freeze, int firstBit) {
    return btVector3((freeze >> firstBit) & 1 ? 0.0f : 1.0f,
                     (freeze >> (firstBit + 1)) & 1 ? 0.0f : 1.0f,
                     (freeze >> (firstBit + 2)) & 1 ? 0.0f : 1.0f);
}

}  // namespace

// --- The library's world -------------------------------------------------------------------------

void bullet::World::updateAabbs() {
    btBroadphaseInterface& broadphase = *getBroadphase();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object.isActive()) continue;
        const btCollisionShape& shape = *object.getCollisionShape();
        const btScalar reach =
            std::min(shape.getContactBreakingThreshold(gContactBreakingThreshold),
                     gContactBreakingThreshold);
        const btVector3 pad(reach, reach, reach);
        btVector3 low, high;
        shape.getAabb(object.getWorldTransform(), low, high);
        // A body's bounds reach to where this step's motion takes it, as the library's own do.
        if (getDispatchInfo().m_useContinuous &&
            object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !object.isStaticOrKinematicObject()) {
            btVector3 lowNext, highNext;
            shape.getAabb(object.getInterpolationWorldTransform(), lowNext, highNext);
            low.setMin(lowNext);
            high.setMax(highNext);
        }
        low -= pad;
        high += pad;
        // A moving object this large has run away; the library's own check takes it out.
        if (!object.isStaticObject() && (high - low).length2() >= btScalar(1e12)) {
            updateSingleAabb(&object);
            continue;
        }
        broadphase.setAabb(object.getBroadphaseHandle(), low, high, m_dispatcher1);
    }
}

void bullet::World::createPredictiveContacts(btScalar timeStep) {
    sweeping_ = true;
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    sweeping_ = false;
}

void bullet::World::integrateTransforms(btScalar timeStep) {
    sweeping_ = true;
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    sweeping_ = false;
}

// --- Construction ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const WorldSettings& worldSettings)
    : settings(worldSettings),
      configuration(poolSizes()),
      dispatcher(&configuration),
      // Many bodies moving together, as balls inside a rolling ball do, cost a sweep-and-prune
      // broadphase far less than a tree: their order along each axis hardly changes. Beside it
      // the library keeps a tree of the same bounds for the sweeps of continuous collision and
      // for ray casts, which would otherwise visit every object in the world each time.
      broadphase(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                 btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxObjects, nullptr, false),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    bullet::installCallbacks();
    // Gravity, forces and drag are applied by integrate(), so that drag follows the game's rule
    // rather than the library's own damping formula.
    world.setGravity(btVector3(0, 0, 0));
    world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Static colliders are moved only through this module, which updates their bounds itself.
    world.setForceUpdateAllAabbs(false);
    pairFilter = bullet::makePairFilter(world);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    const int shapeTypes[] = {SPHERE_SHAPE_PROXYTYPE,        BOX_SHAPE_PROXYTYPE,
                              CAPSULE_SHAPE_PROXYTYPE,       CONVEX_HULL_SHAPE_PROXYTYPE,
                              TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                              CUSTOM_CONCAVE_SHAPE_TYPE};
    // The hollow sphere holds spheres and meets nothing else; compounds are taken apart first.
    // (The library reads its shape type as a signed-distance field, so none of its own
    // algorithms may see it.)
    auto algorithmFor = [this](int a, int b) -> btCollisionAlgorithmCreateFunc* {
        const bool hollowA = a == CUSTOM_CONCAVE_SHAPE_TYPE;
        const bool hollowB = b == CUSTOM_CONCAVE_SHAPE_TYPE;
        if (hollowA || hollowB) {
            const int other = hollowA ? b : a;
            if (other == SPHERE_SHAPE_PROXYTYPE && hollowA != hollowB)
                return &hollowSphereAlgorithm;
            if (other != COMPOUND_SHAPE_PROXYTYPE) return &noAlgorithm;
        }
        return configuration.getCollisionAlgorithmCreateFunc(a, b);
    };
    for (int a : shapeTypes) {
        for (int b : shapeTypes) {
            auto filter = bullet::makeLayerFilter(algorithmFor(a, b), &settings.collisionMatrix);
            dispatcher.registerCollisionCreateFunc(a, b, filter.get());
            layerFilters.push_back(std::move(filter));
        }
    }
}

PhysicsWorld::Impl::~Impl() {
    for (auto& joint : joints) {
        if (joint && joint->generation) dropJointConstraint(*joint);
    }
    for (auto& collider : colliders) {
        if (collider && collider->generation) removeColliderObject(*collider);
    }
    for (auto& body : bodies) {
        if (body && body->generation && body->inWorld) world.removeRigidBody(body->rigid.get());
    }
    bullet::removeCallbacks();
}

// --- Handles -----------------------------------------------------------------------------------

namespace {
template <class Record, class Id>
Record* lookup(const std::vector<typename ChunkPool<Record>::Ptr>& records, Id id,
               const char* what) {
    Record* record = id.index < records.size() ? records[id.index].get() : nullptr;
    const bool live = record && id.generation != 0 && record->generation == id.generation;
    // isValid() may ask about any handle (`what` is null for it); every other call with a handle
    // whose thing is gone is the caller's fault.
    const bool onlyAsking = what == nullptr;
    KILN_ASSERT(live || onlyAsking,
                std::string("physics: ") + what + " was given a stale or empty handle");
    return live ? record : nullptr;
}
}  // namespace

BodyRecord* PhysicsWorld::Impl::body(BodyId id, const char* what) {
    return lookup<BodyRecord>(bodies, id, what);
}
const BodyRecord* PhysicsWorld::Impl::body(BodyId id, const char* what) const {
    return lookup<BodyRecord>(bodies, id, what);
}
ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id, const char* what) {
    return lookup<ColliderRecord>(colliders, id, what);
}
const ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id, const char* what) const {
    return lookup<ColliderRecord>(colliders, id, what);
}
JointRecord* PhysicsWorld::Impl::joint(JointId id, const char* what) {
    return lookup<JointRecord>(joints, id, what);
}
const JointRecord* PhysicsWorld::Impl::joint(JointId id, const char* what) const {
    return lookup<JointRecord>(joints, id, what);
}

BodyId PhysicsWorld::Impl::bodyId(std::uint32_t slot) const {
    if (slot == kNone || slot >= bodies.size() || !bodies[slot]) return {};
    return {slot, bodies[slot]->generation};
}

ColliderId PhysicsWorld::Impl::colliderId(std::uint32_t slot) const {
    if (slot >= colliders.size() || !colliders[slot]) return {};
    return {slot, colliders[slot]->generation};
}

// --- Structure ---------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::bodyFrame(const BodyRecord& record) const {
    if (record.centred) return record.rigid->getWorldTransform();
    return record.rigid->getWorldTransform() * record.principalInverse;
}

void PhysicsWorld::Impl::filterOf(const ColliderRecord& record, int& group, int& mask) const {
    group = static_cast<int>(layerBit(record.def.layer));
    mask = static_cast<int>(settings.collisionMatrix.row(record.def.layer));
}

void PhysicsWorld::Impl::wake(BodyRecord& record) {
    if (record.inWorld) record.rigid->activate(true);
}

bool PhysicsWorld::Impl::roomForObject() {
    if (world.getNumCollisionObjects() < kMaxObjects - 1) return true;
    log::error("physics: the world already holds " + std::to_string(kMaxObjects - 1) +
               " bodies and colliders; this one takes part in nothing");
    return false;
}

void PhysicsWorld::Impl::markBodyDirty(BodyRecord& record) {
    if (record.shapeDirty) return;
    record.shapeDirty = true;
    dirtyBodies.push_back(record.slot);
}

void PhysicsWorld::Impl::removeColliderObject(ColliderRecord& record) {
    if (record.object && record.object->getBroadphaseHandle()) {
        world.removeCollisionObject(record.object.get());
    }
}

void PhysicsWorld::Impl::addColliderObject(ColliderRecord& record) {
    bool attached = record.body != kNone;
    // A solid rider needs a velocity for the solver: a kinematic rigid body that the library
    // itself never moves, since it is not among the world's bodies.
    bool solidRider = attached && record.ridesSolid();
    if (record.object && (btRigidBody::upcast(record.object.get()) != nullptr) != solidRider) {
        record.object.reset();
    }
    if (!record.object) {
        if (solidRider) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
            record.object = std::make_unique<btRigidBody>(info);
        } else {
            record.object = std::make_unique<btCollisionObject>();
        }
    }
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.built.shape.get());
    record.tag = {this, record.body, record.slot, !attached, record.def.isTrigger, false};
    object.setUserPointer(&record.tag);
    object.setUserIndex(static_cast<int>(record.slot));
    object.setUserIndex2(kOurs);
    object.setUserIndex3(static_cast<int>(record.incarnation));
    int flags = 0;
    if (record.def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |=
        attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.setFriction(record.def.material.solverFriction());
    object.setRestitution(record.def.material.bounciness);
    if (attached) {
        const BodyRecord& owner = *bodies[record.body];
        record.inBodyFrame = owner.principalInverse * toBt(record.def.pose);
        object.setWorldTransform(owner.rigid->getWorldTransform() * record.inBodyFrame);
    } else {
        object.setWorldTransform(toBt(record.def.pose));
    }
    int group = 0;
    int mask = 0;
    filterOf(record, group, mask);
    if (!roomForObject()) return;
    world.addCollisionObject(&object, group, mask);
    // The broadphase learns an object's bounds only when told; ray casts read them.
    world.updateSingleAabb(&object);
    // A static collider never needs checking against another still thing; a trigger riding a
    // body sleeps and wakes with it.
    bool awake =
        attached && (!bodies[record.body]->inWorld || bodies[record.body]->rigid->isActive());
    object.forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::refreshCollider(ColliderRecord& record) {
    removeColliderObject(record);
    if (record.body != kNone) markBodyDirty(*bodies[record.body]);
    bool takesPart = record.def.enabled && record.built.shape != nullptr;
    record.incarnation = takesPart ? nextIncarnation() : 0;
    bool ownObject = record.body == kNone || record.rides();
    if (takesPart && ownObject) addColliderObject(record);
}

void PhysicsWorld::Impl::detachCollider(ColliderRecord& record) {
    if (record.body == kNone) return;
    BodyRecord& owner = *bodies[record.body];
    std::erase(owner.colliders, record.slot);
    std::erase(owner.riders, record.slot);
    markBodyDirty(owner);
    record.body = kNone;
}

void PhysicsWorld::Impl::placeRiders(const BodyRecord& record) {
    const btRigidBody& owner = *record.rigid;
    const btTransform& frame = owner.getWorldTransform();
    bool awake = owner.isActive();
    for (std::uint32_t slot : record.riders) {
        ColliderRecord& rider = *colliders[slot];
        if (!rider.object || !rider.object->getBroadphaseHandle()) continue;
        btTransform placed = frame * rider.inBodyFrame;
        if (auto* moving = btRigidBody::upcast(rider.object.get())) {
            // The library gives a kinematic body the velocity that carried it from its last pose
            // to this one; a last pose one step behind along the owner's motion makes that the
            // owner's velocity now.
            bool still = !awake || record.kinematic;
            btVector3 velocity = still ? btVector3(0, 0, 0)
                                       : owner.getVelocityInLocalPoint(
                                             placed.getOrigin() - owner.getCenterOfMassPosition());
            btVector3 spin = still ? btVector3(0, 0, 0) : owner.getAngularVelocity();
            btTransform before;
            btTransformUtil::integrateTransform(placed, -velocity, -spin, settings.fixedStep,
                                                before);
            moving->setInterpolationWorldTransform(before);
            moving->setLinearVelocity(velocity);
            moving->setAngularVelocity(spin);
        }
        if (awake) {
            rider.object->setWorldTransform(placed);
            if (rider.object->getActivationState() == ISLAND_SLEEPING) {
                rider.object->forceActivationState(ACTIVE_TAG);
            }
        } else if (rider.object->getActivationState() != ISLAND_SLEEPING) {
            rider.object->setWorldTransform(placed);
            world.updateSingleAabb(rider.object.get());
            rider.object->forceActivationState(ISLAND_SLEEPING);
        }
    }
}

std::vector<ColliderRecord*> PhysicsWorld::Impl::solidColliders(BodyRecord& record) {
    std::vector<ColliderRecord*> solids;
    record.riders.clear();
    for (std::uint32_t slot : record.colliders) {
        ColliderRecord& collider = *colliders[slot];
        if (collider.incarnation == 0) continue;
        if (collider.rides()) {
            record.riders.push_back(slot);
        } else {
            solids.push_back(&collider);
        }
    }
    return solids;
}

std::uint32_t PhysicsWorld::Impl::assembleShape(BodyRecord& record,
                                                const std::vector<ColliderRecord*>& solids,
                                                bool& uniformMaterial) {
    // A single centred collider goes in as it is, a single hull off its centre of mass (a shard
    // of broken glass) as a copy moved onto it, anything else as a compound. A compound of one
    // child would cost every contact of the body a second narrowphase pass.
    btCollisionShape* shape = &emptyShape;
    record.ownShape.reset();
    record.children.clear();
    std::uint32_t alone = kNone;
    uniformMaterial = true;
    if (solids.size() == 1) {
        ColliderRecord& only = *solids[0];
        only.inBodyFrame = record.principalInverse * toBt(only.def.pose);
        if (only.built.centroid.fuzzyZero()) {
            shape = only.built.shape.get();
            only.inBodyFrame.setIdentity();
            alone = only.slot;
        } else if (only.built.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
            record.ownShape = bullet::movedHull(
                static_cast<const btConvexHullShape&>(*only.built.shape), only.inBodyFrame);
            shape = record.ownShape.get();
            alone = only.slot;
        }
    }
    if (alone == kNone && !solids.empty()) {
        auto compound = std::make_unique<btCompoundShape>(solids.size() > 8);
        for (ColliderRecord* collider : solids) {
            collider->inBodyFrame = record.principalInverse * toBt(collider->def.pose);
            compound->addChildShape(collider->inBodyFrame, collider->built.shape.get());
            record.children.push_back(collider->slot);
            uniformMaterial = uniformMaterial && collider->def.material == solids[0]->def.material;
        }
        shape = compound.get();
        record.ownShape = std::move(compound);
    }
    record.rigid->setCollisionShape(shape);
    return alone;
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& record) {
    record.shapeDirty = false;
    btRigidBody& rigid = *record.rigid;
    btTransform frame = bodyFrame(record);
    btVector3 oldCenter = rigid.getCenterOfMassPosition();
    bool keepAsleep =
        (record.inWorld ? rigid.getActivationState() == ISLAND_SLEEPING : record.sleepRequested) &&
        !record.wakeOnRebuild;
    record.sleepRequested = false;
    record.wakeOnRebuild = false;
    if (record.inWorld) {
        world.removeRigidBody(&rigid);
        record.inWorld = false;
        std::erase(dynamicBodies, record.slot);
    }

    std::vector<ColliderRecord*> parts = solidColliders(record);
    std::vector<bullet::MassPart> massParts;
    massParts.reserve(parts.size());
    for (const ColliderRecord* part : parts) {
        const bullet::BuiltShape& built = part->built;
        massParts.push_back(
            {toBt(part->def.pose), built.centroid, built.unitInertia, built.volume});
    }
    bullet::MassProperties massProperties = bullet::massProperties(massParts, record.mass);
    btVector3 inertia = massProperties.unitInertia;
    record.inertia = inertia;
    record.principal = massProperties.principal;
    record.principalInverse = record.principal.inverse();
    record.centred = record.principal.getOrigin().fuzzyZero() &&
                     record.principal.getBasis() == btMatrix3x3::getIdentity();

    bool uniformMaterial = true;
    std::uint32_t alone = assembleShape(record, parts, uniformMaterial);

    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (!uniformMaterial) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (record.kinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        rigid.setMassProps(record.mass, inertia * record.mass);
    }
    // Kinematic bodies have no mass for the solver but must not count as static: they move, and
    // the library derives their velocity from that.
    rigid.setCollisionFlags(flags);
    rigid.setLinearFactor(freezeFactor(record.freeze, 0));
    rigid.setAngularFactor(freezeFactor(record.freeze, 3));
    if (!parts.empty()) {
        rigid.setFriction(parts[0]->def.material.solverFriction());
        rigid.setRestitution(parts[0]->def.material.bounciness);
    }

    btTransform placed = frame * record.principal;
    rigid.setWorldTransform(placed);
    if (!record.kinematic) rigid.setInterpolationWorldTransform(placed);
    rigid.updateInertiaTensor();
    // The centre of mass may have moved inside the body: keep the body's motion, not the
    // old centre's velocity.
    if (!record.kinematic) {
        btVector3 shift = rigid.getCenterOfMassPosition() - oldCenter;
        rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                rigid.getAngularVelocity().cross(shift));
    }

    record.innerRadius = alone != kNone && !colliders[alone]->built.concave
                             ? colliders[alone]->built.innerRadius
                             : 0.0f;
    if (record.continuous && !parts.empty() && record.innerRadius == 0.0f) {
        log::error(
            "physics: continuous collision needs a body of one convex collider; this body's "
            "motion is not swept");
    }
    applyContinuousCollision(record);

    record.tag = {this, record.slot, alone, false, false, !record.kinematic};
    rigid.setUserPointer(&record.tag);
    rigid.setUserIndex2(kOurs);
    int group = 0;
    int mask = 0;
    for (const ColliderRecord* part : parts) {
        int partGroup = 0;
        int partMask = 0;
        filterOf(*part, partGroup, partMask);
        group |= partGroup;
        mask |= partMask;
    }
    // A held body stays out of the library's world: its shell's solver moves it.
    if (record.heldBy != kNone || !roomForObject()) return;
    world.addRigidBody(&rigid, group, mask);
    world.updateSingleAabb(&rigid);
    record.inWorld = true;
    if (!record.kinematic) dynamicBodies.push_back(record.slot);
    // Pairs were dropped with the old shape. An awake body finds them again on the next step; a
    // sleeping one would not, so its pairs are forgotten rather than reported as ended.
    if (keepAsleep) {
        rigid.forceActivationState(ISLAND_SLEEPING);
        for (ColliderRecord* part : parts) part->incarnation = nextIncarnation();
    } else {
        rigid.activate(true);
    }
    rigid.setUserIndex(alone == kNone ? -1 : static_cast<int>(alone));
    rigid.setUserIndex3(alone == kNone ? 0 : static_cast<int>(colliders[alone]->incarnation));
    placeRiders(record);
    for (std::uint32_t slot : record.joints) {
        joints[slot]->dirty = true;
        jointsDirty = true;
    }
}

void PhysicsWorld::Impl::applyContinuousCollision(BodyRecord& record) {
    // A step shorter than half the inner radius cannot carry the body's middle past anything its
    // surface does not already touch. The swept sphere stays a little inside the body, so that
    // it meets a wall just after the body does and the solver finds the contact it stops at.
    const float radius = record.continuous ? record.innerRadius : 0.0f;
    record.rigid->setCcdMotionThreshold(0.5f * radius);
    record.rigid->setCcdSweptSphereRadius(0.9f * radius);
}

void PhysicsWorld::Impl::dropJointConstraint(JointRecord& record) {
    if (!record.constraint) return;
    world.removeConstraint(record.constraint.get());
    record.constraint.reset();
}

void PhysicsWorld::Impl::rebuildJoint(JointRecord& record) {
    dropJointConstraint(record);
    record.dirty = false;
    BodyRecord& owner = *bodies[record.body];
    if (!owner.inWorld) return;
    btTransform inA = owner.principalInverse * record.frameInBody;
    if (record.connected != kNone) {
        BodyRecord& other = *bodies[record.connected];
        if (!other.inWorld) return;
        btTransform inB = other.principalInverse * record.frameInConnected;
        record.constraint =
            std::make_unique<btHingeConstraint>(*owner.rigid, *other.rigid, inA, inB);
        if (record.useLimits) setHingeLimits(record);
        world.addConstraint(record.constraint.get(), true);
    } else {
        record.constraint = std::make_unique<btHingeConstraint>(
            *owner.rigid, btTypedConstraint::getFixedBody(), inA, record.frameInConnected);
        if (record.useLimits) setHingeLimits(record);
        world.addConstraint(record.constraint.get(), false);
    }
    owner.rigid->activate(true);
}

void PhysicsWorld::Impl::setHingeLimits(JointRecord& record) {
    constexpr float toRadians = SIMD_PI / 180.0f;
    record.constraint->setLimit(record.minAngle * toRadians, record.maxAngle * toRadians);
}

void PhysicsWorld::Impl::flush() {
    for (std::uint32_t slot : dirtyBodies) {
        BodyRecord* record = bodies[slot].get();
        if (record && record->generation && record->shapeDirty) rebuildBody(*record);
    }
    dirtyBodies.clear();
    retiredShapes.clear();
    if (jointsDirty) {
        jointsDirty = false;
        for (auto& record : joints) {
            if (record && record->generation && record->dirty) rebuildJoint(*record);
        }
    }
}

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::integrate(float dt) {
    btVector3 gravity = toBt(settings.gravity);
    for (std::uint32_t slot : dynamicBodies) {
        BodyRecord& record = *bodies[slot];
        btRigidBody& rigid = *record.rigid;
        if (rigid.isActive()) {
            btVector3 acceleration = record.acceleration + record.force / record.mass;
            if (record.useGravity) acceleration += gravity;
            btVector3 v = rigid.getLinearVelocity() + acceleration * dt;
            btVector3 w =
                rigid.getAngularVelocity() +
                (rigid.getInvInertiaTensorWorld() * record.torque + record.angularAcceleration) *
                    dt;
            v *= 1.0f / (1.0f + record.drag * dt);
            w *= 1.0f / (1.0f + record.angularDrag * dt);
            rigid.setLinearVelocity(v * rigid.getLinearFactor());
            rigid.setAngularVelocity(w * rigid.getAngularFactor());
        }
        record.force.setZero();
        record.acceleration.setZero();
        record.torque.setZero();
        record.angularAcceleration.setZero();
    }
    for (auto& record : bodies) {
        if (record && record->generation && record->inWorld && !record->riders.empty()) {
            placeRiders(*record);
        }
    }
}

void PhysicsWorld::Impl::afterStep() {
    reports.clear();
    tracker.finish(
        [this](std::uint32_t slot) {
            return slot < colliders.size() && colliders[slot] ? colliders[slot]->incarnation : 0u;
        },
        reports);
    events.clear();
    for (const ContactTracker::Report& report : reports) {
        ContactEvent event;
        switch (report.change) {
            case ContactTracker::Change::TriggerEnter:
                event.kind = ContactKind::TriggerEnter;
                break;
            case ContactTracker::Change::TriggerExit:
                event.kind = ContactKind::TriggerExit;
                break;
            case ContactTracker::Change::CollisionEnter:
                event.kind = ContactKind::CollisionEnter;
                break;
        }
        event.a = colliderId(report.a.collider);
        event.b = colliderId(report.b.collider);
        event.point = report.detail.point;
        event.normal = report.detail.normal;
        event.relativeVelocity = report.detail.relativeVelocity;
        events.push_back(event);
    }
}

}  // namespace kiln
