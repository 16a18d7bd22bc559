/*
 * Runs one physics world on the Bullet library, turning records of bodies, colliders and joints
 * into Bullet objects and contacts back into events. A change to a body's shape only marks it
 * dirty; flush() rebuilds bodies first and joints after, since a joint's frames depend on its
 * bodies' centres of mass. integrate() turns forces into velocities, beginStep() and endStep()
 * bracket the time in which contact callbacks know their world, and afterStep() makes events of
 * what the tracker gathered. A slot finds a record, a generation tells whether a handle is stale,
 * and an incarnation separates one stretch of a collider's taking part from the next.
 */
#include "kiln/physics/world_impl.h"

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "kiln/core/log.h"
#include "kiln/physics/bullet_math.h"

namespace kiln {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Marks the collision objects and shapes this module made, so that callbacks shared by the whole
// process leave everything else alone.
constexpr int kOurs = 0x6b696c6e;

// Reads the user pointer only after the mark matches, because other code in the process may keep
// something of another type there. Null therefore means "not this module's object", and callers
// leave such objects alone.
const ObjectTag* tagOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex2() != kOurs) return nullptr;
    return static_cast<const ObjectTag*>(object->getUserPointer());
}

// The collider behind a wrapper the narrowphase hands out, in whichever world made its object.
const ColliderRecord* colliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    const btCollisionObjectWrapper* top = wrapper;
    while (top->m_parent) top = top->m_parent;
    // Child wrappers made for compound parts and triangles lead up to the wrapper of the whole
    // object, and the tag found there also names the world to ask.
    const ObjectTag* tag = tagOf(top->getCollisionObject());
    return tag ? tag->world->colliderOf(wrapper) : nullptr;
}

// --- Callbacks shared by every world in the process ------------------------------------------

// The world whose step is running. Contacts start only inside a step, so this spares every
// callback a look at a record that is rarely in the cache.
PhysicsWorld::Impl* steppingWorld = nullptr;

// Objects whose shape is one collider's alone carry that collider's slot and incarnation in
// their user indices, which the narrowphase has at hand.
bool partyOf(const PhysicsWorld::Impl& world, const btCollisionObject* object, int partId,
             int index, const btVector3& point, ContactTracker::Party& party, bool& trigger) {
    // A body made of several colliders has -1 here and takes the slower path below. An incarnation
    // of 0 means the collider takes no part, so no touch is counted for it.
    if (object->getUserIndex() >= 0) {
        party = {static_cast<std::uint32_t>(object->getUserIndex()),
                 static_cast<std::uint32_t>(object->getUserIndex3())};
        trigger = object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        return party.incarnation != 0;
    }
    // For a compound, the contact's part, index and position decide which collider was touched.
    const ColliderRecord* found = world.colliderAt(object, partId, index, point);
    if (!found || found->incarnation == 0) return false;
    party = {found->slot, found->incarnation};
    trigger = found->def.isTrigger;
    return true;
}

// Counts the worlds alive in the process. The hooks below are saved when the count leaves zero and
// put back when it returns to zero, so a second world neither saves this module's own hooks as the
// previous ones nor removes them too early.
int liveWorlds = 0;
ContactStartedCallback previousStarted = nullptr;
ContactEndedCallback previousEnded = nullptr;
ContactAddedCallback previousAdded = nullptr;
CalculateCombinedCallback previousFriction = nullptr;
CalculateCombinedCallback previousRestitution = nullptr;

// Velocity of the point as carried by the object: linear velocity plus spin about the centre of
// mass. The offset passed on is in world axes. Objects that are not rigid bodies, such as static
// colliders, count as still.
btVector3 velocityAt(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// A manifold counted as touching carries its pair's name in its two companion ids, which the
// library keeps for us and does not use itself on one thread: the end of a touch then needs no
// lookup of its own.
void contactStarted(btPersistentManifold* const& manifold) {
    if (manifold->m_companionIdA != 0 || !steppingWorld) return;  // counted, or not ours
    const btCollisionObject* body0 = manifold->getBody0();
    const btCollisionObject* body1 = manifold->getBody1();
    if (body0->getUserIndex2() != kOurs || body1->getUserIndex2() != kOurs ||
        manifold->getNumContacts() == 0) {
        return;
    }
    // The mark is checked on both bodies before this, so neither party belongs to foreign code.
    // The first contact point stands for the whole manifold when naming the two colliders.
    PhysicsWorld::Impl& world = *steppingWorld;
    const btManifoldPoint& point = manifold->getContactPoint(0);
    ContactTracker::Party a, b;
    bool triggerA = false;
    bool triggerB = false;
    if (!partyOf(world, body0, point.m_partId0, point.m_index0, point.getPositionWorldOnA(), a,
                 triggerA) ||
        !partyOf(world, body1, point.m_partId1, point.m_index1, point.getPositionWorldOnB(), b,
                 triggerB)) {
        return;
    }
    // The names are written before the tracker's answer is looked at. The manifold counts as
    // touching even when no detail is wanted, so contactEnded() will report its end and starts and
    // ends stay paired.
    manifold->m_companionIdA = static_cast<int>(a.incarnation);
    manifold->m_companionIdB = static_cast<int>(b.incarnation);
    ContactTracker::Detail* detail = world.tracker.started(a, b, triggerA || triggerB);
    if (!detail) return;
    // A null detail means nobody needs the place and speed of this touch. Otherwise the point and
    // normal are those on the second body, and the relative velocity is the first body's minus the
    // second's.
    detail->point = toGlm(point.getPositionWorldOnB());
    detail->normal = toGlm(point.m_normalWorldOnB);
    detail->relativeVelocity = toGlm(velocityAt(body0, point.getPositionWorldOnA()) -
                                     velocityAt(body1, point.getPositionWorldOnB()));
}

void contactEnded(btPersistentManifold* const& manifold) {
    if (manifold->m_companionIdA == 0) return;
    PhysicsWorld::Impl* world = steppingWorld;
    // Manifolds are also dropped between steps, when an object leaves the world. No world is
    // stepping then, so the first body's tag tells which world to notify.
    if (!world) {
        const ObjectTag* tag = tagOf(manifold->getBody0());
        if (!tag) return;
        world = tag->world;
    }
    auto incarnationA = static_cast<std::uint32_t>(manifold->m_companionIdA);
    auto incarnationB = static_cast<std::uint32_t>(manifold->m_companionIdB);
    // Cleared so that the same manifold can be counted afresh if the touch starts again, and so
    // that a second end call for it does nothing.
    manifold->m_companionIdA = 0;
    manifold->m_companionIdB = 0;
    world->tracker.ended(ContactTracker::key(incarnationA, incarnationB));
}

// Bodies whose solid colliders differ in material get each contact's values from the two
// colliders actually touching.
bool contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                  const btCollisionObjectWrapper* wrapper1, int, int) {
    // Replaces the friction and restitution the library combined from the two whole objects, which
    // for a mixed body hold only its first solid collider's values. If either side has no known
    // collider, the library's values stay.
    const ColliderRecord* a = colliderOfWrapper(wrapper0);
    const ColliderRecord* b = colliderOfWrapper(wrapper1);
    if (a && b) {
        point.m_combinedFriction =
            0.5f * (a->def.material.solverFriction() + b->def.material.solverFriction());
        point.m_combinedRestitution =
            0.5f * (a->def.material.bounciness + b->def.material.bounciness);
    }
    return false;
}

btScalar combineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // The mean of the two sides: 0.2 against 0.6 gives 0.4. A pair with an object from elsewhere
    // goes to the callback that was installed before, so other users of the library keep their own
    // rule.
    if (tagOf(a) && tagOf(b)) return 0.5f * (a->getFriction() + b->getFriction());
    return previousFriction(a, b);
}

btScalar combineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    if (tagOf(a) && tagOf(b)) return 0.5f * (a->getRestitution() + b->getRestitution());
    return previousRestitution(a, b);
}

void installCallbacks() {
    // Only the first world installs. With two worlds the count goes to 1 and saves the old hooks,
    // then to 2 and returns here.
    if (liveWorlds++ > 0) return;
    previousStarted = gContactStartedCallback;
    previousEnded = gContactEndedCallback;
    previousAdded = gContactAddedCallback;
    previousFriction = gCalculateCombinedFrictionCallback;
    previousRestitution = gCalculateCombinedRestitutionCallback;
    gContactStartedCallback = contactStarted;
    gContactEndedCallback = contactEnded;
    gContactAddedCallback = contactAdded;
    gCalculateCombinedFrictionCallback = combineFriction;
    gCalculateCombinedRestitutionCallback = combineRestitution;
}

void removeCallbacks() {
    // The counterpart of installCallbacks(): destroying the first of two worlds leaves the count
    // at 1 and the hooks in place, and the second puts the saved ones back.
    if (--liveWorlds > 0) return;
    gContactStartedCallback = previousStarted;
    gContactEndedCallback = previousEnded;
    gContactAddedCallback = previousAdded;
    gCalculateCombinedFrictionCallback = previousFriction;
    gCalculateCombinedRestitutionCallback = previousRestitution;
}

// A collider's own object on a body: a trigger or a hollow sphere riding it.
bool ridesABody(const btCollisionObject& object) {
    // A body whose shape is one collider's alone also has both slots in its tag, so the last test
    // compares the object itself: the body's own rigid is not a rider. The caller must have
    // checked the mark, as the pointer is cast without a look.
    const auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
    if (tag->body == kNone || tag->collider == kNone) return false;
    return tag->world->bodies[tag->body]->rigid.get() != &object;
}

// Pairs the broadphase may hand on: layers that touch, never two parts of one body, never two
// static colliders, and solid pairs only where something can be pushed.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        // Both sides must accept each other; one layer admitting the other is not enough. A body
        // without solid colliders has group and mask 0 and therefore meets nothing.
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        // Pairs with a foreign object get the layer test alone, since their user pointers hold no
        // tag to read.
        if (a->getUserIndex2() != kOurs || b->getUserIndex2() != kOurs) return true;
        constexpr int kStatic = btCollisionObject::CF_STATIC_OBJECT;
        constexpr int kKinematic = btCollisionObject::CF_KINEMATIC_OBJECT;
        constexpr int kTrigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        int flagsA = a->getCollisionFlags();
        int flagsB = b->getCollisionFlags();
        // This test comes before the one for triggers, so two static colliders do not pair even
        // when one of them is a trigger.
        if ((flagsA & kStatic) && (flagsB & kStatic)) return false;
        bool dynamicA = !(flagsA & (kStatic | kKinematic));
        bool dynamicB = !(flagsB & (kStatic | kKinematic));
        // Two objects that the solver cannot push are paired only if a trigger is involved, so a
        // kinematic body still sets off a trigger but is not tested against a wall.
        if (!dynamicA && !dynamicB && !(flagsA & kTrigger) && !(flagsB & kTrigger)) return false;
        // A collider riding a body never meets its own body, nor another collider riding it.
        bool ridingA = (flagsA & kKinematic) && ridesABody(*a);
        bool ridingB = (flagsB & kKinematic) && ridesABody(*b);
        if (ridingA || ridingB) {
            // The body slot is the common name of a body and its riders. Free-standing colliders
            // hold kNone there, which must not count as a match.
            std::uint32_t bodyA = static_cast<const ObjectTag*>(a->getUserPointer())->body;
            std::uint32_t bodyB = static_cast<const ObjectTag*>(b->getUserPointer())->body;
            if (bodyA != kNone && bodyA == bodyB) return false;
        }
        return true;
    }
};

// A body's object offers the broadphase the layers of all its solid colliders together; this
// sorts out, collider against collider, the pairs of layers that do not touch.
struct LayerFilter : btCollisionAlgorithmCreateFunc {
    // Both pointers are borrowed and must outlive the filter. The matrix is read when an algorithm
    // is made, not copied, so later pairs see its current contents.
    LayerFilter(btCollisionAlgorithmCreateFunc* inner, const CollisionMatrix* matrix)
        : inner(inner), matrix(matrix) {
        // The library's create functions use this flag to tell that the two shapes come in reverse
        // order; the wrapper carries the same value as the function it stands in for.
        m_swapped = inner->m_swapped;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // Two whole objects were let through by the broadphase's layer test already.
        if (!body0->m_parent && !body1->m_parent) {
            return inner->CreateCollisionAlgorithm(info, body0, body1);
        }
        // At least one side is a part of a larger shape here, so the layers that matter are those
        // of the parts. A part whose collider cannot be named is treated as touching.
        const ColliderRecord* a = colliderOfWrapper(body0);
        const ColliderRecord* b = colliderOfWrapper(body1);
        if (a && b && !matrix->collides(a->def.layer, b->def.layer)) {
            // The empty algorithm yields no contacts, which silences this pair of parts while
            // other parts of the same two bodies still collide.
            return empty.CreateCollisionAlgorithm(info, body0, body1);
        }
        return inner->CreateCollisionAlgorithm(info, body0, body1);
    }
    btCollisionAlgorithmCreateFunc* inner;
    const CollisionMatrix* matrix;
    btEmptyAlgorithm::CreateFunc empty;
};

// Settings for the collision configuration, which is built in the constructor's initialiser list
// and so needs them as a returned value.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    // Thousands of small balls piled together keep tens of thousands of manifolds alive; pools
    // sized for that avoid falling back to the general allocator in the middle of a step.
    info.m_defaultMaxPersistentManifoldPoolSize = 32768;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32768;
    return info;
}

// Turns three freeze flags, starting at firstBit, into a factor per axis: a set bit gives 0 and
// stops motion along that axis, a clear one gives 1. With freeze 5 (binary 101), firstBit 0 gives
// (0, 1, 0) and firstBit 3 gives (1, 1, 1).
btVector3 freezeFactor(std::uint8_t freeze, int firstBit) {
    return btVector3((freeze >> firstBit) & 1 ? 0.0f : 1.0f,
                     (freeze >> (firstBit + 1)) & 1 ? 0.0f : 1.0f,
                     (freeze >> (firstBit + 2)) & 1 ? 0.0f : 1.0f);
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const WorldSettings& worldSettings)
    : settings(worldSettings),
      configuration(poolSizes()),
      dispatcher(&configuration),
      // Many bodies moving together, as balls inside a rolling ball do, cost a sweep-and-prune
      // broadphase far less than a tree: their order along each axis hardly changes. Ray casts
      // test each object's bounds themselves, so the broadphase keeps no second tree for them.
      broadphase(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                 btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxObjects, nullptr, true),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    // Done before any object is added, so no contact can arise without the hooks. The destructor
    // undoes it as its last act.
    installCallbacks();
    // Gravity, forces and drag are applied by integrate(), so that drag follows the game's rule
    // rather than the library's own damping formula.
    world.setGravity(btVector3(0, 0, 0));
    // The solver gets at least one iteration even if the setting is zero or negative.
    world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Static colliders are moved only through this module, which updates their bounds itself.
    world.setForceUpdateAllAabbs(false);
    // The pair cache keeps only a bare pointer, so the world owns the filter. It is set before any
    // object is added, and so judges the first pairs too.
    pairFilter = std::make_unique<PairFilter>();
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    const int shapeTypes[] = {SPHERE_SHAPE_PROXYTYPE,        BOX_SHAPE_PROXYTYPE,
                              CAPSULE_SHAPE_PROXYTYPE,       CONVEX_HULL_SHAPE_PROXYTYPE,
                              TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                              CUSTOM_CONCAVE_SHAPE_TYPE};
    // The hollow sphere holds spheres; the library's own algorithms see no surface in it.
    auto algorithmFor = [this](int a, int b) -> btCollisionAlgorithmCreateFunc* {
        // Asked for in both orders, since the dispatcher may be given the sphere on either side.
        if ((a == CUSTOM_CONCAVE_SHAPE_TYPE && b == SPHERE_SHAPE_PROXYTYPE) ||
            (a == SPHERE_SHAPE_PROXYTYPE && b == CUSTOM_CONCAVE_SHAPE_TYPE)) {
            return &hollowSphereAlgorithm;
        }
        return configuration.getCollisionAlgorithmCreateFunc(a, b);
    };
    // Wraps the create function of each ordered pair of the seven shape types, 49 in all. The
    // dispatcher stores bare pointers, hence the owning list; a shape type missing from the table
    // above would bypass the layer test between compound parts.
    for (int a : shapeTypes) {
        for (int b : shapeTypes) {
            auto filter =
                std::make_unique<LayerFilter>(algorithmFor(a, b), &settings.collisionMatrix);
            dispatcher.registerCollisionCreateFunc(a, b, filter.get());
            layerFilters.push_back(std::move(filter));
        }
    }
}

// Joints go first because their constraints refer to the rigid bodies. Objects leave the world
// next, which can end contacts through contactEnded(), so the callbacks are taken out only after
// that.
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
    removeCallbacks();
}

// --- Handles -----------------------------------------------------------------------------------

namespace {
// Resolves a handle to its record, or null. The generation must match, so a handle to a slot that
// has since been reused is caught; generation 0 marks an empty handle or a free record and does
// not match. A null `what` asks quietly, for callers to whom a stale handle is no error.
template <class Record, class Id>
Record* lookup(const std::vector<typename ChunkPool<Record>::Ptr>& records, Id id,
               const char* what) {
    if (id.index < records.size()) {
        Record* record = records[id.index].get();
        if (record && record->generation == id.generation && id.generation != 0) return record;
    }
    if (what) log::error(std::string("physics: ") + what + " was given a stale or empty handle");
    return nullptr;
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

// Builds a handle with the slot's present generation. An unused or unknown slot, such as the kNone
// of a collider without a body, gives an empty handle.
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
    // The library places a body by its centre of mass and principal axes, while the game's frame
    // is the object's own. The rigid's transform is that frame times `principal`, so the inverse
    // brings it back; a centred body has both frames in one place and skips the product.
    if (record.centred) return record.rigid->getWorldTransform();
    return record.rigid->getWorldTransform() * record.principalInverse;
}

// The group is the collider's own layer as one bit, the mask the layers it touches according to
// the matrix. rebuildBody() joins these over all solid parts.
void PhysicsWorld::Impl::filterOf(const ColliderRecord& record, int& group, int& mask) const {
    group = static_cast<int>(layerBit(record.def.layer));
    mask = static_cast<int>(settings.collisionMatrix.row(record.def.layer));
}

void PhysicsWorld::Impl::wake(BodyRecord& record) {
    // Without the true argument the library ignores the call for kinematic bodies. A body that is
    // not in the world is left as it is.
    if (record.inWorld) record.rigid->activate(true);
}

// Asked before each object is added, as the broadphase was built with a fixed capacity. On false
// the record stays valid without a place in the world, which the other methods recognise by a
// missing broadphase handle or by inWorld.
bool PhysicsWorld::Impl::roomForObject() {
    if (world.getNumCollisionObjects() < kMaxObjects - 1) return true;
    log::error("physics: the world already holds " + std::to_string(kMaxObjects - 1) +
               " bodies and colliders; this one takes part in nothing");
    return false;
}

// The flag keeps a body from entering the list twice, however many changes come before the next
// flush().
void PhysicsWorld::Impl::markBodyDirty(BodyRecord& record) {
    if (record.shapeDirty) return;
    record.shapeDirty = true;
    dirtyBodies.push_back(record.slot);
}

// Does nothing for an object that never got into the world or has left it. The object itself is
// kept, so addColliderObject() can use it again.
void PhysicsWorld::Impl::removeColliderObject(ColliderRecord& record) {
    if (record.object && record.object->getBroadphaseHandle()) {
        world.removeCollisionObject(record.object.get());
    }
}

// Gives a collider its own object in the world, either standing still by itself or riding a body.
// The shape must have been built and the object must not be in the world already;
// refreshCollider() sees to both.
void PhysicsWorld::Impl::addColliderObject(ColliderRecord& record) {
    bool attached = record.body != kNone;
    // A solid rider needs a velocity for the solver: a kinematic rigid body that the library
    // itself never moves, since it is not among the world's bodies.
    bool solidRider = attached && record.ridesSolid();
    // An object's class is fixed when it is made, so one of the wrong kind is thrown away and made
    // anew. An object of the right kind is reused.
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
    // The tag lives in the record and the object points to it, so the record must stay at its
    // address while the object exists.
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
        // The collider's pose is given in the body's frame, while the rigid stands at its centre
        // of mass. With that centre at (1, 0, 0), no turn and a collider at (3, 0, 0), the stored
        // offset is (2, 0, 0).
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

// Brings the world in line after a collider's definition, shape or owner changed. Its own object
// is removed and, if needed, added again at once; its share in a body's shape waits for the
// rebuild in flush().
void PhysicsWorld::Impl::refreshCollider(ColliderRecord& record) {
    removeColliderObject(record);
    if (record.body != kNone) markBodyDirty(*bodies[record.body]);
    bool takesPart = record.def.enabled && record.built.shape != nullptr;
    // A fresh incarnation makes this a new party to the tracker, so touches of the former state
    // are not taken for touches of this one. Zero means it takes no part and is passed over by
    // rebuildBody() and partyOf().
    record.incarnation = takesPart ? nextIncarnation() : 0;
    // Other colliders on a body have no object of their own, because they are parts of the body's
    // shape.
    bool ownObject = record.body == kNone || record.rides();
    if (takesPart && ownObject) addColliderObject(record);
}

// Takes the collider out of both of its body's lists, so that a rebuild or placeRiders() no longer
// reaches it. An object of its own is left as it is, and the body's old shape stays in use until
// the next flush().
void PhysicsWorld::Impl::detachCollider(ColliderRecord& record) {
    if (record.body == kNone) return;
    BodyRecord& owner = *bodies[record.body];
    std::erase(owner.colliders, record.slot);
    std::erase(owner.riders, record.slot);
    markBodyDirty(owner);
    record.body = kNone;
}

// Carries the colliders with objects of their own along with their body, after a rebuild and in
// each integrate(). They follow the owner's sleep as well as its pose.
void PhysicsWorld::Impl::placeRiders(const BodyRecord& record) {
    const btRigidBody& owner = *record.rigid;
    const btTransform& frame = owner.getWorldTransform();
    bool awake = owner.isActive();
    for (std::uint32_t slot : record.riders) {
        ColliderRecord& rider = *colliders[slot];
        // A rider that found no room in the world has no broadphase handle and is skipped.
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
            // Runs the motion backwards by one fixed step. An owner moving at 3 m/s along x with a
            // step of 0.02 s puts the last pose 0.06 m behind, from which the library gets 3 m/s
            // again.
            btTransformUtil::integrateTransform(placed, -velocity, -spin, settings.fixedStep,
                                                before);
            moving->setInterpolationWorldTransform(before);
            moving->setLinearVelocity(velocity);
            moving->setAngularVelocity(spin);
        }
        // The library refreshes the bounds of active objects during the step, so an awake rider
        // needs only its transform and its waking.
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

// Makes the rigid body anew from its colliders: mass split, centre and principal axes, shape,
// flags and layers. The body's frame, its motion and its sleep are carried over.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& record) {
    record.shapeDirty = false;
    btRigidBody& rigid = *record.rigid;
    // Frame and centre are read before `principal` changes below, since both are expressed through
    // the old one.
    btTransform frame = bodyFrame(record);
    btVector3 oldCenter = rigid.getCenterOfMassPosition();
    // A body in the world keeps its present state, one outside it the state asked for meanwhile,
    // and a wake request overrides both.
    bool keepAsleep =
        (record.inWorld ? rigid.getActivationState() == ISLAND_SLEEPING : record.sleepRequested) &&
        !record.wakeOnRebuild;
    record.sleepRequested = false;
    record.wakeOnRebuild = false;
    if (record.inWorld) {
        // Taken out before its shape changes, so that pairs and cached algorithms made for the old
        // shape go with it.
        world.removeRigidBody(&rigid);
        record.inWorld = false;
        std::erase(dynamicBodies, record.slot);
    }

    struct Part {
        ColliderRecord* collider;
        btTransform pose;
        float mass;
    };
    std::vector<Part> parts;
    float totalVolume = 0.0f;
    record.riders.clear();
    for (std::uint32_t slot : record.colliders) {
        ColliderRecord& part = *colliders[slot];
        // Colliders that are disabled or have no shape carry incarnation 0 and add neither mass
        // nor surface. Riders keep their own objects and add none either.
        if (part.incarnation == 0) continue;
        if (part.rides()) {
            record.riders.push_back(slot);
            continue;
        }
        parts.push_back({&part, toBt(part.def.pose), 0.0f});
        totalVolume += part.built.volume;
    }
    // Mass is shared by volume: 6 kg over volumes of 1 and 2 m³ gives 2 kg and 4 kg.
    for (Part& part : parts) part.mass = record.mass * part.collider->built.volume / totalVolume;

    // Centre of mass and principal axes, from the solid colliders' shares of the mass.
    btVector3 inertia(0.1f, 0.1f, 0.1f);
    if (parts.empty()) {
        record.principal.setIdentity();
    } else if (parts.size() == 1) {
        const bullet::BuiltShape& built = parts[0].collider->built;
        // One part needs no tensor sums: its shape's axes are taken as the principal ones, so its
        // turn goes into `principal` and its unit moments are used as they are.
        record.principal = parts[0].pose * btTransform(btQuaternion::getIdentity(), built.centroid);
        inertia = built.unitInertia;
    } else {
        btVector3 center(0, 0, 0);
        for (const Part& part : parts) {
            // The mean of the parts' centroids weighted by mass: 2 kg at x = 0 and 4 kg at x = 3
            // put the centre at x = 2.
            center += (part.pose * part.collider->built.centroid) * (part.mass / record.mass);
        }
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const Part& part : parts) {
            const bullet::BuiltShape& built = part.collider->built;
            btMatrix3x3 rotation = part.pose.getBasis();
            // The part's moments lie along its own axes; the two rotations bring them to the
            // body's axes, where the parts can be added up.
            btMatrix3x3 local = btMatrix3x3::getIdentity().scaled(built.unitInertia * part.mass);
            tensor = tensor + rotation * local * rotation.transpose();
            btVector3 d = part.pose * built.centroid - center;
            // The parallel axis term for a part whose centroid lies d away from the common centre.
            // For d = (2, 0, 0) it is 0 about x and 4 about y and z, per kilogram.
            btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                              -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                              -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
            tensor = tensor + shift * part.mass;
        }
        btMatrix3x3 axes = btMatrix3x3::getIdentity();
        // Leaves the principal moments on the tensor's diagonal and writes their directions to
        // `axes`. The moments are divided by the mass below, because record.inertia is kept per
        // kilogram.
        tensor.diagonalize(axes, 1e-6f, 32);
        record.principal = btTransform(axes, center);
        inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]) / record.mass;
    }
    // Bullet reads a moment of zero as "cannot turn about this axis", so tiny parts are held above
    // it.
    inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    record.inertia = inertia;
    record.principalInverse = record.principal.inverse();
    record.centred = record.principal.getOrigin().fuzzyZero() &&
                     record.principal.getBasis() == btMatrix3x3::getIdentity();

    // The shape: a single centred collider goes in as it is, anything else as a compound.
    btCollisionShape* shape = &emptyShape;
    record.compound.reset();
    record.children.clear();
    std::uint32_t alone = kNone;
    bool uniformMaterial = true;
    const btTransform& toPrincipal = record.principalInverse;
    // The part's pose already went into `principal`, so the shape can sit at the rigid's origin
    // with no compound around it. That only works when its centroid is its own origin.
    if (parts.size() == 1 && parts[0].collider->built.centroid.fuzzyZero()) {
        shape = parts[0].collider->built.shape.get();
        parts[0].collider->inBodyFrame.setIdentity();
        alone = parts[0].collider->slot;
    } else if (!parts.empty()) {
        // The library's tree over the children is asked for from nine parts up; fewer are gone
        // through one by one.
        record.compound = std::make_unique<btCompoundShape>(parts.size() > 8);
        for (Part& part : parts) {
            part.collider->inBodyFrame = toPrincipal * part.pose;
            record.compound->addChildShape(part.collider->inBodyFrame,
                                           part.collider->built.shape.get());
            // Kept in the same order as the compound's children, since childCollider() turns a
            // child index into a collider through this list.
            record.children.push_back(part.collider->slot);
            uniformMaterial =
                uniformMaterial && part.collider->def.material == parts[0].collider->def.material;
        }
        shape = record.compound.get();
    }
    rigid.setCollisionShape(shape);

    // Read before setMassProps(), which marks a body of zero mass as static, and written back
    // after it, so that mark does not survive.
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The library calls contactAdded() only for objects with this flag, so bodies of one material
    // are spared the call.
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
        rigid.setFriction(parts[0].collider->def.material.solverFriction());
        rigid.setRestitution(parts[0].collider->def.material.bounciness);
    }

    // The rigid moves to the new centre of mass and bodyFrame() still gives the same frame as
    // before. A kinematic body keeps its previous interpolation pose, from which the library
    // derives its velocity.
    btTransform placed = frame * record.principal;
    rigid.setWorldTransform(placed);
    if (!record.kinematic) rigid.setInterpolationWorldTransform(placed);
    rigid.updateInertiaTensor();
    // The centre of mass may have moved inside the body: keep the body's motion, not the
    // old centre's velocity.
    if (!record.kinematic) {
        // The new centre's velocity is that of the same point on the old motion. Spinning at 2
        // rad/s about z, a centre moved by (1, 0, 0) gains (0, 2, 0).
        btVector3 shift = rigid.getCenterOfMassPosition() - oldCenter;
        rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                rigid.getAngularVelocity().cross(shift));
    }

    record.tag = {this, record.slot, alone, false, false, !record.kinematic};
    rigid.setUserPointer(&record.tag);
    rigid.setUserIndex2(kOurs);
    int group = 0;
    int mask = 0;
    for (const Part& part : parts) {
        int partGroup = 0;
        int partMask = 0;
        filterOf(*part.collider, partGroup, partMask);
        group |= partGroup;
        mask |= partMask;
    }
    // When there is no room the body stays out with inWorld false, and its joints get no
    // constraint in rebuildJoint().
    if (!roomForObject()) return;
    world.addRigidBody(&rigid, group, mask);
    world.updateSingleAabb(&rigid);
    record.inWorld = true;
    if (!record.kinematic) dynamicBodies.push_back(record.slot);
    // Pairs were dropped with the old shape. An awake body finds them again on the next step; a
    // sleeping one would not, so its pairs are forgotten rather than reported as ended.
    if (keepAsleep) {
        rigid.forceActivationState(ISLAND_SLEEPING);
        for (const Part& part : parts) part.collider->incarnation = nextIncarnation();
    } else {
        rigid.activate(true);
    }
    // Comes after the sleeping case above, which may have given the collider a new incarnation;
    // the copy in the index must be the current one. A body of several parts gets -1, which sends
    // partyOf() to colliderAt().
    rigid.setUserIndex(alone == kNone ? -1 : static_cast<int>(alone));
    rigid.setUserIndex3(alone == kNone ? 0 : static_cast<int>(colliders[alone]->incarnation));
    placeRiders(record);
    // The joints' frames were worked out from the old centre of mass. flush() rebuilds them once
    // all bodies are done.
    for (std::uint32_t slot : record.joints) {
        joints[slot]->dirty = true;
        jointsDirty = true;
    }
}

// The constraint leaves the world before it is destroyed, as the world holds only a pointer to it.
// A record without one is left alone.
void PhysicsWorld::Impl::dropJointConstraint(JointRecord& record) {
    if (!record.constraint) return;
    world.removeConstraint(record.constraint.get());
    record.constraint.reset();
}

void PhysicsWorld::Impl::rebuildJoint(JointRecord& record) {
    dropJointConstraint(record);
    record.dirty = false;
    BodyRecord& owner = *bodies[record.body];
    // A joint whose body is out of the world stays without a constraint. The body's next rebuild
    // marks the joint dirty again, so it gets another chance.
    if (!owner.inWorld) return;
    // The joint's frame is given in the body's own frame and the library wants it from the centre
    // of mass, the same change colliders go through.
    btTransform inA = owner.principalInverse * record.frameInBody;
    if (record.connected != kNone) {
        BodyRecord& other = *bodies[record.connected];
        if (!other.inWorld) return;
        btTransform inB = other.principalInverse * record.frameInConnected;
        record.constraint =
            std::make_unique<btHingeConstraint>(*owner.rigid, *other.rigid, inA, inB);
        if (record.useLimits) setHingeLimits(record);
        // True keeps the two joined bodies from colliding with each other. A joint to the world
        // has no second body to exempt and passes false.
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
    // Limits are kept in degrees and the library takes radians: 90 becomes about 1.571.
    record.constraint->setLimit(record.minAngle * toRadians, record.maxAngle * toRadians);
}

// Carries out the changes put off since the last call.
void PhysicsWorld::Impl::flush() {
    for (std::uint32_t slot : dirtyBodies) {
        BodyRecord* record = bodies[slot].get();
        // A slot in the list may have been freed since it was marked, or its body already rebuilt,
        // so the record is asked again.
        if (record && record->generation && record->shapeDirty) rebuildBody(*record);
    }
    dirtyBodies.clear();
    // Old shapes can go only now: until its rebuild a body still points to the one it had.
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
            // `acceleration` holds what acts regardless of mass and `force` what is divided by it,
            // so 10 N on 2 kg adds 5 m/s² to the former.
            btVector3 acceleration = record.acceleration + record.force / record.mass;
            if (record.useGravity) acceleration += gravity;
            btVector3 v = rigid.getLinearVelocity() + acceleration * dt;
            btVector3 w =
                rigid.getAngularVelocity() +
                (rigid.getInvInertiaTensorWorld() * record.torque + record.angularAcceleration) *
                    dt;
            // Dividing rather than subtracting keeps a large drag from turning the motion round.
            // With drag 1 and a step of 0.02 s, 10 m/s becomes about 9.8.
            v *= 1.0f / (1.0f + record.drag * dt);
            w *= 1.0f / (1.0f + record.angularDrag * dt);
            // The factors are 0 on frozen axes, so neither gravity nor a set velocity builds up
            // speed there.
            rigid.setLinearVelocity(v * rigid.getLinearFactor());
            rigid.setAngularVelocity(w * rigid.getAngularFactor());
        }
        // Also cleared for sleeping bodies, so a push is used in one step at most and does not
        // wait for a later waking.
        record.force.setZero();
        record.acceleration.setZero();
        record.torque.setZero();
        record.angularAcceleration.setZero();
    }
    // Runs after the velocities are final, since riders take theirs from the owner. It covers
    // kinematic owners too, which are not in dynamicBodies.
    for (auto& record : bodies) {
        if (record && record->generation && record->inWorld && !record->riders.empty()) {
            placeRiders(*record);
        }
    }
}

// Must be matched by endStep(). contactStarted() counts nothing while no world is set, and the
// held spheres belong to one step.
void PhysicsWorld::Impl::beginStep() {
    steppingWorld = this;
    heldSpheres.clear();
}

void PhysicsWorld::Impl::endStep() {
    steppingWorld = nullptr;
    // The solver keeps a sphere inside its shell only as well as its iterations allow; what it
    // let out is put back before anyone sees it. A shell riding a body is where the body went.
    for (const bullet::HeldSphere& held : heldSpheres) {
        btTransform frame = held.shell->getWorldTransform();
        btVector3 velocity(0, 0, 0);
        // A rider's own transform dates from before the step, while its owner has moved since. The
        // shell's place is therefore worked out again from the owner, together with the velocity
        // there.
        if (ridesABody(*held.shell)) {
            const auto* tag = static_cast<const ObjectTag*>(held.shell->getUserPointer());
            const btRigidBody& owner = *bodies[tag->body]->rigid;
            frame = owner.getWorldTransform() * colliders[tag->collider]->inBodyFrame;
            velocity =
                owner.getVelocityInLocalPoint(frame.getOrigin() - owner.getCenterOfMassPosition());
        }
        bullet::keepInside(held, frame, velocity);
    }
    heldSpheres.clear();
}

void PhysicsWorld::Impl::afterStep() {
    reports.clear();
    // The tracker gets each slot's present incarnation to compare with the ones it noted. A slot
    // without a record reads as 0, which no counted touch carries.
    tracker.finish(
        [this](std::uint32_t slot) {
            return slot < colliders.size() && colliders[slot] ? colliders[slot]->incarnation : 0u;
        },
        reports);
    // The list holds the events of the latest step only, in the order of the tracker's reports.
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
        // Handles are made from the slots at this moment, so a slot without a record gives an
        // empty one.
        event.a = colliderId(report.a.collider);
        event.b = colliderId(report.b.collider);
        event.point = report.detail.point;
        event.normal = report.detail.normal;
        event.relativeVelocity = report.detail.relativeVelocity;
        events.push_back(event);
    }
}

// --- Contacts ----------------------------------------------------------------------------------

const ColliderRecord* PhysicsWorld::Impl::childCollider(const ObjectTag& tag, int index) const {
    if (tag.body == kNone || index < 0) return nullptr;
    const BodyRecord& body = *bodies[tag.body];
    if (static_cast<std::size_t>(index) >= body.children.size()) return nullptr;
    return colliders[body.children[static_cast<std::size_t>(index)]].get();
}

const ColliderRecord* PhysicsWorld::Impl::colliderOf(
    const btCollisionObjectWrapper* wrapper) const {
    // Climb to the object's own wrapper; the one just below it, if any, is a compound child.
    const btCollisionObjectWrapper* below = nullptr;
    const btCollisionObjectWrapper* top = wrapper;
    while (top->m_parent) {
        below = top;
        top = top->m_parent;
    }
    const ObjectTag* tag = tagOf(top->getCollisionObject());
    if (!tag) return nullptr;
    // An object that is one collider's alone needs no child index. For a compound, the wrapper
    // below the top carries the child's index.
    if (tag->collider != kNone) return colliders[tag->collider].get();
    return below ? childCollider(*tag, below->m_index) : nullptr;
}

const ColliderRecord* PhysicsWorld::Impl::colliderAt(const btCollisionObject* object, int partId,
                                                     int index, const btVector3& worldPoint) const {
    const ObjectTag* tag = tagOf(object);
    if (!tag) return nullptr;
    if (tag->collider != kNone) return colliders[tag->collider].get();
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // Part -1 marks a child of the compound itself, whose index is then the child's. Other values
    // come from a mesh, where the index names a triangle and says nothing about the child.
    if (partId == -1) return childCollider(*tag, index);
    // A triangle of a mesh collider: the mesh child whose bounds hold the point.
    btVector3 local = object->getWorldTransform().invXform(worldPoint);
    const ColliderRecord* fallback = nullptr;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        if (!child->isConcave()) continue;
        const ColliderRecord* found = childCollider(*tag, i);
        // The first mesh child is kept in case no bounds hold the point.
        if (!fallback) fallback = found;
        btVector3 lo, hi;
        child->getAabb(compound->getChildTransform(i), lo, hi);
        // The point is a computed contact and may lie a little off the surface, so the bounds are
        // widened by 5 cm on each side. Where two meshes' bounds overlap, the first one in order
        // is taken.
        btVector3 slack(0.05f, 0.05f, 0.05f);
        if (TestPointAgainstAabb2(lo - slack, hi + slack, local)) return found;
    }
    return fallback;
}

// --- Ray casts ---------------------------------------------------------------------------------

namespace {

// Keeps the nearest hit over all shapes tested. The library reports hits without knowing the
// collider, so the caller sets `current` and `currentPose` before each shape and a hit copies
// them.
struct NearestHit : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Fractions run from 0 at the start of the ray to 1 at its end. An equal fraction replaces
        // the earlier hit, so among ties the last shape tested stays.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        best = current;
        // Some shapes report the normal in their own axes; the pose of the shape under test turns
        // it to the world's.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : currentPose.getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    const ColliderRecord* current = nullptr;
    btTransform currentPose;
    const ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
};

// Called by the broadphase with candidate objects; it narrows them by bounds, layer and trigger
// setting before the exact test.
struct RayVisitor : btBroadphaseRayCallback {
    RayVisitor(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to,
               LayerMask mask, bool triggers, NearestHit& hit)
        : world(world),
          from(btQuaternion::getIdentity(), from),
          to(btQuaternion::getIdentity(), to),
          mask(mask),
          triggers(triggers),
          hit(hit) {
        // In this body `from` and `to` are the vectors passed in, not the transforms of the same
        // name.
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero. For (0, -1, 0)
            // the inverses are large, -1 and large, and the signs 0, 1 and 0.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start cannot be beaten.
        if (hit.m_closestHitFraction == 0.0f) return false;
        // A copy, because the library's test overwrites it with the fraction where the ray enters
        // the bounds. Starting it at the nearest hit so far rules out objects that lie wholly
        // behind that hit.
        btScalar reach = hit.m_closestHitFraction;
        btVector3 normal;
        if (!btRayAabb(from.getOrigin(), to.getOrigin(), proxy->m_aabbMin, proxy->m_aabbMax, reach,
                       normal)) {
            return true;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = tagOf(object);
        if (!tag) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (tag->collider != kNone) {
            test(object, world.colliders[tag->collider].get(), shape, object->getWorldTransform());
        } else if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                // Each part is tested on its own with its world pose, so the layer and trigger
                // rules apply to the collider and not to the whole body.
                test(object, world.childCollider(*tag, i), compound->getChildShape(i),
                     object->getWorldTransform() * compound->getChildTransform(i));
            }
        }
        return true;
    }

    void test(btCollisionObject* object, const ColliderRecord* record,
              const btCollisionShape* shape, const btTransform& pose) {
        // A part without a known collider has no layer to check and is passed over.
        if (!record || !(mask & layerBit(record->def.layer))) return;
        if (record->def.isTrigger && !triggers) return;
        hit.current = record;
        hit.currentPose = pose;
        btCollisionWorld::rayTestSingle(from, to, object, shape, pose, hit);
    }

    const PhysicsWorld::Impl& world;
    btTransform from, to;
    LayerMask mask;
    bool triggers;
    NearestHit& hit;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::Impl::rayCast(glm::vec3 origin, glm::vec3 direction,
                                                  float maxDistance, LayerMask mask,
                                                  bool hitTriggers) {
    float length = glm::length(direction);
    // The negated comparisons also turn away NaN. An empty mask admits no layer, so the search is
    // skipped.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f) || mask == 0) return std::nullopt;
    // A ray of no length still finds nothing; keep the library away from a zero-length cast.
    maxDistance = std::min(maxDistance, 1e6f);
    if (maxDistance == 0.0f) return std::nullopt;
    glm::vec3 unit = direction / length;
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + unit * maxDistance);
    NearestHit hit;
    RayVisitor visitor(*this, from, to, mask, hitTriggers, hit);
    // The visitor writes into `hit` by reference; `best` is still null if nothing was met.
    broadphase.rayTest(from, to, visitor);
    if (!hit.best) return std::nullopt;
    RayHit result;
    result.collider = colliderId(hit.best->slot);
    result.body = bodyId(hit.best->body);
    // The cast runs over maxDistance, so its fraction scales back to a length: 0.25 of 40 is 10.
    result.distance = hit.m_closestHitFraction * maxDistance;
    result.point = origin + unit * result.distance;
    // A normal too short to normalise is returned as zero rather than divided by its length.
    result.normal = toGlm(hit.normal.fuzzyZero() ? btVector3(0, 0, 0) : hit.normal.normalized());
    return result;
}

}  // namespace kiln
