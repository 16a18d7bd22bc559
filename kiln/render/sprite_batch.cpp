/*
 * Collects quads in the order they are added; the sprite overload reads texture and coordinates
 * from the sprite, then goes through the texture overload.
 */
#include "kiln/render/sprite_batch.h"

#include "kiln/render/sprite.h"

namespace kiln {

void SpriteBatch::add(const Texture* texture, glm::vec4 rect, glm::vec4 uvRect, glm::vec4 color) {
    quads_.push_back({texture, rect, uvRect, color});
}

void SpriteBatch::add(const Sprite* sprite, glm::vec4 rect, glm::vec4 color) {
    if (sprite && sprite->texture) {
        add(sprite->texture.get(), rect, sprite->uvRect(), color);
    } else {
        add(nullptr, rect, {0.0f, 0.0f, 1.0f, 1.0f}, color);
    }
}

}  // namespace kiln
