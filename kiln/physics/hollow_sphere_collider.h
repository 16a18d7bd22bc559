// HollowSphereCollider: the inside of a sphere of `radius` around the centre, scaled by the
// object's largest scale. Spheres within it stay within it: their contact with the shell is
// worked out from their centres, so no speed or step length lets one through. It has a surface
// for spheres only; everything else, ray casts included, passes through it.
//
// Put it on its own kinematic body under the moving body it belongs to, as the glass ball's
// inner shell is: the shell then follows its body's every step while the spheres inside, however
// many and however heavy, do not weigh on the body.
#pragma once

#include "kiln/physics/collider.h"

namespace kiln {

class HollowSphereCollider : public Collider {
public:
    static void describe(TypeBuilder<HollowSphereCollider>& type);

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
