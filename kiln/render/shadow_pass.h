// Private to the renderer: the shadow map of the one directional light, fitted around the part
// of the view that receives shadows, and the depth pass that fills it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "kiln/render/gl.h"
#include "kiln/render/renderer.h"

namespace kiln {

class DrawList;
class MaterialBinding;
class Shader;
struct DirectionalLight;
struct DrawItem;
struct MeshInstance;
struct RenderCamera;

class ShadowPass {
public:
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Side of the square map in texels; 0 turns shadows off.
    void setResolution(int texels);
    // A new frame has no shadow map until render() draws one.
    void invalidate() { ready_ = false; }

    // Draws the casters of `list` into the map, for the view of `camera` on a framebuffer of
    // `viewport` pixels, and leaves that framebuffer bound again. `instanceBuffer` and `staging`
    // are the renderer's mesh-instance stream.
    void render(const RenderCamera& camera, const DrawList& list, const DirectionalLight& light,
                glm::ivec2 viewport, MaterialBinding& binding, RenderStats& stats,
                GLuint instanceBuffer, std::vector<MeshInstance>& staging);

    // Whether this frame's map is drawn, for shaders to sample.
    bool ready() const { return ready_; }
    GLuint texture() const { return texture_; }
    const glm::mat4& lightViewProj() const { return lightViewProj_; }
    // The side of one texel of the map in texture coordinates.
    float texel() const;

private:
    // (Re)allocates the map at the asked resolution; turns shadows off if the GL cannot.
    void ensureTarget();
    // Fits the light's projection around the part of the view that receives shadows.
    void fitLight(const RenderCamera& camera, const DirectionalLight& light, float aspect);

    int resolution_ = 2048;
    int allocatedResolution_ = 0;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    bool ready_ = false;
    glm::mat4 lightViewProj_{1.0f};
    std::shared_ptr<const Shader> depthShader_;
    std::vector<const DrawItem*> casters_;
};

}  // namespace kiln
