// Procedural meshes, centred on the origin, y up, with outward normals and texture coordinates.
// Sizes are in metres; segment counts below 3 (rings below 2) are raised to the minimum.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "kiln/render/mesh.h"

namespace kiln::primitives {

// UV sphere: u around the equator, v from the south pole (0) to the north pole (1).
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 32, int rings = 16);
// Box with one texture square per face.
std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.0f));
// Capped cylinder along y.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
// Capsule along y; `height` includes both hemispheres (raised to 2 × radius).
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                              int rings = 8);
// Plane in x-z facing +y, `subdivisions` quads per side.
std::shared_ptr<Mesh> plane(glm::vec2 size = glm::vec2(10.0f), int subdivisions = 1);
// Torus around y: `majorRadius` to the tube's centre, `minorRadius` the tube's.
std::shared_ptr<Mesh> torus(float majorRadius = 0.5f, float minorRadius = 0.2f, int segments = 32,
                            int sides = 16);

}  // namespace kiln::primitives
