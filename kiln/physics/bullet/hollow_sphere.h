// The inside of a hollow sphere for the physics library: a shell that keeps spheres within its
// radius. Its contact with a sphere is worked out from the two centres alone (the distance
// between them plus the sphere's radius against the shell's radius), so no step length or
// speed lets a sphere slip through it, as one can through a thin triangle mesh. Private to
// kiln/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <vector>

namespace kiln::bullet {

// Only the hollow-sphere algorithm below knows this shape: against anything but a sphere it
// has no surface, and ray casts pass through it.
class HollowSphereShape : public btConcaveShape {
public:
    explicit HollowSphereShape(float radius);

    float radius() const { return radius_; }

    void getAabb(const btTransform& transform, btVector3& aabbMin,
                 btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback*, const btVector3&,
                             const btVector3&) const override {}
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
    void setLocalScaling(const btVector3& scaling) override { scaling_ = scaling; }
    const btVector3& getLocalScaling() const override { return scaling_; }
    const char* getName() const override { return "HollowSphere"; }

private:
    float radius_;
    btVector3 scaling_{1, 1, 1};
};

// A sphere found at a shell's wall during a step's collision pass.
struct HeldSphere {
    const btCollisionObject* shell;
    btCollisionObject* sphere;
    float shellRadius;
    float sphereRadius;
};

// Creates the algorithm for a hollow sphere and a sphere, given in either order. Each step's
// spheres at a wall are listed in `held`, for the world to check once the step has moved them.
struct HollowSphereSphereCreateFunc : btCollisionAlgorithmCreateFunc {
    explicit HollowSphereSphereCreateFunc(std::vector<HeldSphere>& held) : held(held) {}
    std::vector<HeldSphere>& held;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// Puts a held sphere that the step carried out of its shell back inside, placed with the shell
// at `shellFrame` (where its body took it), and takes away its outward speed relative to it.
void keepInside(const HeldSphere& held, const btTransform& shellFrame,
                const btVector3& shellVelocity);

}  // namespace kiln::bullet
