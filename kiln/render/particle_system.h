// ParticleSystem: a particle effect at its object's node (see ParticleEmitter for the motion).
// It plays when enabled if playOnAwake is set, simulates in Update with the game's frame time,
// and stops and clears when disabled, so a pooled effect starts afresh each time it is shown.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/render/particle_emitter.h"

namespace kiln {

class Material;
template <class C>
class TypeBuilder;

class ParticleSystem final : public Component {
public:
    // Scene fields: the ParticleSettings names ("duration", "looping", "playOnAwake",
    // "burstCount", "rate", "lifetime", "speed", "speedVariation", "size", "endSizeFactor",
    // "startColor", "gravity", "coneAngle", "radius", "fadeOut", "maxParticles") and "material"
    // (a Particle material; empty uses a plain one).
    static void describe(TypeBuilder<ParticleSystem>& type);

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    int burstCount = 0;
    float rate = 10.0f;
    float lifetime = 1.0f;
    float speed = 2.0f;
    float speedVariation = 0.0f;
    float size = 0.2f;
    float endSizeFactor = 1.0f;
    glm::vec4 startColor{1.0f};
    float gravity = 0.0f;
    float coneAngle = 25.0f;
    float radius = 0.0f;
    bool fadeOut = true;
    int maxParticles = 1000;
    std::shared_ptr<Material> material;

    void play();
    void stop(bool clear = false);
    bool isPlaying() const { return emitter_.isPlaying(); }
    // The colour of particles emitted from now on.
    void setStartColor(glm::vec4 colour);
    const ParticleEmitter& emitter() const { return emitter_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ParticleSettings settings() const;

    ParticleEmitter emitter_;
};

}  // namespace kiln
