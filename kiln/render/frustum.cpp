/*
 * Turns a view-projection matrix into six planes and tests spheres against them; worldSphere first
 * brings a mesh's local bounds into the world space the planes are in.
 */
#include "kiln/render/frustum.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "kiln/render/mesh.h"

namespace kiln {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the six clip planes (-w <= x, y, z <= w).
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // The limit -w <= x becomes dot(r3 + r0, p) >= 0, so the normals point into the frustum and a
    // negative distance is outside.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes_) {
        const float len = glm::length(glm::vec3(p));
        // Unit normals make the distances true lengths, comparable with a radius.
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::intersectsSphere(glm::vec3 center, float radius) const {
    for (const glm::vec4& p : planes_) {
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    }
    return true;
}

void Frustum::worldSphere(const Bounds& local, const glm::mat4& world, glm::vec3& center,
                          float& radius) {
    center = glm::vec3(world * glm::vec4(local.center(), 1.0f));
    // The largest axis scale keeps the sphere big enough under uneven scaling: scales of 1, 2 and
    // 3 multiply the radius by 3.
    const float scale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                  glm::length(glm::vec3(world[2]))});
    radius = glm::length(local.extents()) * scale;
}

}  // namespace kiln
