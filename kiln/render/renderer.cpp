#include "kiln/render/renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <set>
#include <unordered_map>
#include <vector>

#include "kiln/core/log.h"
#include "kiln/render/directional_light.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/frustum.h"
#include "kiln/render/gl.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh.h"
#include "kiln/render/particle_emitter.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/shader.h"
#include "kiln/render/sprite_batch.h"
#include "kiln/render/texture.h"
#include "kiln/render/vertex_layout.h"

namespace kiln {

namespace {

// Material textures take units from 0 up; the shadow map sits apart so that a sampler2D left at
// its default unit never shares a unit with the sampler2DShadow. Uploads happen on the scratch
// unit so they never disturb a binding made for the draw.
constexpr int kShadowUnit = 8;
constexpr int kScratchUnit = 15;

struct MeshInstance {
    glm::mat4 world;
    glm::vec4 color;
};

struct QuadInstance {
    glm::vec4 a;  // particles: centre and size; sprites: rectangle
    glm::vec4 b;  // sprites: texture rectangle
    glm::vec4 color;
};

std::shared_ptr<Mesh> makeQuad() {
    std::vector<Vertex> v = {
        {{-0.5f, -0.5f, 0.0f}, {0, 0, -1}, {0, 0}},
        {{0.5f, -0.5f, 0.0f}, {0, 0, -1}, {1, 0}},
        {{-0.5f, 0.5f, 0.0f}, {0, 0, -1}, {0, 1}},
        {{0.5f, 0.5f, 0.0f}, {0, 0, -1}, {1, 1}},
    };
    return std::make_shared<Mesh>("Quad", std::move(v),
                                  std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2});
}

const char* errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

}  // namespace

struct Renderer::Impl {
    RenderStats stats;
    glm::ivec2 size{1, 1};

    GLuint instanceBuffer = 0;
    GLuint quadBuffer = 0;
    std::vector<MeshInstance> instances;
    std::vector<QuadInstance> quads;
    std::shared_ptr<Mesh> quad = makeQuad();

    // Shadow map.
    int shadowResolution = 2048;
    int allocatedResolution = 0;
    GLuint shadowFbo = 0;
    GLuint shadowTexture = 0;
    bool shadowReady = false;
    glm::mat4 lightViewProj{1.0f};
    std::shared_ptr<const Shader> depthShader = Shader::find("ShadowDepth");

    // Per-camera state while drawing.
    struct PassUniforms {
        glm::mat4 viewProj{1.0f};
        glm::vec3 cameraPos{0.0f};
        glm::vec3 cameraRight{1, 0, 0};
        glm::vec3 cameraUp{0, 1, 0};
        glm::vec3 lightDir{0, -1, 0};
        glm::vec3 lightColor{0.0f};
        glm::vec3 ambient{1.0f};
        float shadowStrength = 0.75f;
        bool shadows = false;
    } pass;
    std::uint64_t passStamp = 0;
    std::unordered_map<GLuint, std::uint64_t> programStamp;
    GLuint currentProgram = 0;
    const Material* currentMaterial = nullptr;
    std::uint64_t currentMaterialVersion = 0;

    // Reused sort buffers.
    struct Sorted {
        float depth;
        const DrawItem* item;
    };
    std::vector<const DrawItem*> opaque;
    std::vector<Sorted> transparent;
    std::vector<std::pair<float, const ParticleDraw*>> particleOrder;
    std::vector<std::pair<float, std::uint32_t>> particleSort;
    std::set<GLenum> reportedErrors;

    Impl() {
        glGenBuffers(1, &instanceBuffer);
        glGenBuffers(1, &quadBuffer);
    }

    ~Impl() {
        if (!gpu::available()) return;
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &quadBuffer);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    }

    // Every draw goes through here, to be counted and timed.
    void drawInstanced(const Mesh& mesh, int count, bool shadowPass) {
        const auto start = std::chrono::steady_clock::now();
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices().size()),
                                GL_UNSIGNED_INT, nullptr, count);
        stats.driverSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++stats.drawCalls;
        if (shadowPass) ++stats.shadowDrawCalls;
        stats.instances += count;
        stats.triangles += static_cast<long long>(mesh.triangleCount()) * count;
    }

    void ensureShadowTarget() {
        if (allocatedResolution == shadowResolution && shadowTexture) return;
        if (!shadowTexture) glGenTextures(1, &shadowTexture);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glActiveTexture(GL_TEXTURE0 + kScratchUnit);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowResolution, shadowResolution, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture,
                               0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::error("renderer: the shadow map framebuffer is incomplete; shadows are off");
            shadowResolution = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        allocatedResolution = shadowResolution;
    }

    // Uploads `data` to `buffer`, orphaning the old storage so the GPU never waits on it.
    static void upload(GLuint buffer, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }

    // Points the bound vertex array's instance slots at `first` of the mesh instance buffer.
    void pointMeshInstances(std::size_t first) const {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto base = first * sizeof(MeshInstance);
        for (unsigned i = 0; i < 4; ++i) {
            const unsigned slot = attrib::InstanceWorld + i;
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
            glVertexAttribDivisor(slot, 1);
        }
        glEnableVertexAttribArray(attrib::InstanceColor);
        glVertexAttribPointer(attrib::InstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
        glVertexAttribDivisor(attrib::InstanceColor, 1);
    }

    void pointQuadInstances(std::size_t first) const {
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        const auto base = first * sizeof(QuadInstance);
        const unsigned slots[3] = {attrib::InstanceWorld, attrib::InstanceWorld + 1,
                                   attrib::InstanceColor};
        const std::size_t offsets[3] = {offsetof(QuadInstance, a), offsetof(QuadInstance, b),
                                        offsetof(QuadInstance, color)};
        for (int i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(slots[i]);
            glVertexAttribPointer(slots[i], 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance),
                                  reinterpret_cast<const void*>(base + offsets[i]));
            glVertexAttribDivisor(slots[i], 1);
        }
        for (unsigned slot = attrib::InstanceWorld + 2; slot < attrib::InstanceColor; ++slot) {
            glDisableVertexAttribArray(slot);
        }
    }

    void applyState(const ShaderState& s) {
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        switch (s.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
        }
    }

    void setCull(CullMode mode) {
        if (mode == CullMode::None) {
            glDisable(GL_CULL_FACE);
            return;
        }
        glEnable(GL_CULL_FACE);
        glCullFace(mode == CullMode::Front ? GL_FRONT : GL_BACK);
    }

    // Binds `program` and, once per camera pass, sets the uniforms every shader shares.
    bool useProgram(const Shader& shader) {
        const GLuint program = shader.program();
        if (program == 0) return false;
        if (program != currentProgram) {
            glUseProgram(program);
            currentProgram = program;
            currentMaterial = nullptr;
        }
        std::uint64_t& stamp = programStamp[program];
        if (stamp != passStamp) {
            stamp = passStamp;
            auto set3 = [&](const char* name, glm::vec3 v) {
                if (const auto* u = shader.uniform(name))
                    glUniform3fv(u->location, 1, glm::value_ptr(v));
            };
            if (const auto* u = shader.uniform("u_viewProj")) {
                glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
            }
            if (const auto* u = shader.uniform("u_lightViewProj")) {
                glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(lightViewProj));
            }
            set3("u_cameraPos", pass.cameraPos);
            set3("u_cameraRight", pass.cameraRight);
            set3("u_cameraUp", pass.cameraUp);
            set3("u_lightDir", pass.lightDir);
            set3("u_lightColor", pass.lightColor);
            set3("u_ambient", pass.ambient);
            if (const auto* u = shader.uniform("u_shadowsOn"))
                glUniform1i(u->location, pass.shadows);
            if (const auto* u = shader.uniform("u_shadowStrength")) {
                glUniform1f(u->location, pass.shadowStrength);
            }
            if (const auto* u = shader.uniform("u_shadowMap"))
                glUniform1i(u->location, kShadowUnit);
            if (const auto* u = shader.uniform("u_shadowTexel")) {
                glUniform1f(u->location,
                            1.0f / static_cast<float>(std::max(allocatedResolution, 1)));
            }
        }
        return true;
    }

    void applyMaterial(const Material& material, const Shader& shader) {
        if (currentMaterial == &material && currentMaterialVersion == material.version()) return;
        currentMaterial = &material;
        currentMaterialVersion = material.version();
        int unit = 0;
        for (const MaterialProperty& p : material.properties()) {
            const Shader::Uniform* u = shader.uniform(p.name);
            if (!u) continue;
            const PropertyValue& v = p.value;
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
                        glUniform3fv(u->location, 1, glm::value_ptr(*c));
                    }
                    break;
                case GL_SAMPLER_2D: {
                    const auto* t = std::get_if<std::shared_ptr<Texture>>(&v);
                    const Texture* texture = t && *t ? t->get() : Texture::white().get();
                    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
                    const GLuint id = texture->glTexture();
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, id);
                    glUniform1i(u->location, unit);
                    unit = std::min(unit + 1, kShadowUnit - 1);
                    break;
                }
                default:
                    break;
            }
        }
    }

    void drawMeshRun(const Mesh& mesh, std::size_t first, int count, CullMode cull) {
        glBindVertexArray(mesh.vertexArray());
        pointMeshInstances(first);
        if (cull == CullMode::BackThenFront) {
            setCull(CullMode::Front);
            drawInstanced(mesh, count, false);
            setCull(CullMode::Back);
        } else {
            setCull(cull);
        }
        drawInstanced(mesh, count, false);
    }

    // Draws `items` in order, one instanced call per run of equal mesh and material.
    template <class Get>
    void drawSequence(std::size_t n, Get get) {
        instances.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const DrawItem& it = *get(i);
            instances.push_back({it.world, it.color});
        }
        if (instances.empty()) return;
        upload(instanceBuffer, instances.data(), instances.size() * sizeof(MeshInstance));
        std::size_t start = 0;
        while (start < n) {
            const DrawItem& first = *get(start);
            std::size_t end = start + 1;
            while (end < n && get(end)->mesh == first.mesh &&
                   get(end)->material == first.material) {
                ++end;
            }
            const Shader& shader = *first.material->shader();
            if (useProgram(shader)) {
                applyMaterial(*first.material, shader);
                applyState(shader.state());
                drawMeshRun(*first.mesh, start, static_cast<int>(end - start), shader.state().cull);
            }
            start = end;
        }
    }

    void drawParticles(const ParticleDraw& draw, const RenderCamera& camera) {
        const ParticleEmitter& e = *draw.emitter;
        if (e.particles().empty() || !draw.material->shader()) return;
        const Shader& shader = *draw.material->shader();
        if (!useProgram(shader)) return;
        // Back to front within the system, so soft edges blend in the right order.
        particleSort.clear();
        const glm::vec3 fwd = camera.forward();
        for (std::uint32_t i = 0; i < e.particles().size(); ++i) {
            particleSort.emplace_back(glm::dot(e.particles()[i].position - camera.position, fwd),
                                      i);
        }
        std::sort(particleSort.begin(), particleSort.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        quads.clear();
        for (const auto& [depth, index] : particleSort) {
            const Particle& p = e.particles()[index];
            quads.push_back({glm::vec4(p.position, e.sizeOf(p)), glm::vec4(0.0f), e.colorOf(p)});
        }
        upload(quadBuffer, quads.data(), quads.size() * sizeof(QuadInstance));
        applyMaterial(*draw.material, shader);
        applyState(shader.state());
        setCull(CullMode::None);
        glBindVertexArray(quad->vertexArray());
        pointQuadInstances(0);
        drawInstanced(*quad, static_cast<int>(quads.size()), false);
    }

    void drawSpriteBatch(const SpriteBatch& batch, const glm::mat4& viewProj, bool depth) {
        if (batch.quads().empty()) return;
        static const std::shared_ptr<const Shader> spriteShader = Shader::find("Sprite");
        if (!spriteShader) return;
        ++passStamp;
        pass.viewProj = viewProj;
        if (!useProgram(*spriteShader)) return;
        const Shader::Uniform* texUniform = spriteShader->uniform("_MainTex");
        quads.clear();
        for (const auto& q : batch.quads()) quads.push_back({q.rect, q.uvRect, q.color});
        upload(quadBuffer, quads.data(), quads.size() * sizeof(QuadInstance));
        if (depth) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        applyState(spriteShader->state());
        setCull(CullMode::None);
        glBindVertexArray(quad->vertexArray());
        currentMaterial = nullptr;
        std::size_t start = 0;
        const auto& list = batch.quads();
        while (start < list.size()) {
            std::size_t end = start + 1;
            while (end < list.size() && list[end].texture == list[start].texture) ++end;
            const Texture* texture =
                list[start].texture ? list[start].texture : Texture::white().get();
            glActiveTexture(GL_TEXTURE0 + kScratchUnit);
            const GLuint id = texture->glTexture();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, id);
            if (texUniform) glUniform1i(texUniform->location, 0);
            glBindVertexArray(quad->vertexArray());
            pointQuadInstances(start);
            drawInstanced(*quad, static_cast<int>(end - start), false);
            start = end;
        }
        glEnable(GL_DEPTH_TEST);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::beginFrame(glm::ivec2 framebufferSize) {
    impl_->stats = {};
    impl_->size = glm::max(framebufferSize, glm::ivec2(1));
    impl_->shadowReady = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, impl_->size.x, impl_->size.y);
    // Outward faces are counter-clockwise about their normal; seen through a left-handed camera
    // (z forward) they land clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    impl_->currentProgram = 0;
    impl_->currentMaterial = nullptr;
    glUseProgram(0);
}

void Renderer::renderShadows(const RenderCamera& camera, const DrawList& list,
                             const DirectionalLight& light) {
    Impl& m = *impl_;
    m.shadowReady = false;
    if (!light.shadows || m.shadowResolution <= 0 || !m.depthShader) return;
    m.ensureShadowTarget();
    if (m.shadowResolution <= 0) return;

    // A sphere around the part of the view frustum that receives shadows.
    const float aspect = static_cast<float>(m.size.x) / static_cast<float>(m.size.y);
    const float nearZ = std::max(camera.nearPlane, 0.01f);
    const float farZ =
        std::clamp(light.shadowDistance, nearZ + 0.1f, std::max(camera.farPlane, nearZ + 0.1f));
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
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAtLH(center - dir * radius * 2.0f, center, up);
    // Snap the centre to whole texels so the shadow edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(m.shadowResolution);
    glm::vec4 origin = lightView * glm::vec4(center, 1.0f);
    const glm::vec2 snap =
        glm::vec2(std::round(origin.x / texel), std::round(origin.y / texel)) * texel;
    lightView =
        glm::translate(glm::mat4(1.0f), glm::vec3(snap.x - origin.x, snap.y - origin.y, 0.0f)) *
        lightView;
    const glm::mat4 lightProj =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    m.lightViewProj = lightProj * lightView;

    // Casters, grouped by mesh alone: the depth pass ignores materials.
    const Frustum frustum(m.lightViewProj);
    m.opaque.clear();
    for (const DrawItem& it : list.items()) {
        if (!it.castShadows || !(it.layerBit & camera.layerMask) || !it.material->shader())
            continue;
        const ShaderState& s = it.material->shader()->state();
        if (!s.castsShadows || s.transparent()) continue;
        glm::vec3 c;
        float r;
        Frustum::worldSphere(it.mesh->bounds(), it.world, c, r);
        if (frustum.intersectsSphere(c, r)) m.opaque.push_back(&it);
    }
    std::sort(m.opaque.begin(), m.opaque.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });

    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, m.shadowResolution, m.shadowResolution);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    ++m.passStamp;
    m.pass.viewProj = m.lightViewProj;
    if (!m.opaque.empty() && m.useProgram(*m.depthShader)) {
        m.instances.clear();
        for (const DrawItem* it : m.opaque) m.instances.push_back({it->world, it->color});
        Impl::upload(m.instanceBuffer, m.instances.data(),
                     m.instances.size() * sizeof(MeshInstance));
        std::size_t start = 0;
        while (start < m.opaque.size()) {
            std::size_t end = start + 1;
            while (end < m.opaque.size() && m.opaque[end]->mesh == m.opaque[start]->mesh) ++end;
            const Mesh& mesh = *m.opaque[start]->mesh;
            glBindVertexArray(mesh.vertexArray());
            m.pointMeshInstances(start);
            m.drawInstanced(mesh, static_cast<int>(end - start), true);
            start = end;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.size.x, m.size.y);
    m.shadowReady = true;
}

void Renderer::render(const RenderCamera& camera, const DrawList& list,
                      const DirectionalLight* light) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.size.x, m.size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clear) {
        case ClearMode::Color:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                         camera.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearMode::Nothing:
            break;
    }

    const float aspect = static_cast<float>(m.size.x) / static_cast<float>(m.size.y);
    ++m.passStamp;
    m.pass.viewProj = camera.projection(aspect) * camera.view();
    m.pass.cameraPos = camera.position;
    m.pass.cameraRight = camera.right();
    m.pass.cameraUp = camera.up();
    if (light) {
        m.pass.lightDir = glm::length(light->direction) > 0.0f ? glm::normalize(light->direction)
                                                               : glm::vec3(0, -1, 0);
        m.pass.lightColor = light->color * light->intensity;
        m.pass.ambient = light->ambient;
        m.pass.shadows = light->shadows && m.shadowReady;
        m.pass.shadowStrength = light->shadowStrength;
    } else {
        m.pass.lightDir = glm::vec3(0, -1, 0);
        m.pass.lightColor = glm::vec3(0.0f);
        m.pass.ambient = glm::vec3(1.0f);
        m.pass.shadows = false;
    }
    if (m.shadowTexture) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, m.shadowTexture);
    }

    const Frustum frustum(m.pass.viewProj);
    const glm::vec3 fwd = camera.forward();
    m.opaque.clear();
    m.transparent.clear();
    for (const DrawItem& it : list.items()) {
        if (!(it.layerBit & camera.layerMask) || !it.material->shader()) {
            ++m.stats.culled;
            continue;
        }
        glm::vec3 c;
        float r;
        Frustum::worldSphere(it.mesh->bounds(), it.world, c, r);
        if (!frustum.intersectsSphere(c, r)) {
            ++m.stats.culled;
            continue;
        }
        if (it.material->renderQueue() >= 2500) {
            m.transparent.push_back({glm::dot(c - camera.position, fwd), &it});
        } else {
            m.opaque.push_back(&it);
        }
    }
    std::sort(m.opaque.begin(), m.opaque.end(), [](const DrawItem* a, const DrawItem* b) {
        const int qa = a->material->renderQueue();
        const int qb = b->material->renderQueue();
        if (qa != qb) return qa < qb;
        if (a->material->shader() != b->material->shader()) {
            return a->material->shader() < b->material->shader();
        }
        if (a->material != b->material) return a->material < b->material;
        return a->mesh < b->mesh;
    });
    std::stable_sort(m.transparent.begin(), m.transparent.end(), [](const auto& a, const auto& b) {
        const int qa = a.item->material->renderQueue();
        const int qb = b.item->material->renderQueue();
        if (qa != qb) return qa < qb;
        return a.depth > b.depth;
    });

    m.drawSequence(m.opaque.size(), [&](std::size_t i) { return m.opaque[i]; });
    m.drawSequence(m.transparent.size(), [&](std::size_t i) { return m.transparent[i].item; });

    m.particleOrder.clear();
    for (const ParticleDraw& p : list.particles()) {
        if (!(p.layerBit & camera.layerMask) || p.emitter->particles().empty()) continue;
        glm::vec3 centre(0.0f);
        for (const Particle& q : p.emitter->particles()) centre += q.position;
        centre /= static_cast<float>(p.emitter->particles().size());
        m.particleOrder.emplace_back(glm::dot(centre - camera.position, fwd), &p);
    }
    std::sort(m.particleOrder.begin(), m.particleOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, p] : m.particleOrder) m.drawParticles(*p, camera);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::drawSprites(const SpriteBatch& batch) {
    const glm::vec2 s(impl_->size);
    impl_->drawSpriteBatch(batch, glm::ortho(0.0f, s.x, 0.0f, s.y, -1.0f, 1.0f), false);
}

void Renderer::drawSprites(const SpriteBatch& batch, const glm::mat4& viewProjection) {
    impl_->drawSpriteBatch(batch, viewProjection, true);
}

void Renderer::endFrame() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (impl_->reportedErrors.insert(e).second) {
            log::error(std::string("renderer: OpenGL reported ") + errorName(e));
        }
    }
}

void Renderer::finish() const {
    glFinish();
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

glm::ivec2 Renderer::framebufferSize() const {
    return impl_->size;
}

void Renderer::setShadowResolution(int texels) {
    impl_->shadowResolution = std::clamp(texels, 0, 8192);
}

Image Renderer::readPixels() const {
    Image image;
    image.width = impl_->size.x;
    image.height = impl_->size.y;
    image.rgba.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    Image image = readPixels();
    // The default framebuffer may carry alpha below 1 where glass blended; files show it opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return writePng(image, file);
}

}  // namespace kiln
