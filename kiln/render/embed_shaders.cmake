# Writes OUTPUT: a C++ file holding every file of SHADER_DIR as a string, looked up by file name.
# Run as `cmake -DOUTPUT=... -DSHADER_DIR=... -P embed_shaders.cmake` at build time.
file(GLOB sources "${SHADER_DIR}/*")
list(SORT sources)
set(body "")
foreach(file ${sources})
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" text)
  string(APPEND body "    {\"${name}\", R\"kiln_glsl(${text})kiln_glsl\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from assets/shaders by kiln/render/embed_shaders.cmake; do not edit.
#include \"kiln/render/shader_sources.h\"

#include <array>
#include <utility>

namespace kiln {

namespace {
const std::pair<std::string_view, std::string_view> kSources[] = {
${body}};
}  // namespace

std::string_view embeddedShaderSource(std::string_view fileName) {
    for (const auto& [name, text] : kSources) {
        if (name == fileName) return text;
    }
    return {};
}

}  // namespace kiln
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
