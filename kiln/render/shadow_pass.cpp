/*
 * Draws the scene's depth as seen along the light into a square texture that later shaders compare
 * against. render() makes sure the texture has the asked size, fits an orthographic light volume
 * around the shadowed stretch of the view, then culls the casters, groups them by mesh and draws
 * each group with one instanced call. ready_ turns false at the start and true only at the end, so
 * the texture and matrix count only while ready() holds. A resolution of 0 is the off switch, set
 * by the caller or after a framebuffer failure.
 */
#include "kiln/render/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "kiln/base/log.h"
#include "kiln/render/directional_light.h"
#include "kiln/render/draw_calls.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/frustum.h"
#include "kiln/render/gpu_context.h"
#include "kiln/render/material.h"
#include "kiln/render/material_binding.h"
#include "kiln/render/mesh.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/shader.h"

namespace kiln {

ShadowPass::ShadowPass() : depthShader_(Shader::builtin("ShadowDepth")) {}

ShadowPass::~ShadowPass() {
    if (!gpu::available()) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

// Only stores the size, with negatives becoming 0; ensureTarget() reallocates the texture in the
// next render() that draws shadows.
void ShadowPass::setResolution(int texels) {
    resolution_ = std::clamp(texels, 0, 8192);
}

// Uses the size the texture really has, since the asked one may be newer. Before the first
// allocation the max avoids a division by zero.
float ShadowPass::texel() const {
    return 1.0f / static_cast<float>(std::max(allocatedResolution_, 1));
}

void ShadowPass::ensureTarget() {
    if (allocatedResolution_ == resolution_ && texture_) return;
    if (!texture_) glGenTextures(1, &texture_);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution_, resolution_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns whether the reference depth is at most the
    // stored one, and linear filtering blends that result over neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // Depth only. glDrawBuffers, not glDrawBuffer: ES has only the former.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("renderer: the shadow map framebuffer is incomplete; shadows are off");
        // render() tests this again and gives up. A later setResolution() with a positive size
        // leads to a new attempt.
        resolution_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    allocatedResolution_ = resolution_;
}

void ShadowPass::fitLight(const RenderCamera& camera, const DirectionalLight& light, float aspect) {
    // A sphere around the part of the view frustum that receives shadows.
    const float nearZ = std::max(camera.nearPlane, 0.01f);
    // std::clamp needs its lower bound at or below its upper one, so both stay at least 0.1 past
    // the near plane.
    const float farZ =
        std::clamp(light.shadowDistance, nearZ + 0.1f, std::max(camera.farPlane, nearZ + 0.1f));
    // Half the vertical angle; aspect gives the width. At 90 degrees the tangent is 1, so for z =
    // 10 and aspect 1.6 the corners lie 16 to the sides and 10 up and down.
    const float tanHalf =
        std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 170.0f)) * 0.5f);
    glm::vec3 corners[8];
    int k = 0;
    for (float z : {nearZ, farZ}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[k++] = camera.position + camera.forward() * z +
                               camera.right() * (sx * z * tanHalf * aspect) +
                               camera.up() * (sy * z * tanHalf);
            }
        }
    }
    glm::vec3 center(0.0f);
    for (const auto& c : corners) center += c / 8.0f;
    float radius = 0.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius);

    glm::vec3 dir =
        glm::length(light.direction) > 0.0f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    // An up vector parallel to the light would make the look-at cross product collapse, so
    // near-vertical light uses z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAtLH(center - dir * radius * 2.0f, center, up);
    // Snap the centre to whole texels so the shadow edges do not crawl as the camera moves.
    const float texelSize = 2.0f * radius / static_cast<float>(resolution_);
    glm::vec4 origin = lightView * glm::vec4(center, 1.0f);
    const glm::vec2 snap =
        glm::vec2(std::round(origin.x / texelSize), std::round(origin.y / texelSize)) * texelSize;
    lightView =
        glm::translate(glm::mat4(1.0f), glm::vec3(snap.x - origin.x, snap.y - origin.y, 0.0f)) *
        lightView;
    // The eye sits two radii before the centre, so with radius 10 the sphere covers depths 10 to
    // 30 of the range 0 to 40. The first 10 take in casters between the light and the sphere.
    const glm::mat4 lightProj =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    lightViewProj_ = lightProj * lightView;
}

void ShadowPass::render(const RenderCamera& camera, const DrawList& list,
                        const DirectionalLight& light, glm::ivec2 viewport,
                        MaterialBinding& binding, RenderStats& stats, GLuint instanceBuffer,
                        std::vector<MeshInstance>& staging) {
    ready_ = false;
    if (!light.shadows || resolution_ <= 0 || !depthShader_) return;
    ensureTarget();
    if (resolution_ <= 0) return;
    fitLight(camera, light, static_cast<float>(viewport.x) / static_cast<float>(viewport.y));

    // Casters, grouped by mesh alone: the depth pass ignores materials.
    const Frustum frustum(lightViewProj_);
    // Casters are tested against the light's volume, not the camera's view: an object behind the
    // camera can still throw a shadow into it. The pointers lead into the list, which must stay
    // unchanged until the draws are done.
    casters_.clear();
    for (const DrawItem& it : list.items()) {
        if (!it.castShadows || !(it.layerBit & camera.layerMask) || !it.material->shader())
            continue;
        const ShaderState& s = it.material->shader()->state();
        if (!s.castsShadows || s.transparent()) continue;
        glm::vec3 c;
        float r;
        Frustum::worldSphere(it.mesh->bounds(), it.world, c, r);
        if (frustum.intersectsSphere(c, r)) casters_.push_back(&it);
    }
    std::sort(casters_.begin(), casters_.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    // glClear leaves depth untouched while the depth mask is off, so the mask has to be on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The offset pushes stored depths away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    PassUniforms& pass = binding.beginPass();
    pass.viewProj = lightViewProj_;
    pass.lightViewProj = lightViewProj_;
    pass.shadowTexel = texel();
    if (!casters_.empty() && binding.useProgram(*depthShader_)) {
        staging.clear();
        for (const DrawItem* it : casters_) staging.push_back({it->world, it->color});
        uploadStream(instanceBuffer, staging.data(), staging.size() * sizeof(MeshInstance));
        std::size_t start = 0;
        while (start < casters_.size()) {
            // Meshes A, A, B give two draws: start 0 with 2 instances, then start 2 with 1. The
            // staging order matches casters_, so start also indexes the instance buffer.
            std::size_t end = start + 1;
            while (end < casters_.size() && casters_[end]->mesh == casters_[start]->mesh) ++end;
            const Mesh& mesh = *casters_[start]->mesh;
            glBindVertexArray(mesh.vertexArray());
            pointMeshInstances(instanceBuffer, start);
            drawInstanced(stats, mesh, static_cast<int>(end - start), true);
            start = end;
        }
    }
    // Blending and culling stay off after this pass, so later drawing has to set what it needs.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    // Also reached with no casters or a depth shader that failed to build; the map is then cleared
    // but holds no caster.
    ready_ = true;
}

}  // namespace kiln
