// View frustum planes for culling bounding spheres, taken from a view-projection matrix.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kiln {

struct Bounds;

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // True unless the sphere lies wholly outside one plane (conservative at the corners).
    bool intersectsSphere(glm::vec3 center, float radius) const;

    // The world-space bounding sphere of `local` bounds under `world`.
    static void worldSphere(const Bounds& local, const glm::mat4& world, glm::vec3& center,
                            float& radius);

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace kiln
