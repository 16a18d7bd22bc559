#include "kiln/physics/bullet/hollow_sphere.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace kiln::bullet {

namespace {

// The shell's box reaches a little past its radius, so that a sphere the solver has left
// partly outside is still paired with the shell and pulled back in.
constexpr float kReachBeyondShell = 1.25f;
// Contacts are reported this far ahead of touching (as a share of the sphere's radius), on
// top of what the sphere can cover towards the shell in one step.
constexpr float kSpeculativeShare = 0.1f;
// Deeper than this (as a share of the sphere's radius) the sphere is put back inside at once
// rather than left to the solver: a shell teleported with its body, or a body's contacts
// changing its course within a step, can leave a sphere outside.
constexpr float kDeepestPenetrationShare = 0.5f;

btVector3 velocityAt(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

class HollowSphereSphereAlgorithm : public btActivatingCollisionAlgorithm {
public:
    HollowSphereSphereAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                const btCollisionObjectWrapper* shell,
                                const btCollisionObjectWrapper* sphere,
                                std::vector<HeldSphere>& held)
        : btActivatingCollisionAlgorithm(info, shell, sphere), held_(held) {
        manifold_ =
            m_dispatcher->getNewManifold(shell->getCollisionObject(), sphere->getCollisionObject());
    }
    ~HollowSphereSphereAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override {
        const bool shellFirst =
            body0->getCollisionShape()->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE;
        const btCollisionObjectWrapper* shellWrap = shellFirst ? body0 : body1;
        const btCollisionObjectWrapper* sphereWrap = shellFirst ? body1 : body0;
        const auto* shell = static_cast<const HollowSphereShape*>(shellWrap->getCollisionShape());
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
        result->setPersistentManifold(manifold_);

        const btVector3 centre = shellWrap->getWorldTransform().getOrigin();
        const btVector3 ballCentre = sphereWrap->getWorldTransform().getOrigin();
        const float reachable = shell->radius() - sphere->getRadius();  // for the ball's centre
        btVector3 offset = ballCentre - centre;
        const float distance = offset.length();
        // A sphere at the very centre is pushed, if at all, upwards.
        const btVector3 radial = distance > 1e-6f ? offset / distance : btVector3(0, 1, 0);
        if (distance - reachable > kDeepestPenetrationShare * sphere->getRadius()) {
            putBack(*sphereWrap, centre, radial, reachable);
            offset = radial * std::max(reachable, 0.0f);
        }

        // Every sphere inside is checked again after the step, since other spheres may shove it out
        // within it. A free sphere's own object moves with it; the shell's must ride a body or
        // stand still.
        if (!sphereWrap->m_parent && !shellWrap->m_parent) {
            held_.push_back({shellWrap->getCollisionObject(),
                             const_cast<btCollisionObject*>(sphereWrap->getCollisionObject()),
                             shell->radius(), sphere->getRadius()});
        }
        // Where the step would carry the sphere, relative to the shell, if nothing stopped it.
        // A shell turning on the spot keeps its inside where it is: its centre's motion counts.
        const btVector3 relative = velocityAt(sphereWrap->getCollisionObject(), ballCentre) -
                                   velocityAt(shellWrap->getCollisionObject(), centre);
        const btVector3 predicted = offset + relative * info.m_timeStep;
        // The contact faces the way the sphere is heading out: held along that line, it ends
        // the step no farther out than the shell allows, however far the step would take it.
        const float predictedDistance = predicted.length();
        const btVector3 normal = predictedDistance > distance && predictedDistance > 1e-6f
                                     ? predicted / predictedDistance
                                     : radial;
        const float gap = reachable - offset.dot(normal);
        const float approach = relative.dot(normal);
        const float travel = std::max(approach, 0.0f) * info.m_timeStep;
        const float reach = travel + kSpeculativeShare * sphere->getRadius();
        if (gap > reach) {
            if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
            return;
        }
        // One point per pair, kept from step to step so that the solver starts from the last
        // push: a threshold as wide as the shell makes the new point take the old one's place.
        manifold_->setContactBreakingThreshold(2.0f * shell->radius() + reach);
        // The normal points from the sphere towards the shell, outwards: the shell pushes the
        // sphere back towards its centre. A sphere that would reach the shell within the step
        // counts as touching it now, so that it bounces with the speed it comes at rather than
        // creeping up to the shell (it turns at most one step's travel early).
        const bool arrives = gap <= travel;
        result->addContactPoint(normal, centre + offset + normal * sphere->getRadius(),
                                arrives ? std::min(gap, 0.0f) : gap);
        if (manifold_->getNumContacts() == 0) return;
        btManifoldPoint& point = manifold_->getContactPoint(0);
        if (!arrives) {
            // Still clear of the shell at the end of the step: nothing to bounce off yet.
            point.m_combinedRestitution = 0.0f;
        } else if (approach > 0.0f) {
            // Turned early, a fast sphere must not bounce out through the far side.
            const float farSide = std::max(reachable + offset.dot(normal), 0.0f);
            point.m_combinedRestitution =
                std::min(point.m_combinedRestitution, farSide / (approach * info.m_timeStep));
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    // Moves a free sphere back to the shell's inside. Parts of compound bodies are left to the
    // solver.
    static void putBack(const btCollisionObjectWrapper& sphereWrap, const btVector3& centre,
                        const btVector3& outward, float farthest) {
        if (sphereWrap.m_parent) return;
        auto* body =
            btRigidBody::upcast(const_cast<btCollisionObject*>(sphereWrap.getCollisionObject()));
        if (!body || body->isStaticOrKinematicObject()) return;
        btTransform placed = body->getWorldTransform();
        placed.setOrigin(centre + outward * std::max(farthest, 0.0f));
        body->setWorldTransform(placed);
        body->setInterpolationWorldTransform(placed);
    }

    btPersistentManifold* manifold_ = nullptr;
    std::vector<HeldSphere>& held_;
};

}  // namespace

HollowSphereShape::HollowSphereShape(float radius) : radius_(radius) {
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
}

void HollowSphereShape::getAabb(const btTransform& transform, btVector3& aabbMin,
                                btVector3& aabbMax) const {
    const float reach = radius_ * kReachBeyondShell;
    const btVector3 extent(reach, reach, reach);
    aabbMin = transform.getOrigin() - extent;
    aabbMax = transform.getOrigin() + extent;
}

void HollowSphereShape::calculateLocalInertia(btScalar mass, btVector3& inertia) const {
    // A thin spherical shell: two thirds of m r² about every axis.
    const float moment = mass * radius_ * radius_ * 2.0f / 3.0f;
    inertia.setValue(moment, moment, moment);
}

btCollisionAlgorithm* HollowSphereSphereCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory =
        info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HollowSphereSphereAlgorithm));
    const bool shellFirst = body0->getCollisionShape()->getShapeType() == CUSTOM_CONCAVE_SHAPE_TYPE;
    return new (memory) HollowSphereSphereAlgorithm(info, shellFirst ? body0 : body1,
                                                    shellFirst ? body1 : body0, held);
}

void keepInside(const HeldSphere& held, const btTransform& shellFrame,
                const btVector3& shellVelocity) {
    auto* body = btRigidBody::upcast(held.sphere);
    if (!body || body->isStaticOrKinematicObject()) return;
    const btVector3 centre = shellFrame.getOrigin();
    btTransform placed = body->getWorldTransform();
    const btVector3 offset = placed.getOrigin() - centre;
    const float distance = offset.length();
    const float reachable = std::max(held.shellRadius - held.sphereRadius, 0.0f);
    if (distance <= reachable || distance < 1e-6f) return;
    const btVector3 outward = offset / distance;
    placed.setOrigin(centre + outward * reachable);
    body->setWorldTransform(placed);
    body->setInterpolationWorldTransform(placed);
    const float outwardSpeed = (body->getLinearVelocity() - shellVelocity).dot(outward);
    if (outwardSpeed > 0.0f)
        body->setLinearVelocity(body->getLinearVelocity() - outward * outwardSpeed);
}

}  // namespace kiln::bullet
