/*
 * Registers a skin's fields and picks the material for a ball from its id.
 */
#include "game/core/skin.h"

#include "kiln/core/type_registry.h"
#include "kiln/render/render_fields.h"

void Skin::describe(kiln::TypeBuilder<Skin>& type) {
    type.field("title", &Skin::title)
        .field("price", &Skin::price)
        .field("glassColor", &Skin::glassColor)
        .field("ballMaterials", &Skin::ballMaterials);
}

std::shared_ptr<kiln::Material> Skin::MaterialFor(std::uint32_t p_ballId) const {
    if (ballMaterials.empty()) return nullptr;
    // With 3 materials, ids 3, 4 and 5 take places 0, 1 and 2. The empty check above also keeps
    // this from dividing by zero.
    return ballMaterials[p_ballId % ballMaterials.size()];
}
