// BoxCollider: a box of `size` (full edge lengths) around the centre, along the object's axes.
#pragma once

#include "kiln/physics/collider.h"

namespace kiln {

class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& type);

    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 size) {
        size_ = size;
        shapeChanged();
    }
    ColliderShape shape() const override { return ColliderShape::box(size_ * 0.5f); }

private:
    glm::vec3 size_{1.0f};
};

}  // namespace kiln
