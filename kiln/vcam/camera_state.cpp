#include "kiln/vcam/camera_state.h"

#include "kiln/math/rotation.h"

namespace kiln {

CameraPose blendPoses(const CameraPose& from, const CameraPose& to, float t) {
    CameraPose pose;
    pose.position = glm::mix(from.position, to.position, t);
    // Slerp alone would roll the view part-way between two level cameras: keep the slerped
    // view direction and rebuild the rotation around the blended up direction.
    const glm::quat turned = glm::slerp(from.rotation, to.rotation, t);
    const glm::vec3 up =
        glm::mix(from.rotation * glm::vec3(0, 1, 0), to.rotation * glm::vec3(0, 1, 0), t);
    pose.rotation =
        glm::dot(up, up) > 1e-8f ? lookRotation(turned * glm::vec3(0, 0, 1), up) : turned;
    pose.lens.fieldOfView = glm::mix(from.lens.fieldOfView, to.lens.fieldOfView, t);
    pose.lens.nearClip = glm::mix(from.lens.nearClip, to.lens.nearClip, t);
    pose.lens.farClip = glm::mix(from.lens.farClip, to.lens.farClip, t);
    return pose;
}

}  // namespace kiln
