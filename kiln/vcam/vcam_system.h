// The engine service behind the virtual cameras: just before drawing, every brain picks and
// blends its camera; running impulses shake the views.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/engine_system.h"

namespace kiln {

class CameraBrain;
class VirtualCamera;

class VcamSystem : public EngineSystem {
public:
    // The engine's virtual-camera service, added on first use.
    static VcamSystem& of(Engine& engine);
    explicit VcamSystem(Engine& engine) : engine_(engine) {}

    void beforeRender() override;

    void addImpulse(float amplitude, float frequency, float duration);
    // The shake offset at this moment, summed over running impulses.
    glm::vec3 shakeOffset() const;

    // Live cameras and brains sign in while they are enabled and active.
    void add(VirtualCamera& camera);
    void remove(VirtualCamera& camera);
    void add(CameraBrain& brain);
    void remove(CameraBrain& brain);
    const std::vector<VirtualCamera*>& cameras() const { return cameras_; }

private:
    struct Impulse {
        float amplitude;
        float frequency;
        float duration;
        double startedAt;
    };
    Engine& engine_;
    std::vector<Impulse> impulses_;
    std::vector<VirtualCamera*> cameras_;  // in the order they became live
    std::vector<CameraBrain*> brains_;
};

// Registers the virtual-camera components with the type registration.
void registerVcamTypes();

}  // namespace kiln
