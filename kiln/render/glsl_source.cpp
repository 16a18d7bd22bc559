/*
 * Builds the GLSL text for a shader file in two independent steps. expandedShaderSource() copies
 * an embedded file line by line, splicing in its includes, and glslForContext() puts the header
 * for the chosen API in front of a body.
 */
#include "kiln/render/glsl_source.h"

#include "kiln/base/log.h"
#include "kiln/render/shader_sources.h"

namespace kiln {

std::string_view glslHeader(GlApi api) {
    // Phones' fragment stages default to no float precision at all, and to lowp samplers; the
    // shadow comparisons and the lighting want full precision on every device that has it (all
    // ES 3.0 devices do).
    if (api == GlApi::Es30) {
        // GLSL wants #version ahead of everything but comments and blank space, so the precision
        // lines follow it.
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    }
    return "#version 330 core\n";
}

std::string expandedShaderSource(std::string_view file) {
    const std::string_view text = embeddedShaderSource(file);
    if (text.empty()) log::error("shader source '" + std::string(file) + "' is not built in");
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // A last line without a newline still counts as a line.
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        constexpr std::string_view kInclude = "#include \"";
        // The size check keeps the name length below from wrapping around when a line is just the
        // prefix, whose own last character is a quote. A line with trailing spaces is copied as
        // plain text.
        if (line.starts_with(kInclude) && line.size() > kInclude.size() + 1 && line.back() == '"') {
            const std::string_view name =
                line.substr(kInclude.size(), line.size() - kInclude.size() - 1);
            const std::string_view included = embeddedShaderSource(name);
            if (included.empty()) {
                log::error("shader source '" + std::string(file) + "' includes unknown '" +
                           std::string(name) + "'");
            }
            // Appended unscanned, so an include inside this text stays as written.
            out.append(included);
        } else {
            out.append(line);
        }
        out.push_back('\n');
        pos = eol + 1;
    }
    return out;
}

std::string glslForContext(GlApi api, std::string_view body) {
    std::string text(glslHeader(api));
    text.append(body);
    return text;
}

}  // namespace kiln
