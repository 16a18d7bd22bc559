/*
 * Simulates particles in world space, from birth to death. Each update moves and removes the
 * existing particles, then walks through the emission cycle and adds new ones, so a newborn is
 * first moved by the next update. Bursts and the steady rate both go through one emit step, which
 * enforces the particle limit. Random numbers come from the emitter's own state, so equal seeds
 * and equal calls repeat an effect.
 */
#include "kiln/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <numbers>

namespace kiln {

namespace {
constexpr float kGravity = 9.81f;
}

// A zero state would stay zero through every xor and shift, so seed 0 becomes 1.
ParticleEmitter::ParticleEmitter(ParticleSettings settings)
    : settings_(settings), rng_(settings.seed ? settings.seed : 1) {}

void ParticleEmitter::play() {
    // A one-shot that has finished emitting but still has live particles passes this test and
    // starts a new cycle.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    burstDue_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleEmitter::stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    burstDue_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::update(float dt, const glm::mat4& emitterWorld) {
    dt = std::max(dt, 0.0f);
    // Age and move the live particles first, so new ones start exactly at the emitter.
    const glm::vec3 fall(0.0f, -kGravity * settings_.gravity * dt, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        if (burstDue_) {
            emit(settings_.burstCount, emitterWorld);
            burstDue_ = false;
        }
        // The floor makes a zero duration still use up time, so the loop below can end.
        const float duration = std::max(settings_.duration, 1e-3f);
        float remaining = dt;
        // A long step can cross the end of several looping cycles; each one bursts.
        while (remaining > 0.0f && emitting_) {
            // With a looping duration of 1 and dt of 2.5 from a fresh cycle, the slices are 1, 1
            // and 0.5, with bursts after the first two.
            const float slice = std::min(remaining, duration - cycleTime_);
            emitDebt_ += settings_.rate * slice;
            // Carries the fraction over: rate 10 at dt 0.016 adds 0.16 a step, so the seventh step
            // reaches 1.12, emits one and keeps 0.12.
            const int count = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(count);
            emit(count, emitterWorld);
            cycleTime_ += slice;
            remaining -= slice;
            if (cycleTime_ >= duration) {
                if (settings_.looping) {
                    cycleTime_ = 0.0f;
                    emit(settings_.burstCount, emitterWorld);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

glm::vec4 ParticleEmitter::colorOf(const Particle& p) const {
    glm::vec4 c = p.startColor;
    if (settings_.fadeOut) c.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
    return c;
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size changes linearly: 0.2 with an end factor of 3 is 0.4 at half life.
    return p.size * (1.0f + (settings_.endSizeFactor - 1.0f) * t);
}

void ParticleEmitter::emit(int count, const glm::mat4& world) {
    const int room = std::max(settings_.maxParticles, 0) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const glm::vec3 origin(world[3]);
    // The tiny upward term gives a zero-length axis a direction, so normalize does not divide by
    // zero.
    const glm::vec3 axisY = glm::normalize(glm::vec3(world[1]) + glm::vec3(0.0f, 1e-12f, 0.0f));
    // Two axes perpendicular to the cone's axis.
    const glm::vec3 helper = std::abs(axisY.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 axisX = glm::normalize(glm::cross(helper, axisY));
    const glm::vec3 axisZ = glm::cross(axisY, axisX);
    // At 180 degrees this is -1, so cosTheta below spans the full sphere; at 90 it is 0, a
    // hemisphere.
    const float cosMax = std::cos(glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around the axis.
        const float cosTheta = 1.0f - random01() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 2.0f * std::numbers::pi_v<float> * random01();
        const glm::vec3 dir =
            axisY * cosTheta + (axisX * std::cos(phi) + axisZ * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = origin + dir * (settings_.radius * random01());
        const float variation = settings_.speedVariation * (2.0f * random01() - 1.0f);
        p.velocity = dir * settings_.speed * (1.0f + variation);
        p.startColor = settings_.startColor;
        // Keeps the divisions by lifetime in colorOf() and sizeOf() away from zero.
        p.lifetime = std::max(settings_.lifetime, 1e-3f);
        p.size = settings_.size;
        particles_.push_back(p);
    }
}

float ParticleEmitter::random01() {
    // xorshift32: cheap, and the same seed always gives the same effect.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

}  // namespace kiln
