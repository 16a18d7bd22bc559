// Shader: a GLSL program plus the fixed-function state it is drawn with and the default value
// of every property a material of it starts with. The engine's built-in shaders are made by
// name (RenderAssets keeps one of each per engine); the program compiles the first time it is
// drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kiln/render/gpu_context.h"
#include "kiln/render/material_property.h"

namespace kiln {

enum class BlendMode { Opaque, Alpha, Additive };
// BackThenFront draws the back faces first, then the front faces: two-sided see-through shapes.
enum class CullMode { Back, Front, None, BackThenFront };

struct ShaderState {
    // Opaque queues draw first, sorted to batch; transparent ones (>= 2500) draw back to front.
    int queue = 2000;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool castsShadows = true;
    // The shader uses _Color only as a factor of the instance colour, so opaque materials that
    // differ in nothing else draw together, each instance carrying its material's colour.
    bool colorPerInstance = false;
    bool transparent() const { return queue >= 2500; }
};

class Shader {
public:
    // A uniform of the linked program: its location and GL type.
    struct Uniform {
        int location = -1;
        std::uint32_t type = 0;
    };

    // The sources carry no #version line: the context's version and precision header goes in
    // front when the program is built (glsl_source.h), so one text serves GL 3.3 and ES 3.0.
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           ShaderState state, std::vector<MaterialProperty> defaults);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Built-in shaders: "Lit" (directional light, ambient, shadows; _Color, _MainTex,
    // _Glossiness), "Unlit" (_Color, _MainTex), "Glass" (fresnel-lit transparent glass;
    // _Color, _FresnelPower, _Use_Crack, _Crack_Map_bw, _Crack_Color), "Particle" (_Color,
    // _MainTex) and "Sprite" (_MainTex). An unknown name logs an error and gives nullptr.
    // Each call makes a new shader, with a program of its own: share one through RenderAssets.
    static std::shared_ptr<const Shader> builtin(std::string_view name);

    const std::string& name() const { return name_; }
    const ShaderState& state() const { return state_; }
    const std::vector<MaterialProperty>& defaults() const { return defaults_; }

    // Renderer use (needs a current GL context). The program, compiled and linked on first use
    // for the current context's kind; 0 if it failed to build (logged once, naming the shader).
    std::uint32_t program() const;
    // The program's uniform of that name, or nullptr if it has none.
    const Uniform* uniform(std::string_view name) const;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    void build() const;

    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    ShaderState state_;
    std::vector<MaterialProperty> defaults_;
    mutable gpu::Handle program_;
    mutable std::uint32_t failedGeneration_ = 0;
    mutable std::unordered_map<std::string, Uniform, StringHash, std::equal_to<>> uniforms_;
};

}  // namespace kiln
