// CapsuleCollider: a cylinder with half-sphere caps, `height` end to end, along the object's
// axis `direction` (0 x, 1 y, 2 z). A height below twice the radius makes it a sphere.
#pragma once

#include "kiln/physics/collider.h"

namespace kiln {

class CapsuleCollider : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& type);

    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        shapeChanged();
    }
    float height() const { return height_; }
    void setHeight(float height) {
        height_ = height;
        shapeChanged();
    }
    int direction() const { return direction_; }
    void setDirection(int direction) {
        direction_ = direction;
        shapeChanged();
    }
    ColliderShape shape() const override {
        return ColliderShape::capsule(radius_, height_, direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace kiln
