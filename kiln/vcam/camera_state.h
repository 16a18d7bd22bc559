// What a virtual camera asks the real camera to be: a pose and a lens.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kiln {

struct Lens {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // metres
    float farClip = 1000.0f;    // metres
};

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Lens lens;
};

// The pose `t` of the way from `from` to `to` (t in 0..1): positions and lens values linearly,
// rotations along the shorter arc.
CameraPose blendPoses(const CameraPose& from, const CameraPose& to, float t);

}  // namespace kiln
