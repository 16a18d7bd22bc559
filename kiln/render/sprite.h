// Sprite: a named rectangle of a texture, with the pivot it is placed by.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace kiln {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Pixels of the texture, origin at its bottom-left: x, y, width, height.
    glm::vec4 rect{0.0f};
    glm::vec2 pivot{0.5f};  // 0..1 within the rectangle

    // Texture coordinates of the rectangle: u0, v0, u1, v1.
    glm::vec4 uvRect() const;
    glm::vec2 size() const { return {rect.z, rect.w}; }
};

}  // namespace kiln
