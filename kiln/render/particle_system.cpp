/*
 * Connects a scene component to the ParticleEmitter it owns. The public fields are the source of
 * truth: they are copied into the emitter on play and again in each Update before it advances, so
 * a field changed during play takes effect on the next update. Enabling also lists the component
 * in the engine's RenderComponents, and disabling takes it out again.
 */
#include "kiln/render/particle_system.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/render_components.h"
#include "kiln/render/render_fields.h"

namespace kiln {

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type) {
    type.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("rate", &ParticleSystem::rate)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("speedVariation", &ParticleSystem::speedVariation)
        .field("size", &ParticleSystem::size)
        .field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("radius", &ParticleSystem::radius)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("material", &ParticleSystem::material)
        .method("Play", &ParticleSystem::play);
}

ParticleSettings ParticleSystem::settings() const {
    // Starts from the emitter's own settings so that the seed, which has no field here, keeps its
    // value.
    ParticleSettings s = emitter_.settings();
    s.duration = duration;
    s.looping = looping;
    s.playOnAwake = playOnAwake;
    s.burstCount = burstCount;
    s.rate = rate;
    s.lifetime = lifetime;
    s.speed = speed;
    s.speedVariation = speedVariation;
    s.size = size;
    s.endSizeFactor = endSizeFactor;
    s.startColor = startColor;
    s.gravity = gravity;
    s.coneAngle = coneAngle;
    s.radius = radius;
    s.fadeOut = fadeOut;
    s.maxParticles = maxParticles;
    return s;
}

void ParticleSystem::play() {
    emitter_.setSettings(settings());
    emitter_.play();
}

void ParticleSystem::stop(bool clear) {
    emitter_.stop(clear);
}

void ParticleSystem::setStartColor(glm::vec4 colour) {
    // Both copies are needed: without the field, the next Update would put the old colour back
    // into the emitter.
    startColor = colour;
    emitter_.setStartColor(colour);
}

void ParticleSystem::OnEnable() {
    RenderComponents::of(engine()).particleSystems.add(*this);
    if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
    RenderComponents::of(engine()).particleSystems.remove(*this);
    // Clearing as well as stopping keeps old particles from reappearing when the component is
    // enabled again.
    emitter_.stop(true);
}

void ParticleSystem::Update() {
    emitter_.setSettings(settings());
    emitter_.update(engine().time().deltaTime, node().localToWorld());
}

}  // namespace kiln
