// Private to the renderer: particles and sprites, drawn as instanced quads of one shared mesh.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "kiln/render/draw_calls.h"
#include "kiln/render/gl.h"
#include "kiln/render/renderer.h"

namespace kiln {

class MaterialBinding;
class Mesh;
class Shader;
class SpriteBatch;
struct ParticleDraw;
struct RenderCamera;

class QuadPaths {
public:
    QuadPaths();
    ~QuadPaths();
    QuadPaths(const QuadPaths&) = delete;
    QuadPaths& operator=(const QuadPaths&) = delete;

    // One emitter's particles, back to front, with its material.
    void drawParticles(const ParticleDraw& draw, const RenderCamera& camera,
                       MaterialBinding& binding, RenderStats& stats);
    // The batch through `viewProj`, one draw per run of quads sharing a texture; with `depth`
    // off it draws on top of everything.
    void drawSprites(const SpriteBatch& batch, const glm::mat4& viewProj, bool depth,
                     MaterialBinding& binding, RenderStats& stats);

private:
    GLuint buffer_ = 0;
    std::shared_ptr<Mesh> quad_;
    // Looked up with the renderer, and let go with it, while its GL context is still there.
    std::shared_ptr<const Shader> spriteShader_;
    std::vector<QuadInstance> staging_;
    std::vector<std::pair<float, std::uint32_t>> particleOrder_;
};

}  // namespace kiln
