// Renderer: draws DrawLists through OpenGL 3.3 core or OpenGL ES 3.0, with only the calls both
// have. Opaque items are sorted by shader, material and mesh, and each run of one mesh with one
// material is a single instanced draw call (materials of Lit or Unlit that differ only in _Color
// count as one: the instances carry the colour); transparent items draw back to front, merging only
// neighbours that share mesh and material. One directional light casts a shadow map. Sprites draw
// on top in screen pixels.
//
// A Renderer needs a current GL context from construction to destruction, on the same thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>

#include "kiln/render/image.h"

namespace kiln {

class DrawList;
class SpriteBatch;
struct DirectionalLight;
struct RenderCamera;

// Counted since beginFrame().
struct RenderStats {
    int drawCalls = 0;        // every GL draw call, shadow pass included
    int shadowDrawCalls = 0;  // of which in the shadow pass
    int instances = 0;        // meshes, particles and sprites drawn, summed over the draws
    long long triangles = 0;
    int culled = 0;  // items left out by the view frustum or the layer mask
    // Seconds spent inside the GL draw calls. A software GL (llvmpipe) shades vertices there, on
    // the calling thread; a hardware driver only queues the call.
    double driverSeconds = 0.0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame on the default framebuffer of `framebufferSize` pixels; resets the stats.
    void beginFrame(glm::ivec2 framebufferSize);
    // Renders the shadow map of `light` for the view of `camera` (its first shadowDistance
    // metres). Call before render(); without it (or with light.shadows off) nothing is shadowed.
    void renderShadows(const RenderCamera& camera, const DrawList& list,
                       const DirectionalLight& light);
    // Clears as the camera asks and draws the items its layer mask and frustum keep. `light`
    // may be null: everything is then lit by full ambient light alone.
    void render(const RenderCamera& camera, const DrawList& list, const DirectionalLight* light);
    // Draws the batch on top in pixels of the framebuffer (origin bottom-left), without depth.
    void drawSprites(const SpriteBatch& batch);
    // The same with a projection of the caller's (world-space canvases), with depth testing.
    void drawSprites(const SpriteBatch& batch, const glm::mat4& viewProjection);
    // Ends the frame: reports GL errors (each kind once).
    void endFrame();
    // Waits until the GPU has carried out everything submitted (benchmarks and tests).
    void finish() const;

    const RenderStats& stats() const;
    glm::ivec2 framebufferSize() const;
    // Side of the square shadow map in texels (default 2048).
    void setShadowResolution(int texels);

    // The whole framebuffer as drawn so far (waits for the GPU).
    Image readPixels() const;
    // readPixels() written as a PNG; false and one error line on failure.
    bool saveScreenshot(const std::filesystem::path& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kiln
