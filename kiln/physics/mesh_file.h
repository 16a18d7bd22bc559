// Reads the triangles of a Wavefront OBJ file for mesh colliders: its "v" and "f" lines (faces
// of any size are fanned into triangles; texture and normal indices are ignored). Private to
// kiln/physics.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "kiln/physics/collider_shape.h"

namespace kiln {

// Nothing, with `error` set, when the file cannot be read or has no triangles.
std::shared_ptr<const TriangleMesh> readMeshFile(const std::filesystem::path& file,
                                                 std::string& error);

}  // namespace kiln
