/*
 * Builds the meshes that the primitives functions return and checks their geometry. One table of
 * shapes drives the parameterised tests, which cover bounds, triangle winding, unit normals with
 * texture coordinates, and normal direction. Each test calls the shape's factory for its own mesh,
 * so the tests share nothing and may run in any order. A separate test pins the smallest sphere
 * that can be asked for.
 */
#include "kiln/render/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

namespace kiln {
namespace {

struct Shape {
    std::string name;
    // A factory and not a mesh, so the mesh is built while a test runs, not when the parameter
    // table is set up.
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 min;
    glm::vec3 max;
    bool closed;  // every vertex normal points away from the centre
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class PrimitiveTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveTest, HasTheExpectedBounds) {
    const auto mesh = GetParam().make();
    ASSERT_NE(mesh, nullptr);
    const Bounds& b = mesh->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], GetParam().min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.max[i], GetParam().max[i], 1e-4f) << "axis " << i;
    }
}

TEST_P(PrimitiveTest, TrianglesFaceTheWayTheirNormalsPoint) {
    const auto mesh = GetParam().make();
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    ASSERT_FALSE(idx.empty());
    int checked = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        // Fatal checks, because the vertex lookups below have no bounds check of their own.
        ASSERT_LT(idx[t], v.size());
        ASSERT_LT(idx[t + 1], v.size());
        ASSERT_LT(idx[t + 2], v.size());
        const glm::vec3 a = v[idx[t]].position;
        // The cross product points to the side from which the corners run counter-clockwise: edges
        // (0,0,1) and (1,0,0) give (0,1,0), a face seen from above. Its length is twice the
        // triangle's area, which the next test uses.
        const glm::vec3 face = glm::cross(v[idx[t + 1]].position - a, v[idx[t + 2]].position - a);
        if (glm::length(face) < 1e-7f) continue;  // degenerate triangles at the poles
        const glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        EXPECT_GT(glm::dot(face, n), 0.0f) << GetParam().name << " triangle " << t / 3;
        ++checked;
    }
    // Without this a mesh made up of degenerate triangles would pass, as the loop would skip them
    // all.
    EXPECT_GT(checked, 0);
}

TEST_P(PrimitiveTest, NormalsAreUnitAndUvsInRange) {
    const auto mesh = GetParam().make();
    for (const Vertex& v : mesh->vertices()) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        EXPECT_GE(v.uv.y, -1e-5f);
        EXPECT_LE(v.uv.y, 1.0f + 1e-5f);
    }
}

TEST_P(PrimitiveTest, NormalsPointOutwards) {
    const auto mesh = GetParam().make();
    const glm::vec3 centre = mesh->bounds().center();
    for (const Vertex& v : mesh->vertices()) {
        if (GetParam().closed) {
            EXPECT_GE(glm::dot(v.position - centre, v.normal), -1e-4f) << GetParam().name;
        } else if (GetParam().name == "plane") {
            EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        } else {
            // The torus: away from the tube's centre circle.
            const glm::vec3 ring = glm::normalize(glm::vec3(v.position.x, 0.0f, v.position.z));
            // The major radius is 1, so the normalised XZ position is the nearest point of the
            // centre circle; another radius would need scaling here. An inner vertex (0.75,0,0)
            // with normal (-1,0,0) gives (-0.25)(-1) = 0.25, which is positive.
            EXPECT_GT(glm::dot(v.position - ring, v.normal), 0.0f) << GetParam().name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(Shape{"sphere", [] { return primitives::sphere(0.5f, 16, 8); },
                            glm::vec3(-0.5f), glm::vec3(0.5f), true},
                      Shape{"box",
                            [] {
                                return primitives::box({1.0f, 2.0f, 3.0f});
                            },
                            {-0.5f, -1.0f, -1.5f},
                            {0.5f, 1.0f, 1.5f},
                            true},
                      Shape{"cylinder",
                            [] { return primitives::cylinder(0.5f, 2.0f, 12); },
                            {-0.5f, -1.0f, -0.5f},
                            {0.5f, 1.0f, 0.5f},
                            true},
                      Shape{"capsule",
                            [] { return primitives::capsule(0.5f, 3.0f, 12, 4); },
                            {-0.5f, -1.5f, -0.5f},
                            {0.5f, 1.5f, 0.5f},
                            true},
                      Shape{"plane",
                            [] {
                                return primitives::plane({4.0f, 2.0f}, 3);
                            },
                            {-2.0f, 0.0f, -1.0f},
                            {2.0f, 0.0f, 1.0f},
                            false},
                      // The torus's inner side faces its axis, not its centre point.
                      Shape{"torus",
                            [] { return primitives::torus(1.0f, 0.25f, 16, 8); },
                            {-1.25f, -0.25f, -1.25f},
                            {1.25f, 0.25f, 1.25f},
                            false}),
    [](const auto& info) { return info.param.name; });

TEST(Primitives, TooFewSegmentsAreRaised) {
    const auto mesh = primitives::sphere(1.0f, 0, 0);
    EXPECT_EQ(mesh->vertices().size(), 4u * 3u);  // 3 segments + seam, 2 rings + 1
}

}  // namespace
}  // namespace kiln
