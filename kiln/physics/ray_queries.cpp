// Ray casts against the world's colliders, nearest hit first, by layer and with or without
// triggers.
#include <algorithm>

#include "kiln/physics/bullet/bullet_math.h"
#include "kiln/physics/bullet/world_callbacks.h"
#include "kiln/physics/bullet/world_impl.h"

namespace kiln {

using bullet::tagOf;
using bullet::toBt;
using bullet::toGlm;

namespace {

struct NearestHit : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        best = current;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : currentPose.getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
    const ColliderRecord* current = nullptr;
    btTransform currentPose;
    const ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
};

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
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (hit.m_closestHitFraction == 0.0f) return false;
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
    if (!(length > 0.0f) || !(maxDistance >= 0.0f) || mask == 0) return std::nullopt;
    // A ray of no length still finds nothing; keep the library away from a zero-length cast.
    maxDistance = std::min(maxDistance, 1e6f);
    if (maxDistance == 0.0f) return std::nullopt;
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
    result.distance = hit.m_closestHitFraction * maxDistance;
    result.point = origin + unit * result.distance;
    result.normal = toGlm(hit.normal.fuzzyZero() ? btVector3(0, 0, 0) : hit.normal.normalized());
    return result;
}

}  // namespace kiln
