/*
 * Turns a collider's description and scale into a library shape, along with the volume, centroid
 * and moments for 1 kg that its body's mass is worked out from. The description is checked first,
 * and a bad one returns early with an error text and no shape set. Spheres, boxes, capsules and
 * hollow spheres go through the shape cache under their final dimensions, while meshes are built
 * anew on each call. A triangle mesh also keeps its vertex and index arrays in the result, because
 * the library reads them in place. A finished hull can be copied to another placement separately.
 */
#include "kiln/physics/bullet/shape_builder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "kiln/physics/bullet/bullet_math.h"
#include "kiln/physics/bullet/hollow_sphere.h"

namespace kiln::bullet {

namespace {

// The least radius or half extent a shape is given, so that a scale of zero on some axis still
// leaves a volume to divide by.
constexpr float kMinSize = 1e-4f;
constexpr float kPi = std::numbers::pi_v<float>;
// Hulls are shrunk by this much and given it back as their margin, so their outside stays where
// the mesh says while the solver still gets a rounded edge to work with.
constexpr float kHullMargin = 0.01f;

// The principal moments of a solid box for 1 kg, from its full sides. Half extents of 1, 2 and 3
// make sides of 2, 4 and 6, so the moment about x is (16 + 36) / 12, or about 4.33.
btVector3 boxInertia(btVector3 halfExtents) {
    btVector3 s = halfExtents * 2.0f;
    return btVector3(s.y() * s.y() + s.z() * s.z(), s.x() * s.x() + s.z() * s.z(),
                     s.x() * s.x() + s.y() * s.y()) /
           12.0f;
}

// False with `error` untouched means there is no mesh yet; false with a text means the mesh is
// faulty. A convex mesh is judged by its vertices alone, since its hull ignores the indices.
bool checkMesh(const ColliderShape& description, std::string& error) {
    const TriangleMesh* mesh = description.mesh.get();
    // No mesh yet is not a fault: the collider waits, silently, until it is given one.
    if (!mesh) return false;
    if (description.kind == ShapeKind::ConvexMesh) {
        if (mesh->vertices.size() < 4) {
            error = "a convex mesh needs at least 4 vertices, this one has " +
                    std::to_string(mesh->vertices.size());
            return false;
        }
        return true;
    }
    if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
        error = "a triangle mesh needs a whole number of triangles, this one has " +
                std::to_string(mesh->indices.size()) + " indices";
        return false;
    }
    // The library follows these indices into the vertex array without checking them, so one past
    // the end would read foreign memory.
    for (std::uint32_t index : mesh->indices) {
        if (index >= mesh->vertices.size()) {
            error = "the triangle mesh's index " + std::to_string(index) + " is past its " +
                    std::to_string(mesh->vertices.size()) + " vertices";
            return false;
        }
    }
    return true;
}

void buildHull(const TriangleMesh& mesh, glm::vec3 scale, BuiltShape& out) {
    std::vector<float> coords;
    coords.reserve(mesh.vertices.size() * 3);
    for (glm::vec3 v : mesh.vertices) {
        coords.push_back(v.x * scale.x);
        coords.push_back(v.y * scale.y);
        coords.push_back(v.z * scale.z);
    }
    btConvexHullComputer hull;
    // The last argument caps the shrinking at a quarter of the hull's inner radius: a hull only
    // 0.02 deep from centre to face gives up 0.005 instead of the full margin. The result is the
    // amount really taken off, negative when nothing is left.
    float shrunk = hull.compute(coords.data(), 3 * sizeof(float),
                                static_cast<int>(mesh.vertices.size()), kHullMargin, 0.25f);
    if (hull.vertices.size() < 4 || shrunk < 0.0f) {
        // Flat or tiny point sets: keep the points as they are and give them no margin to lose.
        hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(mesh.vertices.size()), 0.0f,
                     0.0f);
        shrunk = 0.0f;
    }
    auto shape = std::make_shared<btConvexHullShape>();
    // Passing false puts off the bounding box until every point is in, so the recalculation after
    // the loop must stay.
    for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    shape->recalcLocalAabb();
    shape->setMargin(std::max(shrunk, 0.0f));

    // Volume and centroid from a fan of tetrahedra over the hull's faces. The fan's volume is
    // signed by the faces' winding; dividing by it cancels the sign in the centroid.
    btVector3 origin = hull.vertices.size() > 0 ? hull.vertices[0] : btVector3(0, 0, 0);
    float signedVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    // Each face's plane as a point on it and its area-weighted normal, for the inner radius.
    std::vector<std::pair<btVector3, btVector3>> planes;
    planes.reserve(static_cast<std::size_t>(hull.faces.size()));
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        btVector3 a = hull.vertices[first->getSourceVertex()];
        btVector3 normal(0, 0, 0);
        // Walks the face's edges from the one after the first, making a triangle of `a` and each
        // edge, and stops at the edge that leads back to `a`.
        while (edge->getTargetVertex() != first->getSourceVertex()) {
            btVector3 b = hull.vertices[edge->getSourceVertex()];
            btVector3 c = hull.vertices[edge->getTargetVertex()];
            float v = (a - origin).dot((b - origin).cross(c - origin)) / 6.0f;
            signedVolume += v;
            // A tetrahedron's centroid is the mean of its four corners, weighted here by its
            // signed volume.
            weighted += v * (origin + a + b + c) / 4.0f;
            normal += (b - a).cross(c - a);
            edge = edge->getNextEdgeOfFace();
        }
        // Faces with next to no area are left out, since their normal has no length to divide by.
        // The unit normal makes the dot product below a distance.
        if (normal.length2() > 1e-20f) planes.emplace_back(a, normal.normalized());
    }
    btVector3 aabbMin, aabbMax;
    shape->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    float volume = std::abs(signedVolume);
    // A flat hull has no volume to divide by, so the middle of its box serves as the centroid.
    out.centroid = volume > 1e-12f ? weighted / signedVolume : (aabbMin + aabbMax) * 0.5f;
    // The margin given back lies outside every face.
    float inner = planes.empty() ? 0.0f : BT_LARGE_FLOAT;
    for (const auto& [point, normal] : planes) {
        // The absolute value makes the distance independent of which way the faces wind.
        inner = std::min(inner, std::abs(normal.dot(out.centroid - point)));
    }
    // A cube with half extents of 0.5 has its faces shrunk to 0.49, and the margin of 0.01 brings
    // the inner radius back to 0.5.
    out.innerRadius = inner + shape->getMargin();
    out.volume = std::max(volume, kMinSize * kMinSize * kMinSize);
    // The moments are an approximation, those of a solid box as large as the hull's bounds.
    out.unitInertia = boxInertia((aabbMax - aabbMin) * 0.5f);
    out.shape = std::move(shape);
}

// Needs a mesh that has passed checkMesh: its indices are then in range and not empty, so there is
// at least one vertex to point at.
void buildTriangles(const TriangleMesh& mesh, glm::vec3 scale, BuiltShape& out) {
    std::size_t vertexCount = mesh.vertices.size();
    std::size_t indexCount = mesh.indices.size();
    // The library's triangle array only points into these two buffers, so they must live as long
    // as the shape and not be reallocated.
    out.vertices = std::make_unique<btVector3[]>(vertexCount);
    out.indices = std::make_unique<int[]>(indexCount);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (std::size_t i = 0; i < vertexCount; ++i) {
        out.vertices[i] = toBt(mesh.vertices[i] * scale);
        lo.setMin(out.vertices[i]);
        hi.setMax(out.vertices[i]);
    }
    for (std::size_t i = 0; i < indexCount; ++i) out.indices[i] = static_cast<int>(mesh.indices[i]);
    out.triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indexCount / 3), out.indices.get(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertexCount), out.vertices[0].m_floats,
        static_cast<int>(sizeof(btVector3)));
    out.shape = std::make_shared<btBvhTriangleMeshShape>(out.triangles.get(), true);
    // A hollow mesh has no volume of its own; its box stands in when it shares a body's mass.
    btVector3 half = ((hi - lo) * 0.5f).absolute();
    // A level floor of 10 by 10 m has half extents of 5, 0 and 5; the zero becomes 0.0001 and the
    // volume 0.02 m³ rather than none.
    half.setMax(btVector3(kMinSize, kMinSize, kMinSize));
    out.volume = 8.0f * half.x() * half.y() * half.z();
    out.centroid = (lo + hi) * 0.5f;
    out.unitInertia = boxInertia(half);
    out.concave = true;
}

}  // namespace

BuiltShape buildShape(const ColliderShape& description, glm::vec3 scale, ShapeCache& cache,
                      std::string& error) {
    BuiltShape out;
    // The plain shapes are symmetric, so a mirroring scale counts by its size alone. The meshes
    // further down take the signed scale, because mirroring changes them.
    glm::vec3 s = glm::abs(scale);
    switch (description.kind) {
        case ShapeKind::Sphere: {
            // Written as a negation so that a NaN radius is refused too.
            if (!(description.radius > 0.0f)) {
                error =
                    "a sphere needs a radius above zero, not " + std::to_string(description.radius);
                return out;
            }
            // A sphere stays round under an uneven scale by following the largest axis: a radius
            // of 0.5 scaled by 1, 2 and 3 becomes 1.5.
            float r = std::max(description.radius * std::max({s.x, s.y, s.z}), kMinSize);
            // The first number sets the kinds apart when their dimensions agree: 0 for spheres, 1
            // for boxes, 2 to 4 for capsules by axis and 5 for hollow spheres. A new kind needs a
            // number of its own.
            out.shape = cache.get(0, btVector3(r, 0, 0), 0.0f,
                                  [&] { return std::make_shared<btSphereShape>(r); });
            out.volume = 4.0f / 3.0f * kPi * r * r * r;
            out.unitInertia = btVector3(0.4f, 0.4f, 0.4f) * r * r;
            out.innerRadius = r;
            return out;
        }
        case ShapeKind::Box: {
            glm::vec3 h = description.halfExtents;
            if (!(h.x > 0.0f && h.y > 0.0f && h.z > 0.0f)) {
                error = "a box needs half extents above zero";
                return out;
            }
            btVector3 half = toBt(glm::max(h * s, glm::vec3(kMinSize)));
            out.shape = cache.get(1, half, 0.0f, [&] {
                auto box = std::make_shared<btBoxShape>(half);
                // The margin lies inside the box; a thin box must keep some core.
                box->setMargin(std::min(0.04f, 0.25f * half[half.minAxis()]));
                return box;
            });
            out.volume = 8.0f * half.x() * half.y() * half.z();
            out.unitInertia = boxInertia(half);
            out.innerRadius = half[half.minAxis()];
            return out;
        }
        case ShapeKind::Capsule: {
            if (!(description.radius > 0.0f) || !(description.height >= 0.0f) ||
                description.axis < 0 || description.axis > 2) {
                error =
                    "a capsule needs a radius above zero, a height of zero or more and an "
                    "axis of 0, 1 or 2";
                return out;
            }
            int axis = description.axis;
            // The two axes across the capsule share one radius, so the larger of their scales
            // counts.
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(description.radius * across, kMinSize);
            // The described height runs from tip to tip, while the library wants the straight part
            // alone. A height of 2 with a radius of 0.5 leaves 1; a height below twice the radius
            // leaves 0, which is a sphere.
            float cylinder = std::max(description.height * s[axis] - 2.0f * r, 0.0f);
            out.shape = cache.get(2 + axis, btVector3(r, cylinder, 0), 0.0f,
                                  [&]() -> std::shared_ptr<btCollisionShape> {
                                      if (axis == 0) {
                                          return std::make_shared<btCapsuleShapeX>(r, cylinder);
                                      }
                                      if (axis == 1) {
                                          return std::make_shared<btCapsuleShape>(r, cylinder);
                                      }
                                      return std::make_shared<btCapsuleShapeZ>(r, cylinder);
                                  });
            out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            // Cylinder plus two half spheres, each about the capsule's centre.
            float cylMass = kPi * r * r * cylinder / out.volume;
            float capMass = 1.0f - cylMass;
            float along = cylMass * (r * r / 2.0f) + capMass * (0.4f * r * r);
            float h = cylinder;
            // Each half sphere's centroid lies 3r/8 beyond the cylinder's end, which is where the
            // term in h times r comes from. With r = 0.5 and h = 1 the cylinder has 0.6 of the
            // mass, and the moment is 0.0875 + 0.215 = 0.3025.
            float perpendicular = cylMass * (r * r / 4.0f + h * h / 12.0f) +
                                  capMass * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
            out.unitInertia = btVector3(perpendicular, perpendicular, perpendicular);
            out.unitInertia[axis] = along;
            out.innerRadius = r;
            return out;
        }
        case ShapeKind::HollowSphere: {
            if (!(description.radius > 0.0f)) {
                error = "a hollow sphere needs a radius above zero, not " +
                        std::to_string(description.radius);
                return out;
            }
            float r = std::max(description.radius * std::max({s.x, s.y, s.z}), kMinSize);
            out.shape = cache.get(5, btVector3(r, 0, 0), 0.0f,
                                  [&] { return std::make_shared<HollowSphereShape>(r); });
            // Like a hollow mesh, the space it encloses stands in when it shares a body's mass.
            out.volume = 4.0f / 3.0f * kPi * r * r * r;
            out.unitInertia = btVector3(1, 1, 1) * (2.0f / 3.0f * r * r);
            out.concave = true;
            return out;
        }
        case ShapeKind::ConvexMesh:
            // Returning without a shape but with no error text is how a collider still waiting for
            // its mesh comes out.
            if (!checkMesh(description, error)) return out;
            buildHull(*description.mesh, scale, out);
            return out;
        case ShapeKind::TriangleMesh:
            if (!checkMesh(description, error)) return out;
            buildTriangles(*description.mesh, scale, out);
            return out;
    }
    // Every case above returns, so only a kind outside the listed ones gets here.
    error = "unknown collider shape";
    return out;
}

// Bakes the placement into a new hull's points, leaving the given hull as it was. The placement
// should only turn and move, since the margin is copied unscaled.
std::unique_ptr<btConvexHullShape> movedHull(const btConvexHullShape& hull,
                                             const btTransform& placement) {
    auto moved = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < hull.getNumPoints(); ++i) {
        moved->addPoint(placement * hull.getScaledPoint(i), false);
    }
    moved->recalcLocalAabb();
    moved->setMargin(hull.getMargin());
    return moved;
}

}  // namespace kiln::bullet
