// Private to the renderer: binds shader programs with the uniforms a camera pass gives every
// shader, and materials with their properties, skipping what is bound already.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>

#include "kiln/render/gl.h"
#include "kiln/render/shader.h"

namespace kiln {

class Material;

// What every shader of one camera pass (or the shadow pass, or a sprite batch) is told.
struct PassUniforms {
    glm::mat4 viewProj{1.0f};
    glm::mat4 lightViewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    glm::vec3 lightDir{0, -1, 0};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{1.0f};
    float shadowStrength = 0.75f;
    float shadowTexel = 1.0f;  // the side of one shadow-map texel in texture coordinates
    bool shadows = false;
};

class MaterialBinding {
public:
    // Starts a pass: each program gets the pass's uniforms again the next time it is used.
    PassUniforms& beginPass() {
        ++passStamp_;
        return pass_;
    }
    // At the start of a frame nothing is known to be bound any more.
    void forgetBindings() {
        currentProgram_ = 0;
        currentMaterial_ = nullptr;
    }
    // The next applyMaterial() binds its material even if it was the last one bound.
    void forgetMaterial() { currentMaterial_ = nullptr; }

    // Binds the shader's program; false when it has none (it failed to compile).
    bool useProgram(const Shader& shader);
    // Sets the material's properties on the program in use (after useProgram(shader)).
    void applyMaterial(const Material& material, const Shader& shader);

    static void applyState(const ShaderState& state);
    static void setCull(CullMode mode);

private:
    void setPassUniforms(const Shader& shader) const;

    PassUniforms pass_;
    std::uint64_t passStamp_ = 0;
    std::unordered_map<GLuint, std::uint64_t> programStamp_;
    GLuint currentProgram_ = 0;
    const Material* currentMaterial_ = nullptr;
    std::uint64_t currentMaterialVersion_ = 0;
};

}  // namespace kiln
