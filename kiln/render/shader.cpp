/*
 * Turns a built-in shader's name into GLSL text, draw state and default properties, and turns that
 * text into a linked GL program on demand. Creating a shader compiles nothing; program() does that
 * through build(), which also fills the table that uniform() reads, so program() has to come
 * before uniform(). The program, the table and the failure mark form a cache tied to
 * gpu::generation(), changed from const methods without a lock. Compile and link errors go to the
 * log and show up as a program id of 0.
 */
#include "kiln/render/shader.h"

#include "kiln/base/log.h"
#include "kiln/render/gl.h"
#include "kiln/render/glsl_source.h"
#include "kiln/render/texture.h"

namespace kiln {

namespace {

// The driver's messages on one log line: "0:4(29): error: ...; 0:4(19): error: ...".
std::string oneLine(const char* info) {
    // Trailing newlines and spaces go first, or the loop would turn them into dangling separators:
    // "a\nb\n" gives "a; b".
    std::string text(info);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        text.replace(at, 1, "; ");
    }
    return text;
}

// Gives the id of a compiled stage, owned by the caller, or 0 after logging the driver's message
// and deleting the shader object. GL never hands out 0 as a shader name, so it can mark failure.
GLuint compile(GLenum stage, std::string_view body, const std::string& shaderName) {
    const GlApi api = gpu::api();
    const std::string source = glslForContext(api, body);
    GLuint id = glCreateShader(stage);
    // glShaderSource copies the text, so the local string has to live only until that call; with
    // no length array it is read up to its terminating zero.
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[2048] = {};
        glGetShaderInfoLog(id, sizeof info, nullptr, info);
        log::error("shader '" + shaderName + "': the " +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile for " + std::string(glApiName(api)) + ": " +
                   oneLine(info));
        glDeleteShader(id);
        return 0;
    }
    return id;
}

// Compares names exactly, case included. States start from the ShaderState defaults, so whatever a
// branch leaves out stays at queue 2000, opaque, back faces culled, depth written and shadows
// cast.
std::shared_ptr<const Shader> makeBuiltin(std::string_view name) {
    const glm::vec4 white(1.0f);
    if (name == "Lit") {
        ShaderState state;
        state.colorPerInstance = true;
        return std::make_shared<Shader>(
            "Lit", expandedShaderSource("mesh.vert"), expandedShaderSource("lit.frag"), state,
            std::vector<MaterialProperty>{
                {"_Color", white}, {"_MainTex", Texture::white()}, {"_Glossiness", 0.3f}});
    }
    if (name == "Unlit") {
        ShaderState state;
        state.castsShadows = true;
        state.colorPerInstance = true;
        return std::make_shared<Shader>(
            "Unlit", expandedShaderSource("mesh.vert"), expandedShaderSource("unlit.frag"), state,
            std::vector<MaterialProperty>{{"_Color", white}, {"_MainTex", Texture::white()}});
    }
    if (name == "Glass") {
        ShaderState state;
        // 3000 is past the 2500 limit of transparent(), so glass is drawn back to front. Depth
        // writes are off so that a pane does not hide see-through things drawn after it.
        state.queue = 3000;
        state.blend = BlendMode::Alpha;
        state.cull = CullMode::BackThenFront;
        state.depthWrite = false;
        state.castsShadows = false;
        return std::make_shared<Shader>(
            "Glass", expandedShaderSource("mesh.vert"), expandedShaderSource("glass.frag"), state,
            std::vector<MaterialProperty>{{"_Color", glm::vec4(0.85f, 0.95f, 1.0f, 0.15f)},
                                          {"_FresnelPower", 3.0f},
                                          {"_Use_Crack", 0},
                                          {"_Crack_Map_bw", Texture::black()},
                                          {"_Crack_Color", glm::vec4(1.0f, 1.0f, 1.0f, 0.9f)}});
    }
    if (name == "Particle") {
        ShaderState state;
        state.queue = 3100;
        state.blend = BlendMode::Alpha;
        state.cull = CullMode::None;
        state.depthWrite = false;
        state.castsShadows = false;
        return std::make_shared<Shader>(
            "Particle", expandedShaderSource("particle.vert"),
            expandedShaderSource("particle.frag"), state,
            std::vector<MaterialProperty>{{"_Color", white}, {"_MainTex", Texture::white()}});
    }
    if (name == "Sprite") {
        ShaderState state;
        state.queue = 4000;
        state.blend = BlendMode::Alpha;
        state.cull = CullMode::None;
        state.depthWrite = false;
        state.castsShadows = false;
        return std::make_shared<Shader>(
            "Sprite", expandedShaderSource("sprite.vert"), expandedShaderSource("sprite.frag"),
            state, std::vector<MaterialProperty>{{"_MainTex", Texture::white()}});
    }
    // Used by ShadowPass, which sets blending, culling and depth writes itself, so the default
    // state and an empty property list are enough.
    if (name == "ShadowDepth") {
        return std::make_shared<Shader>("ShadowDepth", expandedShaderSource("shadow.vert"),
                                        expandedShaderSource("shadow.frag"), ShaderState{},
                                        std::vector<MaterialProperty>{});
    }
    return nullptr;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               ShaderState state, std::vector<MaterialProperty> defaults)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      state_(state),
      defaults_(std::move(defaults)) {}

Shader::~Shader() {
    if (program_.valid()) glDeleteProgram(program_.id);
}

std::shared_ptr<const Shader> Shader::builtin(std::string_view name) {
    auto shader = makeBuiltin(name);
    if (!shader) {
        log::error("no shader named '" + std::string(name) +
                   "' (built-in shaders: Lit, Unlit, Glass, Particle, Sprite)");
    }
    return shader;
}

// Builds at most once per context generation: success leaves a valid handle, failure records the
// generation, and either makes later calls skip build(). A broken shader is thus not recompiled
// for every draw, but gets a new try when the generation changes.
std::uint32_t Shader::program() const {
    if (!program_.valid() && failedGeneration_ != gpu::generation()) build();
    return program_.valid() ? program_.id : 0;
}

// Reads the table of the last build() and never starts one. The pointer leads into uniforms_, so
// it dies when the next build clears the table.
const Shader::Uniform* Shader::uniform(std::string_view name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

void Shader::build() const {
    program_ = {};
    uniforms_.clear();
    // Both stages are compiled before either is checked, so errors in both reach the log in one
    // go.
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_, name_);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource_, name_);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        failedGeneration_ = gpu::generation();
        return;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes away with its program, so these
    // calls serve the success and the failure path alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[2048] = {};
        glGetProgramInfoLog(id, sizeof info, nullptr, info);
        log::error("shader '" + name_ + "' does not link: " + oneLine(info));
        glDeleteProgram(id);
        failedGeneration_ = gpu::generation();
        return;
    }
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniformName[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        // Only active uniforms are listed: one that the linker dropped as unused gets no entry,
        // and uniform() gives nullptr for it.
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof uniformName, &length, &size, &type,
                           uniformName);
        std::string key(uniformName, static_cast<std::size_t>(length));
        // Arrays report "name[0]"; materials address them by the bare name.
        if (const auto bracket = key.find('['); bracket != std::string::npos) key.resize(bracket);
        uniforms_[key] = {glGetUniformLocation(id, uniformName), type};
    }
    // Stored last, so the handle becomes valid only for a program that linked and has its uniforms
    // recorded.
    program_ = {id, gpu::generation()};
}

}  // namespace kiln
