// Reads the triangles of a Wavefront OBJ file's text for mesh colliders: its "v" and "f" lines
// (faces of three corners or more are fanned into triangles; texture and normal indices are
// ignored). Private to kiln/physics.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kiln/physics/collider_shape.h"

namespace kiln {

// Nothing, with `error` set to "<sourceName>:<line>: <problem>" (line 0 for the whole file),
// when the text has bad lines or no triangles.
std::shared_ptr<const TriangleMesh> parseMeshText(std::string_view text,
                                                  const std::string& sourceName,
                                                  std::string& error);

}  // namespace kiln
