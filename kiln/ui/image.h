// Image: a sprite (or plain colour, without one) stretched over its object's rectangle. A
// filled image shows only a share of it: fillAmount, from 0 (nothing) to 1 (all), cut from the
// fill origin, with the sprite cut at the same place rather than squeezed.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "kiln/core/enum_names.h"
#include "kiln/ui/graphic.h"

namespace kiln {
struct Sprite;
}

namespace kiln::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
// Where a fill starts: left (Horizontal) or bottom (Vertical) for Start; right or top for End.
enum class FillOrigin { Start, End };

// The part of an image that shows: a rectangle (x, y, width, height) and its texture
// coordinates (u0, v0, u1, v1).
struct ImageQuad {
    glm::vec4 rect;
    glm::vec4 uv;
};

class Image : public Graphic {
public:
    static void describe(TypeBuilder<Image>& type);

    Image() : Graphic(glm::vec4(1.0f)) {}

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    // Shares the sprite (and the sheet it belongs to); null draws the plain colour.
    void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    // 0..1: values outside are clamped, when set and when read.
    float fillAmount() const;
    void setFillAmount(float amount);

    // What this image shows of `rect` with its sprite's texture coordinates `uv`; false when it
    // shows nothing (a fill of 0).
    bool geometry(glm::vec4 rect, glm::vec4 uv, ImageQuad& out) const;

    void draw(SpriteBatch& batch, const GraphicPlacement& placement) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Start;
    float fillAmount_ = 1.0f;
};

}  // namespace kiln::ui

namespace kiln {

template <>
struct EnumNames<ui::ImageType> {
    static constexpr const char* names[] = {"Simple", "Filled"};
};

template <>
struct EnumNames<ui::FillMethod> {
    static constexpr const char* names[] = {"Horizontal", "Vertical"};
};

template <>
struct EnumNames<ui::FillOrigin> {
    static constexpr const char* names[] = {"Start", "End"};
};

}  // namespace kiln
