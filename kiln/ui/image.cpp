/*
 * Works out which part of an image shows and passes it to the base class for drawing. draw() picks
 * the texture and its coordinates, geometry() cuts rectangle and coordinates by the same share,
 * and addPlaced() puts the result on the target.
 */
#include "kiln/ui/image.h"

#include <algorithm>

#include "kiln/core/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/ui_fields.h"

namespace kiln::ui {

void Image::describe(TypeBuilder<Image>& type) {
    type.inherits<Graphic>()
        .field("sprite", &Image::sprite_)
        .field("type", &Image::type_)
        .field("fillMethod", &Image::fillMethod_)
        .field("fillOrigin", &Image::fillOrigin_)
        .field("fillAmount", &Image::fillAmount_);
}

float Image::fillAmount() const {
    // The field is registered by member pointer, which bypasses the setter, so reading clamps too.
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::geometry(glm::vec4 rect, glm::vec4 uv, ImageQuad& out) const {
    out = {rect, uv};
    if (type_ == ImageType::Simple) return true;
    const float amount = fillAmount();
    if (amount <= 0.0f) return false;
    // Axis 0 cuts the width (x, u), axis 1 the height (y, v).
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    const float kept = rect[2 + axis] * amount;
    const float uvLow = uv[axis];
    const float uvHigh = uv[2 + axis];
    // Example: x 10, width 200, u from 0 to 0.5 and amount 0.25 keep 50 units. From Start, u ends
    // at 0.125; from End, x becomes 160 and u starts at 0.375.
    if (fillOrigin_ == FillOrigin::Start) {
        out.uv[2 + axis] = uvLow + (uvHigh - uvLow) * amount;
    } else {
        out.rect[axis] = rect[axis] + rect[2 + axis] - kept;
        out.uv[axis] = uvHigh - (uvHigh - uvLow) * amount;
    }
    out.rect[2 + axis] = kept;
    return true;
}

void Image::draw(SpriteBatch& batch, const GraphicPlacement& placement) const {
    // A sprite without a texture is drawn as plain colour, like no sprite.
    const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
    const glm::vec4 uv = texture ? sprite_->uvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    ImageQuad quad;
    if (geometry(placement.localRect, uv, quad)) {
        addPlaced(batch, placement, texture, quad.rect, quad.uv, drawColor(placement));
    }
}

}  // namespace kiln::ui
