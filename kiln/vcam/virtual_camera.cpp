/*
 * Signs enabled cameras in with the VcamSystem, whose beforeRender calls updatePose to place the
 * node. The pose lives only in the node, and state() reads it from there and adds the lens.
 */
#include "kiln/vcam/virtual_camera.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/math/rotation.h"
#include "kiln/vcam/vcam_codecs.h"
#include "kiln/vcam/vcam_system.h"

namespace kiln {

void VirtualCamera::describe(TypeBuilder<VirtualCamera>& type) {
    type.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("lens", &VirtualCamera::lens);
}

void FramingBody::describe(TypeBuilder<FramingBody>& type) {
    type.field("cameraDistance", &FramingBody::cameraDistance)
        .field("trackedObjectOffset", &FramingBody::trackedObjectOffset);
}

void VirtualCamera::OnEnable() {
    VcamSystem::of(gameObject().engine()).add(*this);
}

void VirtualCamera::OnDisable() {
    VcamSystem::of(gameObject().engine()).remove(*this);
}

void VirtualCamera::updatePose() {
    SceneNode& self = node();
    if (SceneNode* target = follow.get()) {
        const FramingBody* body = gameObject().getComponent<FramingBody>();
        const glm::vec3 offset = body ? body->trackedObjectOffset : glm::vec3(0.0f);
        const float distance = body ? body->cameraDistance : 0.0f;
        // Forward comes from the rotation as it was before the look-at step below. With forward
        // (0, 0, 1), a target at z 20, no offset and distance 10, the camera stands at z 10;
        // without a FramingBody it sits on the target itself.
        self.setPosition(target->position() + offset - self.forward() * distance);
    }
    // Comes after the move, so that the direction starts from the new position.
    if (SceneNode* target = lookAt.get()) {
        const glm::vec3 direction = target->position() - self.position();
        // Within about 0.00001 m of the target there is no usable direction, so the rotation
        // stays.
        if (glm::dot(direction, direction) > 1e-10f) self.setRotation(lookRotation(direction));
    }
}

CameraPose VirtualCamera::state() const {
    return CameraPose{node().position(), node().rotation(), lens};
}

}  // namespace kiln
