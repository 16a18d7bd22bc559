// The renderer's frame and camera passes. The shadow map lives in shadow_pass.cpp, the binding
// of programs and materials in material_binding.cpp, particles and sprites in quad_paths.cpp.
#include "kiln/render/renderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <vector>

#include "kiln/base/log.h"
#include "kiln/render/directional_light.h"
#include "kiln/render/draw_calls.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/frustum.h"
#include "kiln/render/gl.h"
#include "kiln/render/gpu_context.h"
#include "kiln/render/material.h"
#include "kiln/render/material_binding.h"
#include "kiln/render/mesh.h"
#include "kiln/render/particle_emitter.h"
#include "kiln/render/quad_paths.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/shader.h"
#include "kiln/render/shadow_pass.h"

namespace kiln {

namespace {

// The texts are literals, so the pointer stays valid.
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

// The renderer's state, kept out of its header. The vectors are members so that their memory is
// used again from pass to pass; what they hold is good for one pass only.
struct Renderer::Impl {
    RenderStats stats;
    glm::ivec2 size{1, 1};

    // One buffer for the instances of all mesh draws, the shadow pass included. Each user uploads
    // its own data before drawing, so nothing may count on older contents.
    GLuint instanceBuffer = 0;
    std::vector<MeshInstance> instances;
    MaterialBinding binding;
    ShadowPass shadows;
    QuadPaths quads;

    // Reused sort buffers.
    struct Sorted {
        float depth;
        const DrawItem* item;
    };
    // An opaque item and the material its run is drawn with: the first of the frame's materials
    // that differ from its own at most in a colour the instances carry.
    struct Batched {
        const DrawItem* item;
        const Material* drawnWith;
    };
    std::vector<Batched> opaque;
    std::vector<Sorted> transparent;
    // Pairs of a material and the one that stands in for it. A material paired with itself leads a
    // group.
    std::vector<std::pair<const Material*, const Material*>> drawnWith;  // this pass's, by item's
    std::vector<std::pair<float, const ParticleDraw*>> particleOrder;
    std::vector<const ParticleDraw*> particleRun;
    std::set<GLenum> reportedErrors;

    Impl() { glGenBuffers(1, &instanceBuffer); }

    ~Impl() {
        // Without a GL context there is nothing to delete from, so the call is skipped.
        if (gpu::available()) glDeleteBuffers(1, &instanceBuffer);
    }

    // Draws `count` instances starting at `first` in the uploaded buffer. The vertex array is
    // bound before the instances are pointed at, because attribute pointers are recorded in the
    // array that is bound.
    void drawMeshRun(const Mesh& mesh, std::size_t first, int count, CullMode cull) {
        glBindVertexArray(mesh.vertexArray());
        pointMeshInstances(instanceBuffer, first);
        // Culling front faces leaves the back ones, which are drawn first; the second call then
        // draws the front faces over them, so a see-through mesh blends its far side before its
        // near side.
        if (cull == CullMode::BackThenFront) {
            MaterialBinding::setCull(CullMode::Front);
            drawInstanced(stats, mesh, count, false);
            MaterialBinding::setCull(CullMode::Back);
        } else {
            MaterialBinding::setCull(cull);
        }
        drawInstanced(stats, mesh, count, false);
    }

    // The material `material`'s opaque items are drawn with this pass (see Batched).
    const Material* batchMaterial(const Material& material) {
        // Such a shader takes the colour from the material alone, so its materials cannot stand in
        // for each other.
        if (!material.shader()->state().colorPerInstance) return &material;
        for (const auto& [seen, with] : drawnWith) {
            if (seen == &material) return with;
        }
        const Material* with = &material;
        // Only group leaders are compared. With red, blue and green versions of one material, red
        // leads itself, blue is paired with red, and green is tested against red but not blue. All
        // three then draw as one run.
        for (const auto& [seen, firstWith] : drawnWith) {
            if (firstWith == seen && sameButColour(*seen, material)) {
                with = seen;
                break;
            }
        }
        drawnWith.emplace_back(&material, with);
        return with;
    }

    // Properties are matched by name and not by position, and an entry named _Color passes without
    // a comparison.
    static bool sameButColour(const Material& a, const Material& b) {
        if (a.shader() != b.shader() || a.renderQueue() != b.renderQueue() ||
            a.properties().size() != b.properties().size()) {
            return false;
        }
        return std::all_of(a.properties().begin(), a.properties().end(), [&](const auto& p) {
            if (p.name == kColour) return true;
            return std::any_of(b.properties().begin(), b.properties().end(), [&](const auto& q) {
                return q.name == p.name && q.value == p.value;
            });
        });
    }

    // Draws `n` items in order, one instanced call per run of equal mesh and material. `get(i)`
    // gives the i-th item and the material it is drawn with. With `batched` (the opaque items,
    // see Batched) the instances of a colour-per-instance shader carry their materials' colours.
    template <class Get>
    void drawSequence(std::size_t n, bool batched, Get get) {
        // Instance i belongs to get(i), so the index of a run's first item is also its offset in
        // the buffer. One upload serves all the runs.
        instances.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const auto [it, with] = get(i);
            // The colour comes from the item's own material, not from the one it is drawn with. A
            // grey item colour of 0.5 and a red material (1, 0, 0) give (0.5, 0, 0). The condition
            // has to match the one for whiteColour below, or the material's colour would count
            // twice or not at all.
            const bool tinted = batched && with->shader()->state().colorPerInstance;
            instances.push_back(
                {it->world, tinted ? it->color * it->material->getColor(kColour) : it->color});
        }
        if (instances.empty()) return;
        uploadStream(instanceBuffer, instances.data(), instances.size() * sizeof(MeshInstance));
        std::size_t start = 0;
        while (start < n) {
            const auto [first, with] = get(start);
            std::size_t end = start + 1;
            // Only neighbours are joined: meshes A, A, B, A under one material make three draws.
            // The opaque sort brings equal ones together; the transparent order is left as it is.
            while (end < n && get(end).first->mesh == first->mesh && get(end).second == with) {
                ++end;
            }
            const Shader& shader = *with->shader();
            // If the program cannot be used, the run is left out and the loop goes on with the
            // next.
            if (binding.useProgram(shader)) {
                binding.applyMaterial(*with, shader);
                if (batched && shader.state().colorPerInstance) whiteColour(shader);
                MaterialBinding::applyState(shader.state());
                drawMeshRun(*first->mesh, start, static_cast<int>(end - start),
                            shader.state().cull);
            }
            start = end;
        }
    }

    // The run's instances carry the colour: the material's own is set to white for it, and
    // the binding applies the material afresh next time.
    void whiteColour(const Shader& shader) {
        if (const Shader::Uniform* colour = shader.uniform(kColour)) {
            glUniform4f(colour->location, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        // Without this the binding would take the material as already applied, and a later draw
        // with it could keep the white.
        binding.forgetMaterial();
    }

    static constexpr const char* kColour = "_Color";
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

// Has to come before the frame's other calls: it sets the size that they use, zeroes the counters
// and drops last frame's shadow map.
void Renderer::beginFrame(glm::ivec2 framebufferSize) {
    impl_->stats = {};
    // At least one pixel each way, so that the aspect ratio in render has no zero below the line.
    impl_->size = glm::max(framebufferSize, glm::ivec2(1));
    impl_->shadows.invalidate();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, impl_->size.x, impl_->size.y);
    // Outward faces are counter-clockwise about their normal; seen through a left-handed camera
    // (z forward) they land clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The binding's memory and GL's current program are both reset, so the frame does not rely on
    // what was bound before it.
    impl_->binding.forgetBindings();
    glUseProgram(0);
}

// Call it after beginFrame and before the first render, which reads the light's matrix and the map
// from here. The pass borrows the instance buffer and its staging vector and may overwrite both.
void Renderer::renderShadows(const RenderCamera& camera, const DrawList& list,
                             const DirectionalLight& light) {
    Impl& m = *impl_;
    m.shadows.render(camera, list, light, m.size, m.binding, m.stats, m.instanceBuffer,
                     m.instances);
}

// Draws one camera in a fixed order: clear, opaque meshes, transparent meshes, then particles. The
// stored pointers lead into `list`, so it must not change during the call.
void Renderer::render(const RenderCamera& camera, const DrawList& list,
                      const DirectionalLight* light) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m.size.x, m.size.y);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so with writing left off the clears below would not touch
    // depth.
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
    PassUniforms& pass = m.binding.beginPass();
    // The view matrix applies first, taking world to camera space, then the projection takes that
    // to clip space.
    pass.viewProj = camera.projection(aspect) * camera.view();
    pass.cameraPos = camera.position;
    pass.cameraRight = camera.right();
    pass.cameraUp = camera.up();
    pass.lightViewProj = m.shadows.lightViewProj();
    pass.shadowTexel = m.shadows.texel();
    if (light) {
        // Normalizing a zero vector would divide by zero, so a light without a direction points
        // straight down.
        pass.lightDir = glm::length(light->direction) > 0.0f ? glm::normalize(light->direction)
                                                             : glm::vec3(0, -1, 0);
        pass.lightColor = light->color * light->intensity;
        pass.ambient = light->ambient;
        pass.shadows = light->shadows && m.shadows.ready();
        pass.shadowStrength = light->shadowStrength;
    } else {
        // With no light, the directional part is black and the ambient white, and shadows are off.
        pass.lightDir = glm::vec3(0, -1, 0);
        pass.lightColor = glm::vec3(0.0f);
        pass.ambient = glm::vec3(1.0f);
        pass.shadows = false;
    }
    if (m.shadows.texture()) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, m.shadows.texture());
    }

    const Frustum frustum(pass.viewProj);
    const glm::vec3 fwd = camera.forward();
    m.opaque.clear();
    m.transparent.clear();
    m.drawnWith.clear();
    for (const DrawItem& it : list.items()) {
        // Items on a hidden layer or without a shader count as culled, like those outside the
        // view. The shader test also has to come before batchMaterial, which reads the shader
        // without checking.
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
        // The queue decides the path: 2499 is grouped to save draws, 2500 is ordered by distance.
        if (it.material->renderQueue() >= 2500) {
            // Depth is measured along the view direction, not as a straight line: from a camera at
            // the origin looking along +z, a centre at (3, 0, 10) has depth 10, not 10.44.
            m.transparent.push_back({glm::dot(c - camera.position, fwd), &it});
        } else {
            m.opaque.push_back({&it, m.batchMaterial(*it.material)});
        }
    }
    // The queue comes first because it sets the drawing order. Shader, material and mesh are
    // compared by address, which has no meaning as an order but puts equal ones side by side for
    // drawSequence.
    std::sort(m.opaque.begin(), m.opaque.end(), [](const Impl::Batched& a, const Impl::Batched& b) {
        const int qa = a.drawnWith->renderQueue();
        const int qb = b.drawnWith->renderQueue();
        if (qa != qb) return qa < qb;
        if (a.drawnWith->shader() != b.drawnWith->shader()) {
            return a.drawnWith->shader() < b.drawnWith->shader();
        }
        if (a.drawnWith != b.drawnWith) return a.drawnWith < b.drawnWith;
        return a.item->mesh < b.item->mesh;
    });
    // Within a queue the farthest is drawn first, so that nearer surfaces blend over it. Items of
    // equal depth keep the list's order, so they do not swap from frame to frame.
    std::stable_sort(m.transparent.begin(), m.transparent.end(), [](const auto& a, const auto& b) {
        const int qa = a.item->material->renderQueue();
        const int qb = b.item->material->renderQueue();
        if (qa != qb) return qa < qb;
        return a.depth > b.depth;
    });

    m.drawSequence(m.opaque.size(), true, [&](std::size_t i) {
        return std::pair(m.opaque[i].item, m.opaque[i].drawnWith);
    });
    // Not batched: each item is drawn with its own material, and its instance carries only the
    // item's colour.
    m.drawSequence(m.transparent.size(), false, [&](std::size_t i) {
        const DrawItem* item = m.transparent[i].item;
        return std::pair(item, item->material);
    });

    m.particleOrder.clear();
    for (const ParticleDraw& p : list.particles()) {
        // Skipping empty emitters also keeps the division below from being by zero.
        if (!(p.layerBit & camera.layerMask) || p.emitter->particles().empty()) continue;
        glm::vec3 centre(0.0f);
        // An emitter is placed by the mean of its particles: two at z = 2 and z = 4 put it at 3.
        for (const Particle& q : p.emitter->particles()) centre += q.position;
        centre /= static_cast<float>(p.emitter->particles().size());
        m.particleOrder.emplace_back(glm::dot(centre - camera.position, fwd), &p);
    }
    std::sort(m.particleOrder.begin(), m.particleOrder.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // Emitters of one material next to each other in that order draw together.
    for (std::size_t start = 0; start < m.particleOrder.size();) {
        m.particleRun.clear();
        const Material* material = m.particleOrder[start].second->material;
        // Starts at `start`, whose material always matches, so every round takes at least one
        // emitter. Materials A, A, B, A give three draws, since joining the last A would break the
        // order.
        std::size_t end = start;
        for (; end < m.particleOrder.size() && m.particleOrder[end].second->material == material;
             ++end) {
            m.particleRun.push_back(m.particleOrder[end].second);
        }
        m.quads.drawParticles(m.particleRun, camera, m.binding, m.stats);
        start = end;
    }

    // Transparent draws may leave depth writing off and blending on; both go back to plain values
    // for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Sprite positions are pixels with the origin at the bottom left: at 1280 by 720, the point (1280,
// 720) is the top right corner. Depth is off, so the batch covers what is already drawn.
void Renderer::drawSprites(const SpriteBatch& batch) {
    const glm::vec2 s(impl_->size);
    impl_->quads.drawSprites(batch, glm::ortho(0.0f, s.x, 0.0f, s.y, -1.0f, 1.0f), false,
                             impl_->binding, impl_->stats);
}

// Here the caller's matrix places the sprites and depth is on, so nearer geometry can hide them.
void Renderer::drawSprites(const SpriteBatch& batch, const glm::mat4& viewProjection) {
    impl_->quads.drawSprites(batch, viewProjection, true, impl_->binding, impl_->stats);
}

// glGetError hands out one recorded error at a time, so it is called until none is left. Each code
// is logged once in the renderer's life, or a fault repeated every frame would flood the log.
void Renderer::endFrame() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (impl_->reportedErrors.insert(e).second) {
            log::error(std::string("renderer: OpenGL reported ") + errorName(e));
        }
    }
}

// Blocks until the GL has completed all commands given so far.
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
    impl_->shadows.setResolution(texels);
}

// Reads the default framebuffer at the size given to beginFrame. GL returns rows from the bottom
// up, so the first row in `rgba` is the lowest on screen.
Image Renderer::readPixels() const {
    Image image;
    image.width = impl_->size.x;
    image.height = impl_->size.y;
    // Widened before multiplying, so that a large size does not overflow int. At 4 bytes a pixel,
    // 1280 by 720 takes 3,686,400 bytes.
    image.rgba.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

// Alpha is every fourth byte, from index 3. Only this copy is changed; readPixels still returns
// the alpha as drawn.
bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    Image image = readPixels();
    // The default framebuffer may carry alpha below 1 where glass blended; files show it opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return writePng(image, file);
}

}  // namespace kiln
