#include "kiln/vcam/camera_state.h"

namespace kiln {

CameraPose blendPoses(const CameraPose& from, const CameraPose& to, float t) {
    CameraPose pose;
    pose.position = glm::mix(from.position, to.position, t);
    pose.rotation = glm::slerp(from.rotation, to.rotation, t);
    pose.lens.fieldOfView = glm::mix(from.lens.fieldOfView, to.lens.fieldOfView, t);
    pose.lens.nearClip = glm::mix(from.lens.nearClip, to.lens.nearClip, t);
    pose.lens.farClip = glm::mix(from.lens.farClip, to.lens.farClip, t);
    return pose;
}

}  // namespace kiln
