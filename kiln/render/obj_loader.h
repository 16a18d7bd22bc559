// Wavefront OBJ meshes, the file format for designed shapes: v, vt, vn and f lines (polygons are
// fanned into triangles, negative indices count from the end); groups, objects, materials and
// smoothing lines are ignored. Faces without normals get flat normals.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "kiln/render/mesh.h"

namespace kiln {

// Parses OBJ text. `sourceName` names the file in error lines. On bad data: nullptr and one
// error line "<sourceName>:<line>: <problem>".
std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName);
// Reads and parses a file; a missing or unreadable file logs an error naming it.
std::shared_ptr<Mesh> loadObj(const std::filesystem::path& file);

}  // namespace kiln
