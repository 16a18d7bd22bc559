/*
 * Registers the fields that graphics share, clamps alpha, and turns rectangles in node units into
 * quads for the sprite batch.
 */
#include "kiln/ui/graphic.h"

#include <algorithm>
#include <utility>

#include "kiln/core/type_registry.h"
#include "kiln/render/sprite_batch.h"

namespace kiln::ui {

void Graphic::describe(TypeBuilder<Graphic>& type) {
    type.field("color", &Graphic::color_).field("raycastTarget", &Graphic::raycastTarget_);
}

void Graphic::setAlpha(float alpha) {
    color_.a = std::clamp(alpha, 0.0f, 1.0f);
}

void Graphic::addPlaced(SpriteBatch& batch, const GraphicPlacement& placement,
                        const Texture* texture, glm::vec4 local, glm::vec4 uv, glm::vec4 color) {
    glm::vec2 corner = placement.offset + placement.scale * glm::vec2(local);
    glm::vec2 size = placement.scale * glm::vec2(local.z, local.w);
    // The batch wants a positive size: a mirrored rectangle swaps its texture coordinates.
    for (int axis = 0; axis < 2; ++axis) {
        // Example: x 5 and width 10 with scale -2 and offset 100 give corner 90 and size -20; the
        // corner moves to 70, the size becomes 20, and u0 and u1 trade places.
        if (size[axis] < 0.0f) {
            corner[axis] += size[axis];
            size[axis] = -size[axis];
            std::swap(uv[axis], uv[2 + axis]);
        }
    }
    batch.add(texture, {corner, size}, uv, color);
}

}  // namespace kiln::ui
