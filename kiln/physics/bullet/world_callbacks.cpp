// The physics library's callbacks, which it shares across the whole process, and the world's
// collision filters: they turn the library's manifolds into the contact tracker's touches and keep
// pairs of layers that do not touch apart.
#include "kiln/physics/bullet/world_callbacks.h"

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "kiln/physics/bullet/bullet_math.h"

namespace kiln {

using bullet::kOurs;
using bullet::ridesABody;
using bullet::tagOf;
using bullet::toGlm;

namespace {

// The collider behind a wrapper the narrowphase hands out, in whichever world made its object.
const ColliderRecord* colliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    const btCollisionObjectWrapper* top = wrapper;
    while (top->m_parent) top = top->m_parent;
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
    if (object->getUserIndex() >= 0) {
        party = {static_cast<std::uint32_t>(object->getUserIndex()),
                 static_cast<std::uint32_t>(object->getUserIndex3())};
        trigger = object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        return party.incarnation != 0;
    }
    const ColliderRecord* found = world.colliderAt(object, partId, index, point);
    if (!found || found->incarnation == 0) return false;
    party = {found->slot, found->incarnation};
    trigger = found->def.isTrigger;
    return true;
}

int liveWorlds = 0;
ContactStartedCallback previousStarted = nullptr;
ContactEndedCallback previousEnded = nullptr;
ContactAddedCallback previousAdded = nullptr;
CalculateCombinedCallback previousFriction = nullptr;
CalculateCombinedCallback previousRestitution = nullptr;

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
    manifold->m_companionIdA = static_cast<int>(a.incarnation);
    manifold->m_companionIdB = static_cast<int>(b.incarnation);
    ContactTracker::Detail* detail = world.tracker.started(a, b, triggerA || triggerB);
    if (!detail) return;
    detail->point = toGlm(point.getPositionWorldOnB());
    detail->normal = toGlm(point.m_normalWorldOnB);
    detail->relativeVelocity = toGlm(velocityAt(body0, point.getPositionWorldOnA()) -
                                     velocityAt(body1, point.getPositionWorldOnB()));
}

void contactEnded(btPersistentManifold* const& manifold) {
    if (manifold->m_companionIdA == 0) return;
    PhysicsWorld::Impl* world = steppingWorld;
    if (!world) {
        const ObjectTag* tag = tagOf(manifold->getBody0());
        if (!tag) return;
        world = tag->world;
    }
    auto incarnationA = static_cast<std::uint32_t>(manifold->m_companionIdA);
    auto incarnationB = static_cast<std::uint32_t>(manifold->m_companionIdB);
    manifold->m_companionIdA = 0;
    manifold->m_companionIdB = 0;
    world->tracker.ended(ContactTracker::key(incarnationA, incarnationB));
}

// Bodies whose solid colliders differ in material get each contact's values from the two
// colliders actually touching.
bool contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                  const btCollisionObjectWrapper* wrapper1, int, int) {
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
    if (tagOf(a) && tagOf(b)) return 0.5f * (a->getFriction() + b->getFriction());
    return previousFriction(a, b);
}

btScalar combineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    if (tagOf(a) && tagOf(b)) return 0.5f * (a->getRestitution() + b->getRestitution());
    return previousRestitution(a, b);
}

}  // namespace

namespace bullet {

void installCallbacks() {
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
    if (--liveWorlds > 0) return;
    gContactStartedCallback = previousStarted;
    gContactEndedCallback = previousEnded;
    gContactAddedCallback = previousAdded;
    gCalculateCombinedFrictionCallback = previousFriction;
    gCalculateCombinedRestitutionCallback = previousRestitution;
}

namespace {

struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const World& world) : world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (a->getUserIndex2() != kOurs || b->getUserIndex2() != kOurs) return true;
        constexpr int kStatic = btCollisionObject::CF_STATIC_OBJECT;
        constexpr int kKinematic = btCollisionObject::CF_KINEMATIC_OBJECT;
        constexpr int kTrigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        int flagsA = a->getCollisionFlags();
        int flagsB = b->getCollisionFlags();
        if ((flagsA & kStatic) && (flagsB & kStatic)) return false;
        bool dynamicA = !(flagsA & (kStatic | kKinematic));
        bool dynamicB = !(flagsB & (kStatic | kKinematic));
        if (!dynamicA && !dynamicB && !(flagsA & kTrigger) && !(flagsB & kTrigger)) return false;
        if (world.sweeping()) {
            // One side is the swept body; a hollow sphere holds spheres by their centres alone.
            if (dynamicA && dynamicB) return false;
            if (a->getCollisionShape()->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE ||
                b->getCollisionShape()->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE) {
                return false;
            }
        }
        // A collider riding a body never meets its own body, nor another collider riding it.
        bool ridingA = (flagsA & kKinematic) && ridesABody(*a);
        bool ridingB = (flagsB & kKinematic) && ridesABody(*b);
        if (ridingA || ridingB) {
            std::uint32_t bodyA = static_cast<const ObjectTag*>(a->getUserPointer())->body;
            std::uint32_t bodyB = static_cast<const ObjectTag*>(b->getUserPointer())->body;
            if (bodyA != kNone && bodyA == bodyB) return false;
        }
        return true;
    }

    const World& world;
};

// A body's object offers the broadphase the layers of all its solid colliders together; this
// sorts out, collider against collider, the pairs of layers that do not touch.
struct LayerFilter : btCollisionAlgorithmCreateFunc {
    LayerFilter(btCollisionAlgorithmCreateFunc* inner, const CollisionMatrix* matrix)
        : inner(inner), matrix(matrix) {
        m_swapped = inner->m_swapped;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // Two whole objects were let through by the broadphase's layer test already.
        if (!body0->m_parent && !body1->m_parent) {
            return inner->CreateCollisionAlgorithm(info, body0, body1);
        }
        const ColliderRecord* a = colliderOfWrapper(body0);
        const ColliderRecord* b = colliderOfWrapper(body1);
        if (a && b && !matrix->collides(a->def.layer, b->def.layer)) {
            return empty.CreateCollisionAlgorithm(info, body0, body1);
        }
        return inner->CreateCollisionAlgorithm(info, body0, body1);
    }
    btCollisionAlgorithmCreateFunc* inner;
    const CollisionMatrix* matrix;
    btEmptyAlgorithm::CreateFunc empty;
};

}  // namespace

std::unique_ptr<btOverlapFilterCallback> makePairFilter(const World& world) {
    return std::make_unique<PairFilter>(world);
}

std::unique_ptr<btCollisionAlgorithmCreateFunc> makeLayerFilter(
    btCollisionAlgorithmCreateFunc* inner, const CollisionMatrix* matrix) {
    return std::make_unique<LayerFilter>(inner, matrix);
}

}  // namespace bullet

// --- Stepping ----------------------------------------------------------------------------------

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

// --- The collider behind a contact -------------------------------------------------------------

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
    if (partId == -1) return childCollider(*tag, index);
    // A triangle of a mesh collider: the mesh child whose bounds hold the point.
    btVector3 local = object->getWorldTransform().invXform(worldPoint);
    const ColliderRecord* fallback = nullptr;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        if (!child->isConcave()) continue;
        const ColliderRecord* found = childCollider(*tag, i);
        if (!fallback) fallback = found;
        btVector3 lo, hi;
        child->getAabb(compound->getChildTransform(i), lo, hi);
        btVector3 slack(0.05f, 0.05f, 0.05f);
        if (TestPointAgainstAabb2(lo - slack, hi + slack, local)) return found;
    }
    return fallback;
}

}  // namespace kiln
