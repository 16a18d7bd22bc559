// Private to the renderer: particles and sprites, drawn as instanced quads of one shared mesh.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <span>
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

    // The particles of emitters sharing one material, all of them back to front, in one draw.
    void drawParticles(std::span<const ParticleDraw* const> draws, const RenderCamera& camera,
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
    struct Ordered {
        float depth;
        const ParticleDraw* draw;
        std::uint32_t index;
    };
    std::vector<Ordered> particleOrder_;
};

}  // namespace kiln
