// Rotation conventions. Axes: x right, y up, z forward. Quaternions inside, Euler angles in
// degrees at the edges, applied z first, then x, then y, about the fixed axes:
// q = qy * qx * qz. A positive x angle pitches the forward axis down (Euler (θ, 0, 0) looks along
// (0, −sin θ, cos θ)), a positive y angle turns forward towards +x, a positive z angle turns
// right towards +y.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kiln {

glm::quat quatFromEuler(glm::vec3 degrees);
// Each angle in [0, 360). Round-trips quatFromEuler away from gimbal lock (x = ±90°); at the
// lock, z reads 0 and y carries the whole turn about the vertical.
glm::vec3 eulerFromQuat(const glm::quat& q);
// Into [0, 360).
float wrapDegrees(float degrees);
// Componentwise wrapDegrees.
glm::vec3 wrapDegrees(glm::vec3 degrees);

glm::vec3 rightOf(const glm::quat& q);    // q * (1, 0, 0)
glm::vec3 upOf(const glm::quat& q);       // q * (0, 1, 0)
glm::vec3 forwardOf(const glm::quat& q);  // q * (0, 0, 1)

// The rotation whose forwardOf is `forward` (normalised) and whose upOf is as close to `up` as
// possible. When `up` is parallel to `forward` (or zero), the shortest turn from +z to `forward`.
// A zero `forward` gives the identity.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

}  // namespace kiln
