// Private to the renderer: the GLSL files under assets/shaders/, compiled into the engine so that
// a game without its assets folder still draws.
#pragma once

#include <string_view>

namespace kiln {

// The text of a shader file by its file name ("lit.frag"), or an empty view if there is none.
std::string_view embeddedShaderSource(std::string_view fileName);

}  // namespace kiln
