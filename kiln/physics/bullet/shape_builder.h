// Builds the physics library's shape for a collider, with its object's scale applied, and the
// mass properties a body needs from it. Private to kiln/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btMatrix3x3.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "kiln/physics/collider_shape.h"

namespace kiln::bullet {

struct BuiltShape {
    // Null when the description could not be built. Spheres, boxes and capsules of one size are
    // one shape shared by all their colliders: fewer cache lines for the narrowphase to touch.
    std::shared_ptr<btCollisionShape> shape;
    // Triangle meshes keep their scaled copy of the triangles here; the shape points into it.
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btVector3[]> vertices;
    std::unique_ptr<int[]> indices;
    float volume = 0.0f;             // m³, for sharing a body's mass between its colliders
    btVector3 centroid{0, 0, 0};     // in the shape's frame
    btVector3 unitInertia{0, 0, 0};  // principal moments for a mass of 1 kg, about the centroid
    // The radius of the largest sphere about the centroid that lies inside the shape: what a
    // sweep of the body's motion may stand for it. Zero for the concave shapes, which are never
    // swept.
    float innerRadius = 0.0f;
    bool concave = false;
};

// The primitive shapes already made, by kind and size.
class ShapeCache {
public:
    template <class Make>
    std::shared_ptr<btCollisionShape> get(int kind, btVector3 size, float extra, Make&& make) {
        auto key = std::make_tuple(kind, size.x(), size.y(), size.z(), extra);
        std::shared_ptr<btCollisionShape> found = shapes_[key].lock();
        if (!found) {
            found = make();
            shapes_[key] = found;
        }
        return found;
    }

private:
    std::map<std::tuple<int, float, float, float, float>, std::weak_ptr<btCollisionShape>> shapes_;
};

// On failure `error` says what is wrong with the description, or stays empty for a mesh shape
// without a mesh yet. The scale never fails: sizes it shrinks to nothing are kept at a tenth of
// a millimetre.
BuiltShape buildShape(const ColliderShape& description, glm::vec3 scale, ShapeCache& cache,
                      std::string& error);

// A copy of `hull`, its scaling applied, with every point carried by `placement` and the same
// margin: the hull as it lies in another frame.
std::unique_ptr<btConvexHullShape> movedHull(const btConvexHullShape& hull,
                                             const btTransform& placement);

}  // namespace kiln::bullet
