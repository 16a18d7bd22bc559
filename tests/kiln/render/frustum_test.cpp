/*
 * Checks the two halves of culling: a frustum built from a camera's projection times its view
 * decides which world spheres may be seen, and worldSphere turns a mesh's box into such a sphere.
 */
#include "kiln/render/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "kiln/render/mesh.h"
#include "kiln/render/render_camera.h"

namespace kiln {
namespace {

struct SphereCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool visible;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const SphereCase& c, std::ostream* out) {
    *out << c.name;
}

class FrustumTest : public ::testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, KeepsWhatTheCameraSees) {
    RenderCamera camera;  // at the origin, looking along +z, 60 degrees, 0.3..1000
    camera.farPlane = 100.0f;
    const Frustum f(camera.projection(1.0f) * camera.view());
    EXPECT_EQ(f.intersectsSphere(GetParam().centre, GetParam().radius), GetParam().visible);
}

// Half of 60° is 30°, so at z = 10 the left edge is at x ≈ −5.77. The sphere at −6.5 has its
// centre about 0.63 outside that plane, less than its radius of 1, and must be kept.
INSTANTIATE_TEST_SUITE_P(Cases, FrustumTest,
                         ::testing::Values(SphereCase{"Ahead", {0, 0, 10}, 1, true},
                                           SphereCase{"Behind", {0, 0, -10}, 1, false},
                                           SphereCase{"FarLeft", {-30, 0, 10}, 1, false},
                                           SphereCase{"TouchingTheEdge", {-6.5f, 0, 10}, 1, true},
                                           SphereCase{"BeyondFar", {0, 0, 120}, 5, false},
                                           SphereCase{"Above", {0, 20, 10}, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Frustum, WorldSphereFollowsPositionAndLargestScale) {
    Bounds b{{-1, -1, -1}, {1, 1, 1}};
    const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {1, 3, 1});
    glm::vec3 c;
    float r;
    Frustum::worldSphere(b, world, c, r);
    EXPECT_EQ(c, glm::vec3(5, 0, 0));
    // The half diagonal √3 times the largest scale, 3: too big along x and z, but never too small.
    EXPECT_NEAR(r, 3.0f * std::sqrt(3.0f), 1e-4f);
}

}  // namespace
}  // namespace kiln
