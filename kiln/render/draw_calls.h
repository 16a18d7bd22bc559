// Private to the renderer: what its passes share to put instanced draws on the GPU — the
// texture units set apart, the per-instance layouts, streaming uploads and the counted draw call.
#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "kiln/render/gl.h"
#include "kiln/render/renderer.h"

namespace kiln {

class Mesh;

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

// Uploads `data` to `buffer`, orphaning the old storage so the GPU never waits on it.
void uploadStream(GLuint buffer, const void* data, std::size_t bytes);

// Points the bound vertex array's instance slots at instance `first` of `buffer`.
void pointMeshInstances(GLuint buffer, std::size_t first);
void pointQuadInstances(GLuint buffer, std::size_t first);

// Every draw goes through here, to be counted and timed.
void drawInstanced(RenderStats& stats, const Mesh& mesh, int count, bool shadowPass);

}  // namespace kiln
