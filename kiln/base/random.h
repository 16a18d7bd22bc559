// Seedable pseudo-random numbers. The same seed gives the same sequence on every platform (the
// generator is std::mt19937 and the mapping to ranges is our own, not the library's
// distributions), which replays and the autopilot rely on.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>

namespace kiln {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u);
    void seed(std::uint32_t seed);

    // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    float value();
    // Uniform in [min, max], both ends reachable; min > max are swapped.
    float range(float minInclusive, float maxInclusive);
    // Uniform in [min, max), without bias; returns min when max <= min.
    int range(int minInclusive, int maxExclusive);
    // Uniform in the ball of radius 1 (length <= 1).
    glm::vec3 insideUnitSphere();
    // Uniform on the sphere of radius 1.
    glm::vec3 onUnitSphere();

private:
    std::mt19937 engine_;
};

}  // namespace kiln
