/*
 * Drives particle emitters by hand through play, update and stop, and checks what is alive
 * afterwards. Time passes only in update, which also takes the emitter's world transform, so the
 * tests choose each step's length and need no clock. Many of them call update with zero seconds
 * first: this releases the burst with particles of age zero, from which later ages can be worked
 * out exactly.
 */
#include "kiln/render/particle_emitter.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace kiln {
namespace {

const glm::mat4 kAtOrigin(1.0f);

// The rate is zero, so each count comes from bursts alone. Particles live for 1 s and the cycle
// lasts 0.5 s, so they outlive the cycle that made them.
ParticleSettings burstOnly(int count) {
    ParticleSettings s;
    s.burstCount = count;
    s.rate = 0.0f;
    s.lifetime = 1.0f;
    s.duration = 0.5f;
    return s;
}

TEST(ParticleEmitter, IdleUntilPlayed) {
    ParticleEmitter e(burstOnly(10));
    e.update(0.1f, kAtOrigin);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.aliveCount(), 0u);
}

TEST(ParticleEmitter, BurstComesOnTheFirstUpdate) {
    ParticleEmitter e(burstOnly(25));
    e.play();
    EXPECT_TRUE(e.isPlaying());
    e.update(0.0f, kAtOrigin);
    EXPECT_EQ(e.aliveCount(), 25u);
}

TEST(ParticleEmitter, RateEmitsOverTime) {
    ParticleSettings s;
    s.rate = 20.0f;
    s.duration = 10.0f;
    s.lifetime = 100.0f;
    ParticleEmitter e(s);
    e.play();
    for (int i = 0; i < 60; ++i) e.update(1.0f / 60.0f, kAtOrigin);
    // Each update is worth a third of a particle, so the fractions have to carry over between
    // updates or none would ever appear. The margin of one allows for rounding in the sum.
    EXPECT_NEAR(static_cast<double>(e.aliveCount()), 20.0, 1.0);
}

TEST(ParticleEmitter, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleEmitter e(burstOnly(5));
    e.play();
    e.update(0.0f, kAtOrigin);
    // At age 0.9 they are still within their 1 s; the next update takes them to 1.1 and past it.
    e.update(0.9f, kAtOrigin);
    EXPECT_EQ(e.aliveCount(), 5u);
    e.update(0.2f, kAtOrigin);
    EXPECT_EQ(e.aliveCount(), 0u);
    // The cycle ended and its last particle died.
    EXPECT_FALSE(e.isPlaying());
}

TEST(ParticleEmitter, StillPlayingWhileParticlesLive) {
    ParticleEmitter e(burstOnly(5));
    e.play();
    e.update(0.6f, kAtOrigin);  // past the 0.5 s cycle, particles still alive
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying());
}

TEST(ParticleEmitter, StopEndsPlayingAndClearRemovesParticles) {
    ParticleEmitter e(burstOnly(5));
    e.play();
    e.update(0.1f, kAtOrigin);
    e.stop();
    // After stop the emitter no longer counts as playing even though its particles live on, unlike
    // one whose cycle has simply run out.
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.aliveCount(), 5u);  // they finish their lives
    e.stop(true);
    EXPECT_EQ(e.aliveCount(), 0u);
}

TEST(ParticleEmitter, LoopingBurstsEveryCycle) {
    ParticleSettings s = burstOnly(3);
    s.looping = true;
    s.lifetime = 10.0f;
    ParticleEmitter e(s);
    e.play();
    e.update(0.0f, kAtOrigin);
    EXPECT_EQ(e.aliveCount(), 3u);
    // Reaching the end of the 0.5 s cycle exactly already starts the next one and its burst.
    e.update(0.5f, kAtOrigin);
    EXPECT_EQ(e.aliveCount(), 6u);
    e.update(1.0f, kAtOrigin);  // two more cycles in one long step
    // The step from 0.5 s to 1.5 s passes two cycle starts, and neither burst may be lost: 6 + 2 ·
    // 3 = 12.
    EXPECT_EQ(e.aliveCount(), 12u);
    EXPECT_TRUE(e.isPlaying());
}

TEST(ParticleEmitter, GravityPullsDown) {
    ParticleSettings s = burstOnly(1);
    s.speed = 0.0f;
    s.gravity = 1.0f;
    ParticleEmitter e(s);
    e.play();
    e.update(0.0f, kAtOrigin);
    for (int i = 0; i < 10; ++i) e.update(0.05f, kAtOrigin);
    ASSERT_EQ(e.aliveCount(), 1u);
    // The setting multiplies 9.81, and ten updates of 0.05 s make half a second, so the speed is
    // 4.905 downwards.
    EXPECT_NEAR(e.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_LT(e.particles()[0].position.y, -1.0f);
}

TEST(ParticleEmitter, SpeedAndConeSetTheVelocity) {
    ParticleSettings s = burstOnly(50);
    s.speed = 3.0f;
    s.coneAngle = 10.0f;
    ParticleEmitter e(s);
    e.play();
    // The emitter's +y is turned to world +x.
    const glm::mat4 world = glm::rotate(glm::translate(glm::mat4(1.0f), {1, 2, 3}),
                                        glm::radians(-90.0f), glm::vec3(0, 0, 1));
    e.update(0.0f, world);
    for (const Particle& p : e.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
        // The cone angle is measured from the axis to the edge, so no particle may stray more than
        // 10° from +x.
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)),
                  std::cos(glm::radians(10.0f)) - 1e-4f);
        // Exact, because an update of zero seconds has not moved them from the emitter's position.
        EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    }
}

TEST(ParticleEmitter, StartColourChangeReachesOnlyNewParticles) {
    ParticleSettings s = burstOnly(2);
    s.looping = true;
    s.lifetime = 10.0f;
    ParticleEmitter e(s);
    e.play();
    e.update(0.0f, kAtOrigin);
    e.setStartColor({1, 0, 0, 1});
    e.update(0.5f, kAtOrigin);
    ASSERT_EQ(e.aliveCount(), 4u);
    // Particles are kept in order of birth here, so 0 is from the first burst and 3 from the
    // second.
    EXPECT_EQ(e.particles()[0].startColor, glm::vec4(1.0f));
    EXPECT_EQ(e.particles()[3].startColor, glm::vec4(1, 0, 0, 1));
}

TEST(ParticleEmitter, FadesAndResizesOverTheLifetime) {
    ParticleSettings s = burstOnly(1);
    s.size = 2.0f;
    s.endSizeFactor = 0.0f;
    ParticleEmitter e(s);
    e.play();
    e.update(0.0f, kAtOrigin);
    e.update(0.25f, kAtOrigin);
    const Particle& p = e.particles()[0];
    // A quarter of the 1 s life has passed, leaving three quarters of the alpha, and of the size
    // on its way from 2 to 0: 1.5.
    EXPECT_NEAR(e.colorOf(p).a, 0.75f, 1e-5f);
    EXPECT_NEAR(e.sizeOf(p), 1.5f, 1e-5f);
}

TEST(ParticleEmitter, NeverExceedsMaxParticles) {
    ParticleSettings s = burstOnly(500);
    s.maxParticles = 40;
    ParticleEmitter e(s);
    e.play();
    e.update(0.0f, kAtOrigin);
    EXPECT_EQ(e.aliveCount(), 40u);
}

TEST(ParticleEmitter, SameSeedSameEffect) {
    ParticleSettings s = burstOnly(5);
    s.coneAngle = 180.0f;
    ParticleEmitter a(s);
    ParticleEmitter b(s);
    a.play();
    b.play();
    a.update(0.1f, kAtOrigin);
    b.update(0.1f, kAtOrigin);
    for (std::size_t i = 0; i < 5; ++i) {
        // Equal settings and equal calls must give the same random directions to the last bit; the
        // 180° cone leaves the direction entirely to chance.
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    }
}

}  // namespace
}  // namespace kiln
