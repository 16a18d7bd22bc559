// Builds the physics library's shape for a collider, with its object's scale applied, and the
// mass properties a body needs from it. Private to kiln/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btMatrix3x3.h>

#include <memory>
#include <string>

#include "kiln/physics/collider_shape.h"

namespace kiln::bullet {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null when the description could not be built
    // Triangle meshes keep their scaled copy of the triangles here; the shape points into it.
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btVector3[]> vertices;
    std::unique_ptr<int[]> indices;
    float volume = 0.0f;             // m³, for sharing a body's mass between its colliders
    btVector3 centroid{0, 0, 0};     // in the shape's frame
    btVector3 unitInertia{0, 0, 0};  // principal moments for a mass of 1 kg, about the centroid
    bool concave = false;
};

// On failure `error` says what is wrong with the description, or stays empty for a mesh shape
// without a mesh yet. The scale never fails: sizes it shrinks to nothing are kept at a tenth of
// a millimetre.
BuiltShape buildShape(const ColliderShape& description, glm::vec3 scale, std::string& error);

}  // namespace kiln::bullet
