// RenderSystem: the engine system that draws the world at step 7 of the frame. Each frame it
// walks the enabled renderers, particle systems, cameras and the light of its engine, fills one
// DrawList, and has the Renderer draw it for every base camera and its overlay stack. It also
// tells objects when their renderer comes into view. Without a Renderer (the no-GL mode) it does
// all of that except the drawing, so visibility still works in tests, unless the walk is turned
// off: a run that never draws anything needs no walk, and no renderer comes into view there.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "kiln/core/engine_system.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/renderer.h"

namespace kiln {

class Engine;
class Material;
class MeshRenderer;

class RenderSystem : public EngineSystem {
public:
    // `renderer` may be null (no GL); it must outlive the system. `screenSize` in pixels.
    RenderSystem(Engine& engine, Renderer* renderer, glm::ivec2 screenSize);

    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem() override;

    void render() override;

    // Whether render() walks the scene when there is no Renderer (on unless turned off).
    void setWalkWithoutRenderer(bool walk) { walkWithoutRenderer_ = walk; }

    void setScreenSize(glm::ivec2 pixels) { screenSize_ = glm::max(pixels, glm::ivec2(1)); }
    glm::ivec2 screenSize() const { return screenSize_; }
    Renderer* renderer() const { return renderer_; }
    // What the last frame drew (zeros in the no-GL mode).
    RenderStats stats() const { return renderer_ ? renderer_->stats() : RenderStats{}; }
    // The last frame's draw list (valid until the next frame).
    const DrawList& drawList() const { return list_; }
    // Base cameras drawn in the last frame.
    int camerasDrawn() const { return camerasDrawn_; }

private:
    // What particle systems without a material of their own are drawn with.
    const Material& plainParticleMaterial();

    Engine& engine_;
    Renderer* renderer_;
    glm::ivec2 screenSize_;
    DrawList list_;
    std::unique_ptr<Material> plainParticles_;
    std::vector<MeshRenderer*> drawn_;  // parallel to the list's items
    std::vector<char> seen_;
    bool walkWithoutRenderer_ = true;
    bool warnedNoCamera_ = false;
    int camerasDrawn_ = 0;
};

// Registers MeshRenderer, Camera, Light and ParticleSystem with the type registry, so scene
// files can use them. Safe to call more than once.
void registerRenderTypes();

}  // namespace kiln
