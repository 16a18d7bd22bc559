/*
 * Makes the GL calls that select a program and give it its uniforms, textures and fixed state,
 * leaving out uploads already in effect. useProgram must come before applyMaterial, because
 * glUniform calls write to the program in use. Pass values come from pass_ and reach a program
 * once per pass stamp; material values are matched to uniforms by name whenever the material or
 * its version differs from the last one applied. applyState and setCull remember nothing and set
 * their state on each call.
 */
#include "kiln/render/material_binding.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "kiln/render/draw_calls.h"
#include "kiln/render/material.h"
#include "kiln/render/texture.h"

namespace kiln {

bool MaterialBinding::useProgram(const Shader& shader) {
    const GLuint program = shader.program();
    // Nothing has been changed at this point, so the caller can simply skip the draw.
    if (program == 0) return false;
    if (program != currentProgram_) {
        glUseProgram(program);
        currentProgram_ = program;
        // Uniform values live in the program, and this one may still hold another material's;
        // forgetting the material makes applyMaterial upload again.
        currentMaterial_ = nullptr;
    }
    // A program keeps its uniforms while another is in use, so when a pass switches from A to B
    // and back to A, A's pass values are set only the first time.
    std::uint64_t& stamp = programStamp_[program];
    if (stamp != passStamp_) {
        stamp = passStamp_;
        setPassUniforms(shader);
    }
    return true;
}

void MaterialBinding::setPassUniforms(const Shader& shader) const {
    auto set3 = [&](const char* name, glm::vec3 v) {
        // A shader without the uniform is passed over, so one list of values serves different
        // shaders.
        if (const auto* u = shader.uniform(name)) glUniform3fv(u->location, 1, glm::value_ptr(v));
    };
    if (const auto* u = shader.uniform("u_viewProj")) {
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(pass_.viewProj));
    }
    if (const auto* u = shader.uniform("u_lightViewProj")) {
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(pass_.lightViewProj));
    }
    set3("u_cameraPos", pass_.cameraPos);
    set3("u_cameraRight", pass_.cameraRight);
    set3("u_cameraUp", pass_.cameraUp);
    set3("u_lightDir", pass_.lightDir);
    set3("u_lightColor", pass_.lightColor);
    set3("u_ambient", pass_.ambient);
    if (const auto* u = shader.uniform("u_shadowsOn")) glUniform1i(u->location, pass_.shadows);
    if (const auto* u = shader.uniform("u_shadowStrength")) {
        glUniform1f(u->location, pass_.shadowStrength);
    }
    // A sampler uniform holds a texture unit number, not a texture; the shadow map itself has to
    // be bound to that unit.
    if (const auto* u = shader.uniform("u_shadowMap")) glUniform1i(u->location, kShadowUnit);
    if (const auto* u = shader.uniform("u_shadowTexel"))
        glUniform1f(u->location, pass_.shadowTexel);
}

void MaterialBinding::applyMaterial(const Material& material, const Shader& shader) {
    // The pointer tells materials apart and the version catches edits to the same one. The program
    // needs no check here, since useProgram clears the pointer when it switches.
    if (currentMaterial_ == &material && currentMaterialVersion_ == material.version()) return;
    currentMaterial_ = &material;
    currentMaterialVersion_ = material.version();
    int unit = 0;
    for (const MaterialProperty& p : material.properties()) {
        const Shader::Uniform* u = shader.uniform(p.name);
        if (!u) continue;
        const PropertyValue& v = p.value;
        // The uniform's type decides the conversion, not the stored kind: a float of 2.7 reaches
        // an int uniform as 2, and 0.5 reaches a bool as 0, which is false.
        switch (u->type) {
            case GL_INT:
            case GL_BOOL: {
                int i = 0;
                if (const int* pi = std::get_if<int>(&v)) i = *pi;
                if (const float* pf = std::get_if<float>(&v)) i = static_cast<int>(*pf);
                glUniform1i(u->location, i);
                break;
            }
            case GL_FLOAT: {
                float f = 0.0f;
                if (const float* pf = std::get_if<float>(&v)) f = *pf;
                if (const int* pi = std::get_if<int>(&v)) f = static_cast<float>(*pi);
                glUniform1f(u->location, f);
                break;
            }
            case GL_FLOAT_VEC4:
                if (const auto* c = std::get_if<glm::vec4>(&v)) {
                    glUniform4fv(u->location, 1, glm::value_ptr(*c));
                }
                break;
            case GL_FLOAT_VEC3:
                if (const auto* c = std::get_if<glm::vec4>(&v)) {
                    // Reads only the first three floats of the vec4, dropping alpha.
                    glUniform3fv(u->location, 1, glm::value_ptr(*c));
                }
                break;
            case GL_SAMPLER_2D: {
                const auto* t = std::get_if<std::shared_ptr<Texture>>(&v);
                // A null texture, or a value of another kind, is replaced by the white one.
                const Texture* texture = t && *t ? t->get() : Texture::white().get();
                // glTexture() may upload on first use, which binds on the active unit; the scratch
                // unit takes that binding, and the draw's own unit is selected only afterwards.
                glActiveTexture(GL_TEXTURE0 + kScratchUnit);
                const GLuint id = texture->glTexture();
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, id);
                glUniform1i(u->location, unit);
                // Stops at 7, so material textures never take the shadow map's unit, 8.
                unit = std::min(unit + 1, kShadowUnit - 1);
                break;
            }
            default:
                break;
        }
    }
}

void MaterialBinding::applyState(const ShaderState& s) {
    // The mask also governs glClear: after a state with depth writes off, it must be on again
    // before depth can be cleared.
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    switch (s.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha gets its own source factor so that an opaque target stays opaque: drawing
            // alpha 0.5 over 1 gives 0.5 * 1 + 1 * 0.5 = 1, where SRC_ALPHA would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the source, scaled by its alpha, and keeps the target in full, so overlapping
            // additive draws do not depend on their order until the target saturates.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

void MaterialBinding::setCull(CullMode mode) {
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    // The mode names the faces thrown away: Front leaves the back faces visible.
    glCullFace(mode == CullMode::Front ? GL_FRONT : GL_BACK);
}

}  // namespace kiln
