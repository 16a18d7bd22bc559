// DrawList: what one frame draws, filled by the scene traversal and consumed by the Renderer.
// It holds plain pointers: everything added must stay alive until the frame is drawn.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace kiln {

class Mesh;
class Material;
class ParticleEmitter;

struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 world;
    glm::vec4 color;  // multiplies the material's colour; white leaves it alone
    std::uint32_t layerBit;
    bool castShadows;
};

struct ParticleDraw {
    const ParticleEmitter* emitter;
    const Material* material;
    std::uint32_t layerBit;
};

class DrawList {
public:
    // Forgets the items but keeps the memory, so a steady scene allocates nothing per frame.
    void clear();
    void add(const Mesh& mesh, const Material& material, const glm::mat4& world,
             std::uint32_t layerBit = 1u, bool castShadows = true,
             glm::vec4 color = glm::vec4(1.0f));
    void addParticles(const ParticleEmitter& emitter, const Material& material,
                      std::uint32_t layerBit = 1u);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<ParticleDraw>& particles() const { return particles_; }

private:
    std::vector<DrawItem> items_;
    std::vector<ParticleDraw> particles_;
};

}  // namespace kiln
