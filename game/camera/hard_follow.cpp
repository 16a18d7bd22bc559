/*
 * Copies the target's raised position onto the node each frame, then starts a short rotation tween
 * towards the target's turn unless either switch is set.
 */
#include "game/camera/hard_follow.h"

#include "kiln/core/scene_node.h"
#include "kiln/core/type_registry.h"
#include "kiln/math/rotation.h"
#include "kiln/tween/tween.h"

void HardFollow::describe(kiln::TypeBuilder<HardFollow>& type) {
    type.field("target", &HardFollow::target)
        .field("m_dontFollowRot", &HardFollow::m_dontFollowRot)
        .field("offsetY", &HardFollow::offsetY);
}

void HardFollow::Update() {
    pos = target->position() + glm::vec3(0.0f, offsetY, 0.0f);
    node().setPosition(pos);
    // While following is off, rot keeps the angles last read.
    if (m_dontFollowRot || DontFollowRot) return;
    rot = target->eulerAngles();
    // A very short tween each frame: the rig trails the target's turn by about a frame.
    const glm::quat parentRotation =
        node().parent() ? node().parent()->rotation() : glm::quat(1, 0, 0, 0);
    // The tween works in the parent's space, so the parent's turn is taken out first: a parent at
    // 30 degrees and a target at 90 about the same axis leave 60.
    kiln::tween::rotateLocal(node(), glm::inverse(parentRotation) * kiln::quatFromEuler(rot),
                             0.01f);
}
