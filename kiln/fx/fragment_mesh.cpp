/*
 * Extrudes a flat outline into a slab in two forms: bare corner points for a collider, and
 * triangles with normals for drawing. Both subtract the centroid and go half the thickness each
 * way, so they line up when placed on the same node. The faces and the broken edges do not share
 * vertices, because each needs its own normal.
 */
#include "kiln/fx/fragment_mesh.h"

#include <glm/geometric.hpp>

#include "kiln/render/mesh.h"

namespace kiln {

std::vector<glm::vec3> fragmentHull(const ShatterFragment& fragment, float thickness) {
    const float half = thickness * 0.5f;
    std::vector<glm::vec3> points;
    for (glm::vec2 corner : fragment.outline) {
        const glm::vec2 p = corner - fragment.centroid;
        points.push_back({p.x, p.y, half});
        points.push_back({p.x, p.y, -half});
    }
    return points;
}

std::shared_ptr<Mesh> fragmentMesh(const ShatterFragment& fragment, float thickness) {
    const float half = thickness * 0.5f;
    const std::size_t n = fragment.outline.size();
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // The modulo lets the last edge ask for corner n and get corner 0, which closes the outline.
    auto local = [&](std::size_t i) { return fragment.outline[i % n] - fragment.centroid; };
    auto add = [&](glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    };
    // The two faces as fans (the outline is convex and counter-clockwise seen from +z).
    for (float side : {1.0f, -1.0f}) {
        const std::uint32_t first = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec2 p = local(i);
            // The uv is the uncentred pane position, so a texture runs on unbroken from one piece
            // to its neighbour.
            add({p.x, p.y, side * half}, {0, 0, side}, fragment.outline[i]);
        }
        // A fan of n - 2 triangles: a square gives (0,1,2) and (0,2,3). The back face swaps the
        // last two corners so that it also winds counter-clockwise seen from outside.
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            if (side > 0) {
                indices.insert(indices.end(), {first, first + i, first + i + 1});
            } else {
                indices.insert(indices.end(), {first, first + i + 1, first + i});
            }
        }
    }
    // The broken edges, one quad per side of the outline.
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = local(i);
        const glm::vec2 b = local(i + 1);
        const glm::vec2 edge = b - a;
        // Outward for a counter-clockwise outline: a bottom edge running along +x gives (0, -1,
        // 0).
        const glm::vec3 normal = glm::normalize(glm::vec3(edge.y, -edge.x, 0.0f));
        const std::uint32_t a0 = add({a.x, a.y, -half}, normal, {0, 0});
        const std::uint32_t b0 = add({b.x, b.y, -half}, normal, {1, 0});
        const std::uint32_t b1 = add({b.x, b.y, half}, normal, {1, 1});
        const std::uint32_t a1 = add({a.x, a.y, half}, normal, {0, 1});
        indices.insert(indices.end(), {a0, b0, b1, a0, b1, a1});
    }
    return std::make_shared<Mesh>("glass fragment", std::move(vertices), std::move(indices));
}

}  // namespace kiln
