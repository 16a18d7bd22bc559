/*
 * Connects a particle emitter to the component life cycle. The public fields are the settings that
 * scenes and scripts edit; they are copied into the emitter on play and before every simulation
 * step, so an edit takes effect at the next Update(). Enabling and disabling also maintain the
 * list of enabled systems.
 */
#include "kiln/render/particle_system.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/component_list.h"
#include "kiln/render/render_fields.h"
#include "kiln/render/shader.h"

namespace kiln {

namespace {
detail::ComponentList<ParticleSystem>& systems() {
    static detail::ComponentList<ParticleSystem> list;
    return list;
}
}  // namespace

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
    // Starts from the emitter's own settings because the seed has no field here and would
    // otherwise fall back to its default.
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
    // Brings the emitter's settings up to date at once; the burst itself waits for the next
    // Update().
    emitter_.setSettings(settings());
    emitter_.play();
}

void ParticleSystem::stop(bool clear) {
    emitter_.stop(clear);
}

void ParticleSystem::setStartColor(glm::vec4 colour) {
    // Both copies must change: with the emitter's alone, the next Update() would overwrite the new
    // colour with the old field.
    startColor = colour;
    emitter_.setStartColor(colour);
}

const Material& ParticleSystem::drawnMaterial() const {
    // Built on the first call, even if that system has its own material, then shared by all
    // systems without one.
    static const Material plain(Shader::find("Particle"), "Default-Particle");
    return material ? *material : plain;
}

void ParticleSystem::OnEnable() {
    systems().add(this);
    // Read at each enabling, so a reused effect plays again every time.
    if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
    systems().remove(this);
    emitter_.stop(true);
}

void ParticleSystem::Update() {
    emitter_.setSettings(settings());
    // The node's current transform places just the new particles; live ones do not follow a moving
    // node.
    emitter_.update(kiln::time().deltaTime, node().localToWorld());
}

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return systems().items();
}

}  // namespace kiln
