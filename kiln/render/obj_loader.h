// Wavefront OBJ meshes, the file format for designed shapes: v, vt, vn and f lines (polygons are
// fanned into triangles, negative indices count from the end); groups, objects, materials and
// smoothing lines are ignored. Faces without normals get flat normals.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kiln/render/mesh.h"

namespace kiln {

// Parses OBJ text. `sourceName` names the file in error lines. On bad data: nullptr with `error`
// set to "<sourceName>:<line>: <problem>".
std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName,
                               std::string& error);
// The same for callers with no error to pass on: the error is logged. Mesh files under assets/
// are read through RenderAssets::mesh.
std::shared_ptr<Mesh> parseObj(std::string_view text, const std::string& sourceName);

}  // namespace kiln
