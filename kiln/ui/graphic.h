// Graphic: the base of UI components that draw (images, texts) over their object's rectangle.
// Its colour tints what it draws; its alpha fades it, through the tween library as well. A
// raycast target catches the pointer: it counts for the over-UI test and hides what lies under
// it from clicks, whatever its alpha.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/tween/alpha_target.h"

namespace kiln {
class SpriteBatch;
class Texture;
}  // namespace kiln

namespace kiln::ui {

// How one graphic is placed when it is drawn.
struct GraphicPlacement {
    glm::vec4 localRect;   // the object's rectangle in its node's units: x, y, width, height
    glm::vec2 offset;      // target position of the node's origin (pixels for overlays)
    glm::vec2 scale;       // target units per node unit
    float pixelsPerUnit;   // the canvas's pixels per unit, for crisp text; 0 in world space
    glm::vec4 colorScale;  // multiplies the colour: the canvas groups' alpha
};

class Graphic : public Component, public AlphaTarget {
public:
    static void describe(TypeBuilder<Graphic>& type);

    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }
    float alpha() const override { return color_.a; }
    // Clamped to 0..1.
    void setAlpha(float alpha) override;
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    // Multiplies the colour when drawn; buttons show their state through it.
    glm::vec4 tint() const { return tint_; }
    void setTint(glm::vec4 tint) { tint_ = tint; }

    // Adds this graphic's quads to `batch`.
    virtual void draw(SpriteBatch& batch, const GraphicPlacement& placement) const = 0;

protected:
    explicit Graphic(glm::vec4 color) : color_(color) {}

    // The colour to draw with: colour × tint × the placement's colour scale.
    glm::vec4 drawColor(const GraphicPlacement& placement) const {
        return color_ * tint_ * placement.colorScale;
    }
    // Adds `local` (x, y, width, height in the node's units) placed as `placement` says, showing
    // `uv` of `texture` (white when null); a negative scale mirrors it.
    static void addPlaced(SpriteBatch& batch, const GraphicPlacement& placement,
                          const Texture* texture, glm::vec4 local, glm::vec4 uv, glm::vec4 color);

private:
    glm::vec4 color_;
    bool raycastTarget_ = true;
    glm::vec4 tint_{1.0f};
};

}  // namespace kiln::ui
