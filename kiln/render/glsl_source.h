// Private to the renderer (and the shader checks of the tests): the text a GL context compiles for
// a shader file. The files under assets/shaders/ have no #version line; one source serves both
// kinds of context, and the header naming the GLSL version (and, on ES, the default precisions)
// is put in front when the program is built.
#pragma once

#include <string>
#include <string_view>

#include "kiln/render/gpu_context.h"

namespace kiln {

// "#version 330 core", or "#version 300 es" with highp floats, ints and samplers.
std::string_view glslHeader(GlApi api);

// A built-in shader file with its `#include "file"` lines replaced by those files (one level
// deep). A missing file or include logs an error naming it and leaves that part out.
std::string expandedShaderSource(std::string_view file);

// What the context compiles: the header for `api`, then `body`.
std::string glslForContext(GlApi api, std::string_view body);

}  // namespace kiln
