// HollowSphereCollider: the inside of a sphere of `radius` around the centre, scaled by the
// object's largest scale. Spheres within it stay within it: their contact with the shell is
// worked out from their centres, so no speed or step length lets one through. It has a surface
// for spheres only; everything else, ray casts included, passes through it.
//
// Put it on its own object under the moving body it belongs to, as the glass ball's inner shell
// is: the shell then follows its body's every step while the spheres inside, however many and
// however heavy, do not weigh on the body.
//
// Spheres it is asked to hold (hold()) move in a solver of the shell's own rather than as
// ordinary bodies, for a fraction of the cost: their Rigidbody works as ever, but they meet only
// the shell and each other until the hold ends, as PhysicsWorld::holdInShell tells (the shell
// disabled, the sphere's layer changed, and the like), when they go on as ordinary bodies from
// where they are, at the speed they had.
#pragma once

#include "kiln/physics/collider.h"

namespace kiln {

class Rigidbody;

class HollowSphereCollider : public Collider {
public:
    static void describe(TypeBuilder<HollowSphereCollider>& type);

    // Takes `sphere` into this shell's solver from the next step on. False when either is out of
    // the simulation (disabled, inactive), or, with an error line, when the body is not one solid
    // sphere of a dynamic body on a layer that meets the shell's.
    bool hold(Rigidbody& sphere);

    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        shapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::hollowSphere(radius_); }

private:
    float radius_ = 0.5f;
};

}  // namespace kiln
