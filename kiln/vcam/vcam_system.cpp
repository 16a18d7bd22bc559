/*
 * Keeps plain pointers to the live cameras and brains, plus a list of timed impulses, and advances
 * them before each draw. Finished impulses are dropped first, then cameras update their poses,
 * then brains step, so poses are current before any brain runs. The shake is computed on demand
 * from engine time, without changing the list.
 */
#include "kiln/vcam/vcam_system.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/type_registry.h"
#include "kiln/vcam/camera_brain.h"
#include "kiln/vcam/impulse_source.h"
#include "kiln/vcam/virtual_camera.h"

namespace kiln {

VcamSystem& VcamSystem::of(Engine& engine) {
    if (VcamSystem* existing = engine.system<VcamSystem>()) return *existing;
    return engine.addSystem(std::make_unique<VcamSystem>(engine));
}

void VcamSystem::add(VirtualCamera& camera) {
    // Removing first keeps each pointer in the list once and moves a camera added again to the
    // end, as the newest.
    remove(camera);
    cameras_.push_back(&camera);
}

void VcamSystem::remove(VirtualCamera& camera) {
    std::erase(cameras_, &camera);
}

void VcamSystem::add(CameraBrain& brain) {
    remove(brain);
    brains_.push_back(&brain);
}

void VcamSystem::remove(CameraBrain& brain) {
    std::erase(brains_, &brain);
}

void VcamSystem::beforeRender() {
    Engine& engine = engine_;
    const double now = engine.time().time;
    std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startedAt >= i.duration; });

    // Copies: a callback may enable or disable cameras while they are walked.
    const std::vector<VirtualCamera*> cameras = cameras_;
    for (VirtualCamera* camera : cameras) {
        engine.dispatch(*camera, "camera update", [&] { camera->updatePose(); });
    }
    // Copied after the camera walk, so a brain added by a camera's update still steps this frame;
    // one added by another brain waits for the next.
    const std::vector<CameraBrain*> brains = brains_;
    for (CameraBrain* brain : brains) {
        engine.dispatch(*brain, "camera brain", [&] { brain->step(engine.time().deltaTime); });
    }
}

void VcamSystem::addImpulse(float amplitude, float frequency, float duration) {
    // Also keeps the division by duration in shakeOffset away from zero.
    if (duration <= 0.0f) return;
    impulses_.push_back({amplitude, frequency, duration, engine_.time().time});
}

glm::vec3 VcamSystem::shakeOffset() const {
    const double now = engine_.time().time;
    glm::vec3 offset(0.0f);
    for (const Impulse& impulse : impulses_) {
        const float age = static_cast<float>(now - impulse.startedAt);
        // Fades linearly: amplitude 0.3 and duration 0.4 at age 0.1 give 0.3 * 0.75 = 0.225. The
        // clamp silences an impulse that has run out but is not yet erased.
        const float strength = impulse.amplitude * std::max(0.0f, 1.0f - age / impulse.duration);
        const float phase = 6.2831853f * impulse.frequency * age;
        // Three unrelated waves, so the shake has no visible pattern.
        offset += strength * glm::vec3(std::sin(phase), std::sin(phase * 1.31f + 1.7f),
                                       std::sin(phase * 0.77f + 4.1f));
    }
    return offset;
}

void registerVcamTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<VirtualCamera>("VirtualCamera");
    types.add<FramingBody>("FramingBody");
    types.add<CameraBrain>("CameraBrain");
    types.add<ImpulseSource>("ImpulseSource");
}

}  // namespace kiln
