// SpriteBatch: textured, tinted rectangles collected for one draw on top of the scene (the UI
// draws through it). Rectangles are in screen pixels, origin at the bottom-left, unless the
// batch is drawn with a matrix of its own (world-space canvases).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace kiln {

class Texture;
struct Sprite;

class SpriteBatch {
public:
    struct Quad {
        const Texture* texture;
        glm::vec4 rect;    // x, y, width, height
        glm::vec4 uvRect;  // u0, v0, u1, v1
        glm::vec4 color;
    };

    void clear() { quads_.clear(); }
    // Drops the quads from `count` on; a count beyond the end keeps them all.
    void truncate(std::size_t count) {
        if (count < quads_.size()) quads_.resize(count);
    }
    // Draws `texture` (white if null) over `rect`, showing `uvRect` of it. Quads draw in the
    // order they were added. The texture must outlive the draw.
    void add(const Texture* texture, glm::vec4 rect, glm::vec4 uvRect, glm::vec4 color);
    // Draws a sprite stretched over `rect`; a null sprite or one without texture draws `color`.
    void add(const Sprite* sprite, glm::vec4 rect, glm::vec4 color);

    const std::vector<Quad>& quads() const { return quads_; }

private:
    std::vector<Quad> quads_;
};

}  // namespace kiln
