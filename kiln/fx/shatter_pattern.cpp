/*
 * Cuts a rectangle into convex Voronoi cells around random points. shatterPattern scatters the
 * seeds, then starts each cell as the whole pane and clips it against every other seed, leaving
 * the area nearest its own. polygonArea and polygonCentroid measure the result and rely on the
 * corner order, which starts counter-clockwise and survives clipping. The work grows with at least
 * the square of the piece count.
 */
#include "kiln/fx/shatter_pattern.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>

namespace kiln {

namespace {

// Keeps the part of a convex polygon on the side of the bisector of `seed` and `other` that
// holds `seed` (Sutherland–Hodgman against one half-plane).
std::vector<glm::vec2> clipToHalfPlane(const std::vector<glm::vec2>& polygon, glm::vec2 seed,
                                       glm::vec2 other) {
    // For seed (0,0) and other (2,0) the normal is (2,0) and the limit 2, so points with x up to 1
    // are kept.
    const glm::vec2 normal = other - seed;
    const float limit = glm::dot(normal, (seed + other) * 0.5f);
    auto inside = [&](glm::vec2 p) { return glm::dot(normal, p) <= limit; };
    std::vector<glm::vec2> clipped;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) clipped.push_back(a);
        if (aIn != bIn) {
            // Reached only when the ends lie on opposite sides, so the divisor is not zero. With
            // that limit of 2, an edge from (0,0) to (4,0) gives t = 2/8 and cuts at (1,0).
            const float t = (limit - glm::dot(normal, a)) / glm::dot(normal, b - a);
            clipped.push_back(a + t * (b - a));
        }
    }
    return clipped;
}

}  // namespace

float polygonArea(const std::vector<glm::vec2>& outline) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        // The shoelace sum: positive for counter-clockwise corners, and 2 for a unit square, which
        // halves to 1.
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

glm::vec2 polygonCentroid(const std::vector<glm::vec2>& outline) {
    const float area = polygonArea(outline);
    // The formula below divides by the area, so a degenerate outline takes the mean of its
    // corners, and an empty one gives (0,0).
    if (std::fabs(area) < 1e-12f) {
        glm::vec2 mean(0.0f);
        for (glm::vec2 p : outline) mean += p;
        return outline.empty() ? mean : mean / static_cast<float>(outline.size());
    }
    glm::vec2 sum(0.0f);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        sum += (a + b) * (a.x * b.y - b.x * a.y);
    }
    return sum / (6.0f * area);
}

std::vector<ShatterFragment> shatterPattern(glm::vec2 size, glm::vec2 impact, int pieces,
                                            std::uint32_t seed) {
    const glm::vec2 half = glm::abs(size) * 0.5f;
    impact = glm::clamp(impact, -half, half);
    pieces = std::max(1, pieces);

    // Seeds on rings about the impact, closer together near it, so small shards gather where
    // the pane was hit; a little jitter keeps the pattern from looking machined.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The full diagonal, so a blow in one corner can still place seeds near the opposite one.
    const float reach = glm::length(half) * 2.0f;
    std::vector<glm::vec2> seeds;
    seeds.push_back(impact);
    // Points off the pane are thrown away, so the attempts are capped at 64 per piece; a pane with
    // no width ends with the impact seed alone.
    for (int attempt = 0; static_cast<int>(seeds.size()) < pieces && attempt < pieces * 64;
         ++attempt) {
        const float radius = reach * unit(random) * unit(random);  // denser near the impact
        const float angle = 6.2831853f * unit(random);
        const glm::vec2 point = impact + radius * glm::vec2(std::cos(angle), std::sin(angle));
        const bool onPane = std::fabs(point.x) < half.x && std::fabs(point.y) < half.y;
        // Two equal seeds would give a zero normal that clips nothing, leaving two identical cells
        // on top of each other.
        if (onPane && std::find(seeds.begin(), seeds.end(), point) == seeds.end()) {
            seeds.push_back(point);
        }
    }

    const std::vector<glm::vec2> pane = {
        {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    std::vector<ShatterFragment> fragments;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::vector<glm::vec2> cell = pane;
        for (std::size_t j = 0; j < seeds.size() && cell.size() >= 3; ++j) {
            if (i != j) cell = clipToHalfPlane(cell, seeds[i], seeds[j]);
        }
        const float area = cell.size() >= 3 ? polygonArea(cell) : 0.0f;
        // Slivers and emptied cells are dropped, so there can be fewer fragments than pieces asked
        // for.
        if (area <= 1e-9f) continue;
        fragments.push_back({cell, polygonCentroid(cell), area});
    }
    return fragments;
}

}  // namespace kiln
