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

// Parses OBJ text. `sourceName` names the file in error lines. On bad data: nullptr with `error`
// set to "<sourceName>:<line>: <problem>".
std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName,
                               std::string& error);
// Reads and parses a file, naming it `displayName` in `error` ("assets/shapes/gem.obj" for an
// asset); a missing or unreadable file is an error too.
std::shared_ptr<Mesh> loadObj(const std::filesystem::path& file, const std::string& displayName,
                              std::string& error);

// The same two for callers with no error to pass on: the error is logged, the file named by
// `sourceName` or by its path.
std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName);
std::shared_ptr<Mesh> loadObj(const std::filesystem::path& file);

}  // namespace kiln
