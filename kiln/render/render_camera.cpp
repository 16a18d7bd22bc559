/*
 * Turns a camera's pose and lens into matrices, forcing lens values into a range that can be
 * inverted.
 */
#include "kiln/render/render_camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace kiln {

glm::mat4 RenderCamera::view() const {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(pose);
}

glm::mat4 RenderCamera::projection(float aspect) const {
    // Guard against designer values that would make a degenerate matrix.
    const float fov = std::clamp(fieldOfView, 0.1f, 179.0f);
    const float nearZ = std::max(nearPlane, 1e-4f);
    // Far must stay beyond near, or the depth range is empty: near 0.3 with far 0.1 gives 0.3003.
    const float farZ = std::max(farPlane, nearZ * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearZ, farZ);
}

}  // namespace kiln
