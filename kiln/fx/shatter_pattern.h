// How a rectangular pane breaks: a partition of the rectangle into convex fragments, denser
// around the point of impact. Every fragment is the set of points closer to its seed than to any
// other (a Voronoi cell clipped to the pane), so together they cover the pane exactly.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace kiln {

struct ShatterFragment {
    std::vector<glm::vec2> outline;  // convex, counter-clockwise, in pane coordinates
    glm::vec2 centroid{0.0f};
    float area = 0.0f;
};

// `size` is the pane's width and height, centred on (0, 0); `impact` a point of the pane (it is
// clamped into it); `pieces` at least 1. The same arguments give the same fragments.
std::vector<ShatterFragment> shatterPattern(glm::vec2 size, glm::vec2 impact, int pieces,
                                            std::uint32_t seed);

// Area and centroid of a simple polygon.
float polygonArea(const std::vector<glm::vec2>& outline);
glm::vec2 polygonCentroid(const std::vector<glm::vec2>& outline);

}  // namespace kiln
