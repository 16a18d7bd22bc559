// SphereCollider: a ball of `radius` around the centre, scaled by the object's largest scale.
#pragma once

#include "kiln/physics/collider.h"

namespace kiln {

class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& type);

    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        shapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::sphere(radius_); }

private:
    float radius_ = 0.5f;
};

}  // namespace kiln
