#include "kiln/base/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kiln {

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::seed(std::uint32_t seed) {
    engine_.seed(seed);
}

float Random::value() {
    constexpr std::uint32_t kSteps = (1u << 24) - 1;  // floats hold 24-bit integers exactly
    return static_cast<float>(engine_() >> 8) / static_cast<float>(kSteps);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    float t = value();
    if (t == 1.0f) return maxInclusive;
    // In double so that a span wider than the float range does not overflow.
    double r = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    return std::clamp(static_cast<float>(r), minInclusive, maxInclusive);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-and-reject: unbiased, and almost never needs a second draw.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t product = static_cast<std::uint64_t>(engine_()) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) {
            product = static_cast<std::uint64_t>(engine_()) * span;
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

glm::vec3 Random::insideUnitSphere() {
    while (true) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    while (true) {
        glm::vec3 p = insideUnitSphere();
        float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points near the centre have no reliable direction.
        if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

}  // namespace kiln
