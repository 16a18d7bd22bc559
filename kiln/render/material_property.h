// The value of one named material property: an integer, a float, a colour (linear RGBA, 0..1)
// or a texture.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <variant>

namespace kiln {

class Texture;

using PropertyValue = std::variant<int, float, glm::vec4, std::shared_ptr<Texture>>;

struct MaterialProperty {
    std::string name;
    PropertyValue value;
};

}  // namespace kiln
