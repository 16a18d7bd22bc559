// ColliderShape: the geometry of one collider, in its own frame (centred on the collider's pose),
// before the scale of its object is applied.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace kiln {

// Triangles as a vertex list and index triples. Shared between colliders; never changed once a
// collider uses it.
struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

enum class ShapeKind : std::uint8_t {
    Sphere,
    Box,
    Capsule,
    ConvexMesh,    // the convex hull of the mesh's vertices; fit for moving bodies
    TriangleMesh,  // the triangles themselves, hollow; for static and kinematic geometry
    HollowSphere,  // the inside of a sphere of `radius`, which keeps spheres within it
};

struct ColliderShape {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0.5f;                       // sphere, capsule, hollow sphere
    glm::vec3 halfExtents{0.5f};               // box
    float height = 2.0f;                       // capsule, end to end, caps included
    int axis = 1;                              // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;  // convex and triangle meshes

    static ColliderShape sphere(float radius) {
        ColliderShape shape;
        shape.kind = ShapeKind::Sphere;
        shape.radius = radius;
        return shape;
    }
    static ColliderShape box(glm::vec3 halfExtents) {
        ColliderShape shape;
        shape.kind = ShapeKind::Box;
        shape.halfExtents = halfExtents;
        return shape;
    }
    static ColliderShape capsule(float radius, float height, int axis = 1) {
        ColliderShape shape;
        shape.kind = ShapeKind::Capsule;
        shape.radius = radius;
        shape.height = height;
        shape.axis = axis;
        return shape;
    }
    static ColliderShape hollowSphere(float radius) {
        ColliderShape shape;
        shape.kind = ShapeKind::HollowSphere;
        shape.radius = radius;
        return shape;
    }
    static ColliderShape convexMesh(std::shared_ptr<const TriangleMesh> mesh) {
        ColliderShape shape;
        shape.kind = ShapeKind::ConvexMesh;
        shape.mesh = std::move(mesh);
        return shape;
    }
    static ColliderShape triangleMesh(std::shared_ptr<const TriangleMesh> mesh) {
        ColliderShape shape;
        shape.kind = ShapeKind::TriangleMesh;
        shape.mesh = std::move(mesh);
        return shape;
    }
};

}  // namespace kiln
