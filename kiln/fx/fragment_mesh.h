// Turns a flat fragment outline into a slab of glass: a render mesh and the corner points of its
// convex hull for the collider, both centred on the fragment's centroid.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "kiln/fx/shatter_pattern.h"

namespace kiln {

class Mesh;

// The fragment extruded `thickness` along z (from -thickness/2 to +thickness/2), with outward
// normals and flat-shaded faces.
std::shared_ptr<Mesh> fragmentMesh(const ShatterFragment& fragment, float thickness);

// The slab's corner points, for a convex collider.
std::vector<glm::vec3> fragmentHull(const ShatterFragment& fragment, float thickness);

}  // namespace kiln
