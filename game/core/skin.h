// Skin: one look for the glass ball and its coloured balls, as the skins screen offers it: a name,
// a price in coins, a tint for the glass and the materials the coloured balls take in turn (their
// colours, and a pattern where a material has a texture). Each skin is an object under the main
// scene's SkinShop.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

namespace kiln {
class Material;
}  // namespace kiln

class Skin : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Skin>& type);

    std::string title;
    // Coins; 0 is free, owned from the start.
    int price = 0;
    // The glass material's colour; its alpha is how much the glass hides.
    glm::vec4 glassColor{0.85f, 0.95f, 1.0f, 0.16f};
    // Shared by every ball that takes one, so that the balls of a colour still draw together.
    std::vector<std::shared_ptr<kiln::Material>> ballMaterials;

    // The material the coloured ball with instance id `p_ballId` takes: the same one for a ball
    // however the others come and go. Nullptr when the skin lists none.
    std::shared_ptr<kiln::Material> MaterialFor(std::uint32_t p_ballId) const;
};
