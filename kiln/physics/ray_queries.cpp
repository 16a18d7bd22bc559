// Ray casts against the world's colliders, nearest hit first, by layer and with or without
// triggers. Boxes and spheres, most of what a ray meets, are met in closed form; the library's
// general cast, a convex sweep of a point, costs ten times as much for them. As with the library,
// a ray that starts inside a solid does not meet it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "kiln/physics/bullet/bullet_math.h"
#include "kiln/physics/bullet/world_callbacks.h"
#include "kiln/physics/bullet/world_impl.h"

namespace kiln {

using bullet::tagOf;
using bullet::toBt;
using bullet::toGlm;

namespace {

// Keeps the nearest hit of the whole cast. The library's result doesn't say which collider record
// was being tested, so RayVisitor::test must set current and currentPose before each narrow test.
struct NearestHit : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // A hit farther away than the best so far is dropped; one at the same fraction replaces
        // it.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        best = current;
        // A normal given in the shape's own axes is turned by the pose that shape was tested at,
        // which for a compound's child includes the child's transform.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : currentPose.getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    const ColliderRecord* current = nullptr;
    btTransform currentPose;
    const ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
};

// Where along the segment `from` + t·`along` (t in [0, 1]) it first enters a shape, and the
// shape's outward normal there.
struct Entry {
    float fraction;
    btVector3 normal;
};

// The box of half extents `half` about the origin, the segment given in the box's frame.
std::optional<Entry> enterBox(const btVector3& from, const btVector3& along,
                              const btVector3& half) {
    float enter = -BT_LARGE_FLOAT;
    float leave = BT_LARGE_FLOAT;
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(along[i]) < 1e-12f) {
            if (std::abs(from[i]) > half[i]) return std::nullopt;
            continue;
        }
        float near = (-half[i] - from[i]) / along[i];
        float far = (half[i] - from[i]) / along[i];
        float faceSide = -1.0f;  // the face at -half is met first going up the axis
        if (near > far) {
            std::swap(near, far);
            faceSide = 1.0f;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            side = faceSide;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (axis < 0 || enter < 0.0f || enter > 1.0f) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[axis] = side;
    return Entry{enter, normal};
}

std::optional<Entry> enterSphere(const btVector3& from, const btVector3& along,
                                 const btVector3& centre, float radius) {
    const btVector3 offset = from - centre;
    const float a = along.length2();
    const float b = offset.dot(along);
    const float c = offset.length2() - radius * radius;
    if (c <= 0.0f || b >= 0.0f) return std::nullopt;  // starts inside, or heads away
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) return std::nullopt;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t > 1.0f) return std::nullopt;
    return Entry{t, (offset + along * t) / radius};
}

struct RayVisitor : btBroadphaseRayCallback {
    RayVisitor(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to,
               LayerMask mask, bool triggers, NearestHit& hit)
        : world(world),
          from(btQuaternion::getIdentity(), from),
          to(btQuaternion::getIdentity(), to),
          mask(mask),
          triggers(triggers),
          hit(hit) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero. Straight down,
            // (0, -1, 0), gives inverses (huge, -1, huge) and signs (0, 1, 0).
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // With a unit direction this is the ray's length: from (0, 5, 0) to (0, -5, 0) it is 10.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (hit.m_closestHitFraction == 0.0f) return false;
        // btRayAabb takes the limit here and overwrites it with the entry fraction, so it gets a
        // copy and the best hit stays as it was.
        btScalar reach = hit.m_closestHitFraction;
        btVector3 normal;
        if (!btRayAabb(from.getOrigin(), to.getOrigin(), proxy->m_aabbMin, proxy->m_aabbMax, reach,
                       normal)) {
            return true;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = tagOf(object);
        if (!tag) return true;
        // A body waiting to be rebuilt still has its old shape, whose parts no longer match its
        // colliders; it is met again after the next step.
        if (tag->body != kNone && tag->body < world.bodies.size()) {
            const BodyRecord* owner = world.bodies[tag->body].get();
            if (owner && owner->shapeDirty) return true;
        }
        const btCollisionShape* shape = object->getCollisionShape();
        // An object tagged with one collider is tested whole. A compound is tested child by child,
        // so that layer, trigger flag and reported collider are those of the child.
        if (tag->collider != kNone) {
            test(object, world.colliders[tag->collider].get(), shape, object->getWorldTransform());
        } else if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                test(object, world.childCollider(*tag, i), compound->getChildShape(i),
                     object->getWorldTransform() * compound->getChildTransform(i));
            }
        }
        return true;
    }

    void test(btCollisionObject* object, const ColliderRecord* record,
              const btCollisionShape* shape, const btTransform& pose) {
        if (!record || !(mask & layerBit(record->def.layer))) return;
        if (record->def.isTrigger && !triggers) return;
        hit.current = record;
        hit.currentPose = pose;
        std::optional<Entry> entry;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btTransform toBox = pose.inverse();
                entry = enterBox(toBox * from.getOrigin(),
                                 toBox.getBasis() * (to.getOrigin() - from.getOrigin()),
                                 static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
                if (entry) entry->normal = pose.getBasis() * entry->normal;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                entry = enterSphere(from.getOrigin(), to.getOrigin() - from.getOrigin(),
                                    pose.getOrigin(),
                                    static_cast<const btSphereShape*>(shape)->getRadius());
                break;
            default:
                btCollisionWorld::rayTestSingle(from, to, object, shape, pose, hit);
                return;
        }
        if (!entry) return;
        btCollisionWorld::LocalRayResult result(object, nullptr, entry->normal, entry->fraction);
        hit.addSingleResult(result, true);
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
    // The negated comparisons also turn away NaN.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f) || mask == 0) return std::nullopt;
    // A ray of no length still finds nothing; keep the library away from a zero-length cast.
    maxDistance = std::min(maxDistance, 1e6f);
    if (maxDistance == 0.0f) return std::nullopt;
    // A unit direction makes maxDistance count in world units, whatever the length of the
    // direction passed in.
    glm::vec3 unit = direction / length;
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + unit * maxDistance);
    NearestHit hit;
    RayVisitor visitor(*this, from, to, mask, hitTriggers, hit);
    broadphase.rayTest(from, to, visitor);
    if (!hit.best) return std::nullopt;
    RayHit result;
    result.collider = colliderId(hit.best->slot);
    result.body = bodyId(hit.best->body);
    // The fraction is of the capped distance that the ray was built with: 0.25 of 10 is 2.5.
    result.distance = hit.m_closestHitFraction * maxDistance;
    result.point = origin + unit * result.distance;
    result.normal = toGlm(hit.normal.fuzzyZero() ? btVector3(0, 0, 0) : hit.normal.normalized());
    return result;
}

}  // namespace kiln
