// The physics world's private state: the library's world and the records behind every handle.
// Shared by the world's implementation files only.
#pragma once

#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "kiln/physics/bullet/held_spheres.h"
#include "kiln/physics/bullet/hollow_sphere.h"
#include "kiln/physics/bullet/shape_builder.h"
#include "kiln/physics/chunk_pool.h"
#include "kiln/physics/contact_tracker.h"
#include "kiln/physics/physics_world.h"

namespace kiln {

inline constexpr std::uint32_t kNone = 0xffffffffu;
// The sweep-and-prune broadphase works inside fixed bounds, with room for a fixed number of
// objects. Things beyond the bounds still collide, only less cheaply.
inline constexpr float kWorldExtent = 5000.0f;
inline constexpr int kMaxObjects = 65536;

// Hung on every collision object the world makes, so the library's callbacks can find their way
// back: to the body for a body's own object, and to the collider when the object's shape is one
// collider's alone (a static or trigger collider, or a body of one solid collider).
struct ObjectTag {
    PhysicsWorld::Impl* world = nullptr;
    std::uint32_t body = kNone;
    std::uint32_t collider = kNone;
    bool isStatic = false;  // a collider without a body
    bool isTrigger = false;
    bool isDynamic = false;  // a dynamic body's own object
};

struct ColliderRecord {
    std::uint32_t generation = 0;  // 0: a free slot
    std::uint32_t lastGeneration = 0;
    std::uint32_t slot = 0;
    // The number it takes part under; 0 while it does not (disabled, bad shape, no body yet).
    std::uint32_t incarnation = 0;
    ColliderDef def;
    std::uint32_t body = kNone;
    bullet::BuiltShape built;
    // A static or riding collider's own collision object; solid colliders on a body live in the
    // body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    // Where the collider sits relative to its body's centre-of-mass frame.
    btTransform inBodyFrame = btTransform::getIdentity();

    // On a body, some colliders ride it with an object of their own rather than join its shape:
    // triggers, which push nothing, and hollow spheres, whose contents must not weigh on the
    // body however heavy they are. A riding hollow sphere moves with its body's velocity, so
    // the solver sees the shell where it goes.
    bool rides() const { return def.isTrigger || def.shape.kind == ShapeKind::HollowSphere; }
    bool ridesSolid() const { return !def.isTrigger && def.shape.kind == ShapeKind::HollowSphere; }
};

struct BodyRecord {
    std::uint32_t generation = 0;
    std::uint32_t lastGeneration = 0;
    std::uint32_t slot = 0;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    std::uint8_t freeze = 0;
    bool continuous = false;
    // Of the one convex collider that is the body's whole shape; 0 when there is none.
    float innerRadius = 0.0f;
    std::uint64_t userData = 0;
    ChunkPool<btRigidBody>::Ptr rigid;
    // The shape made for this body alone, when no collider's own shape will do: a compound of
    // its colliders, or one hull moved onto the body's centre of mass.
    std::unique_ptr<btCollisionShape> ownShape;
    // From the body's own frame to its centre-of-mass frame, which is the library's body frame;
    // its inverse, and whether it is the identity (one centred collider), for the hot paths.
    btTransform principal = btTransform::getIdentity();
    btTransform principalInverse = btTransform::getIdentity();
    bool centred = true;
    std::vector<std::uint32_t> colliders;
    std::vector<std::uint32_t> children;  // the collider of each child of the compound shape
    std::vector<std::uint32_t> joints;
    std::vector<std::uint32_t> riders;  // of `colliders`, those with an object of their own
    btVector3 force{0, 0, 0};
    btVector3 acceleration{0, 0, 0};
    btVector3 torque{0, 0, 0};
    btVector3 angularAcceleration{0, 0, 0};
    btVector3 inertia{1, 1, 1};  // principal moments for the body's mass
    ObjectTag tag;
    bool inWorld = false;
    bool shapeDirty = false;
    // Asked to sleep before it was first placed in the library's world.
    bool sleepRequested = false;
    // The next rebuild wakes the body even if it sleeps (a change of kind, as to kinematic).
    bool wakeOnRebuild = false;
    // The hollow sphere whose own solver moves it, out of the library's world, and the layer it
    // was taken in on (see HeldSpheres).
    std::uint32_t heldBy = kNone;
    int heldLayer = 0;
};

struct JointRecord {
    std::uint32_t generation = 0;
    std::uint32_t lastGeneration = 0;
    std::uint32_t slot = 0;
    std::uint32_t body = kNone;
    std::uint32_t connected = kNone;
    // The hinge's frame (origin on the anchor, z along the axis) in the body's own frame, and in
    // the connected body's own frame (or the world).
    btTransform frameInBody = btTransform::getIdentity();
    btTransform frameInConnected = btTransform::getIdentity();
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    std::unique_ptr<btHingeConstraint> constraint;
    bool dirty = true;
};

namespace bullet {

// The library's world with the bounds of its moving objects padded by each object's own reach
// for contacts. The library pads every object by one width made for objects a metre across; a
// small ball padded by half its radius overlaps the bounds of dozens of balls in a pile, and each
// of those pairs is tested every step although no contact can come of it. No contact the
// narrowphase could report is lost: a contact persists only within the smaller of the two
// objects' breaking thresholds, and each object is padded by at least its own.
//
// Its continuous collision sweeps a body's motion only against what stands still or is moved by
// the game: a body the solver moves moves too, so a sweep against where it was would stop a ball
// behind its neighbour in a crowd rolling together.
// The sweep-and-prune broadphase and the tree the library keeps beside it for ray casts and the
// sweeps of continuous collision. The library never tends that tree: bodies moving through it
// leave it ever less balanced, and every cast pays for it. One pass a step, as the library's own
// tree broadphase makes, keeps it in shape.
class Broadphase : public bt32BitAxisSweep3 {
public:
    using bt32BitAxisSweep3::bt32BitAxisSweep3;
    void tidyRayTree() {
        if (m_raycastAccelerator) m_raycastAccelerator->m_sets[0].optimizeIncremental(1);
    }
};

class World : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // True while the library sweeps bodies' motions; the pair filter then lets through only the
    // pairs a sweep may stop at.
    bool sweeping() const { return sweeping_; }

protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    bool sweeping_ = false;
};

}  // namespace bullet

struct PhysicsWorld::Impl {
    explicit Impl(const WorldSettings& settings);
    ~Impl();

    // --- handles ---
    BodyRecord* body(BodyId id, const char* what);
    const BodyRecord* body(BodyId id, const char* what) const;
    ColliderRecord* collider(ColliderId id, const char* what);
    const ColliderRecord* collider(ColliderId id, const char* what) const;
    JointRecord* joint(JointId id, const char* what);
    const JointRecord* joint(JointId id, const char* what) const;
    BodyId bodyId(std::uint32_t slot) const;
    ColliderId colliderId(std::uint32_t slot) const;

    // --- structure ---
    // Applies every change to shapes, bodies and joints made since the last step, so that the
    // library's world matches the handles before it steps or answers a query.
    void flush();
    void rebuildBody(BodyRecord& body);
    // Gives the library the body's sweep settings, from its inner radius, or none.
    void applyContinuousCollision(BodyRecord& body);
    // The body's solid colliders that take part; the colliders riding it go to
    // `body.riders` on the way.
    std::vector<ColliderRecord*> solidColliders(BodyRecord& body);
    // Gives the body's object the shape of its solid colliders, placed in its centre-of-mass
    // frame. Returns the collider that is the whole shape on its own, or kNone.
    std::uint32_t assembleShape(BodyRecord& body, const std::vector<ColliderRecord*>& solids,
                                bool& uniformMaterial);
    void rebuildJoint(JointRecord& joint);
    void setHingeLimits(JointRecord& joint);
    void dropJointConstraint(JointRecord& joint);
    void markBodyDirty(BodyRecord& body);
    // Takes the collider out of the library's world (ending its pairs silently) and puts it back
    // under a fresh incarnation as its description now says.
    void refreshCollider(ColliderRecord& collider);
    void removeColliderObject(ColliderRecord& collider);
    void addColliderObject(ColliderRecord& collider);
    // Puts the colliders riding the body where the body is, moving as it moves.
    void placeRiders(const BodyRecord& body);
    void detachCollider(ColliderRecord& collider);
    btTransform bodyFrame(const BodyRecord& body) const;  // the body's own frame in the world
    void filterOf(const ColliderRecord& collider, int& group, int& mask) const;
    void wake(BodyRecord& body);
    // False, with an error line, when the broadphase has no room for another object.
    bool roomForObject();
    // Never 0, which means "not taking part".
    std::uint32_t nextIncarnation() {
        if (++incarnations == 0) ++incarnations;
        return incarnations;
    }

    // --- stepping ---
    void integrate(float dt);
    // Around the library's step: contact callbacks know which world they serve.
    void beginStep();
    void endStep();
    void afterStep();

    std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  LayerMask mask, bool hitTriggers);

    // The collider behind a shape seen during narrowphase, from its object and child index.
    const ColliderRecord* colliderOf(const btCollisionObjectWrapper* wrapper) const;
    // The collider of child `index` of a body's compound shape.
    const ColliderRecord* childCollider(const ObjectTag& tag, int index) const;
    // Finds the collider behind one side of a contact.
    const ColliderRecord* colliderAt(const btCollisionObject* object, int partId, int index,
                                     const btVector3& worldPoint) const;

    WorldSettings settings;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    bullet::Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    bullet::World world;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> layerFilters;
    // Spheres at a hollow sphere's wall this step, checked again once the step has moved them.
    std::vector<bullet::HeldSphere> heldSpheres;
    bullet::HollowSphereSphereCreateFunc hollowSphereAlgorithm{heldSpheres};
    // Spheres that hollow spheres hold in solvers of their own.
    bullet::HeldSpheres held;
    btEmptyAlgorithm::CreateFunc noAlgorithm;
    btCompoundShape emptyShape;
    bullet::ShapeCache shapes;

    // Declared before the records, which give their storage back to them.
    ChunkPool<btRigidBody> rigidPool;
    ChunkPool<BodyRecord> bodyPool;
    ChunkPool<ColliderRecord> colliderPool;
    ChunkPool<JointRecord> jointPool;
    std::vector<ChunkPool<BodyRecord>::Ptr> bodies;
    std::vector<ChunkPool<ColliderRecord>::Ptr> colliders;
    std::vector<ChunkPool<JointRecord>::Ptr> joints;
    std::vector<std::uint32_t> freeBodies, freeColliders, freeJoints;
    std::vector<std::uint32_t> dirtyBodies;
    std::vector<std::uint32_t> dynamicBodies;  // dynamic bodies in the world, for the force pass
    // Shapes replaced while a body still held them, freed once the bodies are rebuilt.
    std::vector<bullet::BuiltShape> retiredShapes;
    bool jointsDirty = false;
    bool stepping = false;
    std::uint32_t incarnations = 0;

    ContactTracker tracker;
    std::vector<ContactTracker::Report> reports;
    std::vector<ContactEvent> events;
};

}  // namespace kiln
