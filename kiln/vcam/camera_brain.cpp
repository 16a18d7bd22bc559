/*
 * Chooses which virtual camera the main camera shows, then cuts or blends to it. While enabled,
 * the brain is entered in the engine's VcamSystem, whose camera list step() reads through
 * chooseLive(). Each step first works out an unshaken pose, steady_, and then adds the shake to
 * get output_, which goes to the node and lens.
 */
#include "kiln/vcam/camera_brain.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"
#include "kiln/vcam/vcam_codecs.h"
#include "kiln/vcam/vcam_system.h"
#include "kiln/vcam/virtual_camera.h"

namespace kiln {

void CameraBrain::describe(TypeBuilder<CameraBrain>& type) {
    type.field("defaultBlend", &CameraBrain::defaultBlend);
}

void CameraBrain::OnEnable() {
    VcamSystem::of(gameObject().engine()).add(*this);
}

void CameraBrain::OnDisable() {
    VcamSystem::of(gameObject().engine()).remove(*this);
}

VirtualCamera* CameraBrain::chooseLive() const {
    // Cameras are listed in the order they became live, so the later of two equals wins.
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : VcamSystem::of(gameObject().engine()).cameras()) {
        if (!best || camera->priority >= best->priority) best = camera;
    }
    return best;
}

void CameraBrain::step(float dt) {
    VirtualCamera* next = chooseLive();
    const bool switched = next != live_.get();
    if (switched) {
        blending_ = next && hasOutput_ && !defaultBlend.isCut();
        blend_ = defaultBlend;
        blendElapsed_ = 0.0f;
        // Starting from the unshaken pose keeps shake out of the blend. A switch during a blend
        // starts from the part-way pose, so the view doesn't jump.
        blendFrom_ = steady_;
        live_ = Ref<VirtualCamera>(next);
    }
    if (!next) return;  // nothing live: the main camera stays where it is

    const CameraPose target = next->state();
    // The switching step adds no dt: with time 2 and dt 0.5, blendElapsed_ / time runs 0, 0.25,
    // 0.5, 0.75, then the target is used directly.
    if (blending_ && !switched) blendElapsed_ += dt;
    if (blending_ && blendElapsed_ >= blend_.time) blending_ = false;
    steady_ = blending_ ? blendPoses(blendFrom_, target,
                                     blendProgress(blend_.style, blendElapsed_ / blend_.time))
                        : target;
    hasOutput_ = true;

    output_ = steady_;
    output_.position += VcamSystem::of(gameObject().engine()).shakeOffset();
    node().setPositionAndRotation(output_.position, output_.rotation);
    if (Camera* camera = gameObject().getComponent<Camera>()) {
        camera->fieldOfView = output_.lens.fieldOfView;
        camera->nearClipPlane = output_.lens.nearClip;
        camera->farClipPlane = output_.lens.farClip;
    }
}

}  // namespace kiln
