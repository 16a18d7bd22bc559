/*
 * Builds triangle meshes from formulas: each shape function fills a vertex list and an index list,
 * then moves both into a new Mesh. The curved surfaces and the plane push their vertices row by
 * row and share one index builder, so the order of those loops must match the grid it assumes. The
 * box writes its own indices, and the cylinder adds two discs after its wall. Nothing is cached
 * here: two calls give two separate meshes.
 */
#include "kiln/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace kiln::primitives {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Two triangles per cell of a (columns + 1) × (rows + 1) vertex grid laid out row by row;
// `flip` reverses the winding, so each caller can face its triangles outwards.
void gridIndices(std::vector<std::uint32_t>& out, std::uint32_t first, int columns, int rows,
                 bool flip) {
    // A row has one vertex more than it has cells. With 32 columns the stride is 33, so with
    // `first` at 0 the cell at row 1, column 2 has corners 35 and 36 and, one row on, 68 and 69.
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t a =
                first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + stride;
            const std::uint32_t e = d + 1;
            // Unflipped, the front faces along the column step crossed with the row step. Where
            // that product points inwards, as on the sphere, whose columns turn from +x towards +z
            // while its rows climb, the caller passes true.
            if (flip) {
                out.insert(out.end(), {a, d, b, b, d, e});
            } else {
                out.insert(out.end(), {a, b, d, b, e, d});
            }
        }
    }
}

// A disc cap at height y facing `up` (+1) or down (-1).
void cap(std::vector<Vertex>& v, std::vector<std::uint32_t>& idx, float radius, float y, float up,
         int segments) {
    // Taken before the push, so the indices stay right when the lists already hold other geometry,
    // as the cylinder's do.
    const auto centre = static_cast<std::uint32_t>(v.size());
    v.push_back({{0.0f, y, 0.0f}, {0.0f, up, 0.0f}, {0.5f, 0.5f}});
    // The rim has its own vertices because it needs the cap's vertical normal. The first is
    // repeated at the end, so the last triangle can use a + 1 without wrapping round.
    for (int s = 0; s <= segments; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float x = std::cos(a);
        const float z = std::sin(a);
        // Scaling z by `up` mirrors the lower cap's texture, so both caps read the same way round
        // from outside.
        v.push_back({{radius * x, y, radius * z},
                     {0.0f, up, 0.0f},
                     {0.5f + 0.5f * x, 0.5f + 0.5f * z * up}});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
        if (up > 0.0f) {
            idx.insert(idx.end(), {centre, a + 1, a});
        } else {
            idx.insert(idx.end(), {centre, a, a + 1});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    v.reserve(static_cast<std::size_t>((segments + 1) * (rings + 1)));
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = kPi * (1.0f - t);  // from the south pole up
        // The last column repeats the first position with u = 1 instead of 0; sharing one vertex
        // would run the whole texture backwards across the last cell.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = kTau * u;
            const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar),
                              std::sin(polar) * std::sin(a));
            // Around the origin, the unit normal times the radius is the position. The first and
            // last rows each gather at a pole, where every vertex still keeps its own u.
            v.push_back({n * radius, n, {u, t}});
        }
    }
    gridIndices(idx, 0, segments, rings, true);
    return std::make_shared<Mesh>("Sphere", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> box(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    // Each face: normal, and two in-face axes whose cross product is the normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Faces do not share corners, since a corner needs a different normal on each of its three
    // faces: 24 vertices and 36 indices in all.
    for (const auto& f : faces) {
        const glm::vec3 n = f[0];
        const glm::vec3 uAxis = f[1];
        const glm::vec3 vAxis = f[2];
        const auto first = static_cast<std::uint32_t>(v.size());
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                // A corner of the cube from -1 to 1, scaled per axis afterwards. For size (2, 4,
                // 6) the first corner of the +x face is (1, -1, 1) and ends up at (1, -2, 3).
                const glm::vec3 p = n + uAxis * (i ? 1.0f : -1.0f) + vAxis * (j ? 1.0f : -1.0f);
                v.push_back({p * h, n, {static_cast<float>(i), static_cast<float>(j)}});
            }
        }
        // Counter-clockwise seen along -n when u × v = n.
        idx.insert(idx.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    }
    return std::make_shared<Mesh>("Box", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    const float h = height * 0.5f;
    for (int r = 0; r <= 1; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = kTau * u;
            const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
            v.push_back({{radius * n.x, r ? h : -h, radius * n.z}, n, {u, static_cast<float>(r)}});
        }
    }
    // The wall has to come first in the list, as its grid is indexed from 0; the caps work out
    // their own offset.
    gridIndices(idx, 0, segments, 1, true);
    cap(v, idx, radius, h, 1.0f, segments);
    cap(v, idx, radius, -h, -1.0f, segments);
    return std::make_shared<Mesh>("Cylinder", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Half the length of the straight part. Height 2 and radius 0.5 give 0.5; a height below two
    // radii gives 0, which leaves a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    // Two hemispheres of `rings` bands each, joined by the straight band between them.
    const int rows = 2 * rings + 1;
    // The equator appears twice, at -half and at +half, and the cells between those two rows are
    // the straight wall. With 8 rings these are rows 8 and 9.
    for (int r = 0; r <= rows; ++r) {
        float polar;
        float y;
        if (r <= rings) {
            polar = kPi - kPi * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
            y = -half;
        } else {
            polar = kPi * 0.5f -
                    kPi * 0.5f * static_cast<float>(r - rings - 1) / static_cast<float>(rings);
            y = half;
        }
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = kTau * u;
            const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar),
                              std::sin(polar) * std::sin(a));
            const glm::vec3 p = n * radius + glm::vec3(0.0f, y, 0.0f);
            // v follows the height rather than the row number, so the texture is spread evenly
            // along y: at the default sizes rows 8 and 9 get 0.25 and 0.75.
            v.push_back({p, n, {u, (p.y + half + radius) / (2.0f * (half + radius))}});
        }
    }
    gridIndices(idx, 0, segments, rows, true);
    return std::make_shared<Mesh>("Capsule", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> plane(glm::vec2 size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    for (int j = 0; j <= subdivisions; ++j) {
        for (int i = 0; i <= subdivisions; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(subdivisions);
            const float t = static_cast<float>(j) / static_cast<float>(subdivisions);
            // Rows run from +z to -z, so the column step crossed with the row step points up and
            // the grid needs no flip.
            v.push_back({{(s - 0.5f) * size.x, 0.0f, (0.5f - t) * size.y}, {0, 1, 0}, {s, t}});
        }
    }
    gridIndices(idx, 0, subdivisions, subdivisions, false);
    return std::make_shared<Mesh>("Plane", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    // The surface closes in both directions, so the first row is repeated as well as the first
    // column.
    for (int j = 0; j <= sides; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(sides);
        const float b = kTau * t;
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = kTau * u;
            const glm::vec3 ring(std::cos(a), 0.0f, std::sin(a));
            // The tube's circle lies in the plane of `ring` and the y axis. At the default sizes
            // its outermost point (b = 0) is 0.7 from the axis and its innermost (b = pi) is 0.3.
            const glm::vec3 n = ring * std::cos(b) + glm::vec3(0.0f, std::sin(b), 0.0f);
            v.push_back({ring * majorRadius + n * minorRadius, n, {u, t}});
        }
    }
    gridIndices(idx, 0, segments, sides, true);
    return std::make_shared<Mesh>("Torus", std::move(v), std::move(idx));
}

}  // namespace kiln::primitives
