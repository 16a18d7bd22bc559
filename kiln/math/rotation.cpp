#include "kiln/math/rotation.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace kiln {
namespace {

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// The shortest turn taking +z to the unit vector `to`.
glm::quat turnFromForward(glm::vec3 to) {
    float cosine = to.z;
    if (cosine < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), kUp);
    return glm::normalize(glm::quat(1.0f + cosine, glm::cross(kForward, to)));
}

}  // namespace

glm::quat quatFromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // With M = Ry·Rx·Rz: forward = (sy·cx, −sx, cy·cx), right.y = cx·sz, up.y = cx·cz.
    glm::dquat d(q.w, q.x, q.y, q.z);
    d = glm::normalize(d);
    glm::dvec3 right = d * glm::dvec3(1, 0, 0);
    glm::dvec3 up = d * glm::dvec3(0, 1, 0);
    glm::dvec3 forward = d * glm::dvec3(0, 0, 1);

    double cosX = std::hypot(forward.x, forward.z);
    double x = std::atan2(-forward.y, cosX);
    double y;
    double z;
    if (cosX > 1e-6) {
        y = std::atan2(forward.x, forward.z);
        z = std::atan2(right.y, up.y);
    } else {
        // Gimbal lock: y and z turn about the same axis; put it all in y. With z = 0,
        // right = (cy, 0, −sy).
        y = std::atan2(-right.z, right.x);
        z = 0.0;
    }
    return wrapDegrees(glm::vec3(glm::degrees(glm::dvec3(x, y, z))));
}

float wrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;  // −1e-6 + 360 rounds to 360 in float
}

glm::vec3 wrapDegrees(glm::vec3 degrees) {
    return {wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
}

glm::vec3 rightOf(const glm::quat& q) {
    return q * kRight;
}
glm::vec3 upOf(const glm::quat& q) {
    return q * kUp;
}
glm::vec3 forwardOf(const glm::quat& q) {
    return q * kForward;
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    float length = glm::length(forward);
    if (!(length > 1e-12f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 f = forward / length;
    glm::vec3 side = glm::cross(up, f);
    float sideLength = glm::length(side);
    if (!(sideLength > 1e-6f)) return turnFromForward(f);
    glm::vec3 r = side / sideLength;
    glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace kiln
