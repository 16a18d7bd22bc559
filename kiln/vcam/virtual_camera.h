// VirtualCamera: one framing the main camera can show. The brain on the main camera shows the
// live (enabled, active) virtual camera of highest priority; among equals, the one enabled last.
// A follow target moves the camera with it through the object's FramingBody; a look-at target
// turns it to face the target. With neither, the camera keeps its own node's pose.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/vcam/camera_state.h"

namespace kiln {

class VirtualCamera : public Component {
public:
    static void describe(TypeBuilder<VirtualCamera>& type);

    int priority = 0;
    Ref<SceneNode> follow;
    Ref<SceneNode> lookAt;
    Lens lens;

    // Where the camera is now, after following and looking at its targets.
    CameraPose state() const;
    // Moves and turns the node after the targets; the brain calls it once a frame.
    void updatePose();
    void OnEnable() override;
    void OnDisable() override;
};

// The framing body: with a follow target, the camera stands `cameraDistance` metres behind the
// target point (target position + trackedObjectOffset) along its own forward direction, so the
// node's rotation chooses the viewing angle.
class FramingBody : public Component {
public:
    static void describe(TypeBuilder<FramingBody>& type);

    float cameraDistance = 10.0f;
    glm::vec3 trackedObjectOffset{0.0f};
};

}  // namespace kiln
