// ParticleEmitter: the simulation behind a particle system, with no GL in it. Particles are born
// at the emitter's position in world space, fly out in random directions within a cone around
// the emitter's +y (a full sphere at 180 degrees), fall with gravity, fade out and die at the end
// of their lifetime.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace kiln {

struct ParticleSettings {
    float duration = 1.0f;        // seconds of one emission cycle
    bool looping = false;         // start a new cycle (with its burst) when one ends
    bool playOnAwake = true;      // the owning component plays it when it is enabled
    int burstCount = 0;           // particles emitted at once at the start of each cycle
    float rate = 10.0f;           // particles per second during a cycle
    float lifetime = 1.0f;        // seconds
    float speed = 2.0f;           // metres per second at birth
    float speedVariation = 0.0f;  // ± this fraction of speed, at random
    float size = 0.2f;            // metres across
    float endSizeFactor = 1.0f;   // size at death relative to birth size
    glm::vec4 startColor{1.0f};
    float gravity = 0.0f;     // multiple of 9.81 m/s² downwards
    float coneAngle = 25.0f;  // degrees off the emitter's +y; 180 emits all around
    float radius = 0.0f;      // particles start this far from the centre, at random
    bool fadeOut = true;      // alpha falls to 0 over the lifetime
    int maxParticles = 1000;
    std::uint32_t seed = 1;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleSettings settings = {});

    const ParticleSettings& settings() const { return settings_; }
    // Takes effect for particles emitted from now on.
    void setSettings(const ParticleSettings& settings) { settings_ = settings; }
    // The colour of particles emitted from now on; live particles keep theirs.
    void setStartColor(glm::vec4 colour) { settings_.startColor = colour; }

    // Starts a cycle (and its burst, at the next update) unless already playing.
    void play();
    // Stops emitting; live particles finish their lives unless `clear` removes them at once.
    void stop(bool clear = false);
    // True from play() until stop(), or until a non-looping cycle has ended and its last
    // particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }

    // Advances by `dt` seconds; new particles start at `emitterWorld`'s position and cone.
    void update(float dt, const glm::mat4& emitterWorld);

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t aliveCount() const { return particles_.size(); }
    // Current colour and size of a live particle (fade and size over the lifetime applied).
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

private:
    void emit(int count, const glm::mat4& world);
    float random01();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 1;
};

}  // namespace kiln
