/*
 * Appends draws in call order, keeping the addresses of meshes, materials and emitters but copies
 * of matrix and colour, which the caller may therefore change straight after adding.
 */
#include "kiln/render/draw_list.h"

namespace kiln {

void DrawList::clear() {
    items_.clear();
    particles_.clear();
}

void DrawList::add(const Mesh& mesh, const Material& material, const glm::mat4& world,
                   std::uint32_t layerBit, bool castShadows, glm::vec4 color) {
    items_.push_back({&mesh, &material, world, color, layerBit, castShadows});
}

void DrawList::addParticles(const ParticleEmitter& emitter, const Material& material,
                            std::uint32_t layerBit) {
    particles_.push_back({&emitter, &material, layerBit});
}

}  // namespace kiln
