/*
 * Draws particles and sprites as instances of one shared quad. Both paths fill staging_ with one
 * QuadInstance per item, upload it to buffer_ and point the quad's instance attributes at it, so
 * each call overwrites the data of the last. Particles are sorted by depth and go out in one draw;
 * sprites keep the batch's order and are split wherever the texture changes.
 */
#include "kiln/render/quad_paths.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "kiln/render/draw_list.h"
#include "kiln/render/gpu_context.h"
#include "kiln/render/material.h"
#include "kiln/render/material_binding.h"
#include "kiln/render/mesh.h"
#include "kiln/render/particle_emitter.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/shader.h"
#include "kiln/render/sprite_batch.h"
#include "kiln/render/texture.h"

namespace kiln {

namespace {

// One unit wide and centred on the origin, with texture coordinates from 0 to 1. Both paths switch
// culling off, so it shows from either side.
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

}  // namespace

QuadPaths::QuadPaths() : quad_(makeQuad()), spriteShader_(Shader::builtin("Sprite")) {
    glGenBuffers(1, &buffer_);
}

QuadPaths::~QuadPaths() {
    // Deleting the buffer is a GL call, so it is skipped when the GPU is no longer available.
    if (gpu::available()) glDeleteBuffers(1, &buffer_);
}

void QuadPaths::drawParticles(std::span<const ParticleDraw* const> draws,
                              const RenderCamera& camera, MaterialBinding& binding,
                              RenderStats& stats) {
    if (draws.empty() || !draws.front()->material->shader()) return;
    // The first draw's material serves the whole call, so the caller must pass only draws that
    // share it, and it must not be null.
    const Material& material = *draws.front()->material;
    const Shader& shader = *material.shader();
    if (!binding.useProgram(shader)) return;
    // Back to front across the emitters, so soft edges blend in the right order.
    particleOrder_.clear();
    const glm::vec3 fwd = camera.forward();
    for (const ParticleDraw* draw : draws) {
        const auto& particles = draw->emitter->particles();
        for (std::uint32_t i = 0; i < particles.size(); ++i) {
            // Depth is the distance along the view direction, not from the camera point. Only the
            // emitter and index are kept, so sorting does not move whole particles.
            particleOrder_.push_back(
                {glm::dot(particles[i].position - camera.position, fwd), draw, i});
        }
    }
    if (particleOrder_.empty()) return;
    // A stable sort keeps particles of equal depth in the order they were gathered, so ties are
    // not reordered arbitrarily.
    std::stable_sort(particleOrder_.begin(), particleOrder_.end(),
                     [](const Ordered& a, const Ordered& b) { return a.depth > b.depth; });
    staging_.clear();
    for (const Ordered& at : particleOrder_) {
        const ParticleEmitter& e = *at.draw->emitter;
        const Particle& p = e.particles()[at.index];
        staging_.push_back({glm::vec4(p.position, e.sizeOf(p)), glm::vec4(0.0f), e.colorOf(p)});
    }
    uploadStream(buffer_, staging_.data(), staging_.size() * sizeof(QuadInstance));
    binding.applyMaterial(material, shader);
    MaterialBinding::applyState(shader.state());
    MaterialBinding::setCull(CullMode::None);
    glBindVertexArray(quad_->vertexArray());
    pointQuadInstances(buffer_, 0);
    drawInstanced(stats, *quad_, static_cast<int>(staging_.size()), false);
}

void QuadPaths::drawSprites(const SpriteBatch& batch, const glm::mat4& viewProj, bool depth,
                            MaterialBinding& binding, RenderStats& stats) {
    if (batch.quads().empty() || !spriteShader_) return;
    binding.beginPass().viewProj = viewProj;
    if (!binding.useProgram(*spriteShader_)) return;
    const Shader::Uniform* texUniform = spriteShader_->uniform("_MainTex");
    staging_.clear();
    for (const auto& q : batch.quads()) staging_.push_back({q.rect, q.uvRect, q.color});
    uploadStream(buffer_, staging_.data(), staging_.size() * sizeof(QuadInstance));
    if (depth) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    MaterialBinding::applyState(spriteShader_->state());
    MaterialBinding::setCull(CullMode::None);
    glBindVertexArray(quad_->vertexArray());
    // The loop below binds textures directly, so the binding must not go on assuming that the last
    // material's are in place.
    binding.forgetMaterial();
    std::size_t start = 0;
    const auto& list = batch.quads();
    // Textures A, A, B, A make three draws, of 2, 1 and 1 quads. Merging the two runs of A would
    // change which sprites cover which.
    while (start < list.size()) {
        std::size_t end = start + 1;
        while (end < list.size() && list[end].texture == list[start].texture) ++end;
        const Texture* texture = list[start].texture ? list[start].texture : Texture::white().get();
        // glTexture() is called with the scratch unit active, so a bind made inside it cannot
        // disturb the units in use.
        glActiveTexture(GL_TEXTURE0 + kScratchUnit);
        const GLuint id = texture->glTexture();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        if (texUniform) glUniform1i(texUniform->location, 0);
        // Bound again after the glTexture() call, because the instance pointers set next are
        // stored in whichever vertex array is bound.
        glBindVertexArray(quad_->vertexArray());
        // Skips the instances already drawn, so one upload serves all the runs.
        pointQuadInstances(buffer_, start);
        drawInstanced(stats, *quad_, static_cast<int>(end - start), false);
        start = end;
    }
    // Depth testing is left on whatever `depth` was, so later drawing does not inherit the
    // sprites' setting.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace kiln
