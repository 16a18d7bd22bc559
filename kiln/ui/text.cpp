/*
 * Draws a string as one quad for each visible glyph. Layout works in the node's units, while glyph
 * bitmaps come from an atlas baked in pixels; draw brings the two together by scaling each
 * bitmap's box back to units.
 */
#include "kiln/ui/text.h"

#include <cmath>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/font.h"
#include "kiln/ui/fonts.h"
#include "kiln/ui/ui_fields.h"

namespace kiln::ui {

void Text::describe(TypeBuilder<Text>& type) {
    type.inherits<Graphic>()
        .field("text", &Text::text_)
        .field("font", &Text::font_)
        .field("fontSize", &Text::fontSize_)
        .field("alignment", &Text::alignment_)
        .field("wrap", &Text::wrap_)
        .field("lineSpacing", &Text::lineSpacing_);
}

std::shared_ptr<const Font> Text::font() const {
    if (font_) return font_;
    // The default font is looked up on first need and kept. After a failure, reportedFont_ stops
    // further lookups, so a text drawn every frame logs the error once.
    if (!defaultFont_ && !reportedFont_) {
        std::string error;
        defaultFont_ = Fonts::of(engine()).font(Font::kDefaultAsset, error);
        if (!defaultFont_) {
            log::error(detail::describe(*this) + ": no font: " + error);
            reportedFont_ = true;
        }
    }
    return defaultFont_;
}

TextLayout Text::layout(glm::vec4 rect) const {
    const auto drawn = font();
    if (!drawn || text_.empty()) return {};
    return layoutText(*drawn, text_, rect, style());
}

void Text::draw(SpriteBatch& batch, const GraphicPlacement& placement) const {
    const auto drawn = font();
    if (!drawn || text_.empty() || fontSize_ <= 0.0f) return;
    const TextLayout laid = layout(placement.localRect);
    // Bake at the size the text shows at on screen; world-space canvases have no pixel size of
    // their own and bake at the font size.
    const float pixelsPerUnit = placement.pixelsPerUnit > 0.0f ? placement.pixelsPerUnit : 1.0f;
    const int pixelSize = static_cast<int>(std::lround(fontSize_ * pixelsPerUnit));
    const GlyphAtlas& atlas = drawn->atlas(pixelSize);
    // Uses the atlas's whole pixel size to undo the rounding: 20 units at 1.33 pixels per unit is
    // 26.6, baked at 27, and 20 / 27 units per pixel restores the 20 units.
    const float unitsPerPixel = fontSize_ / static_cast<float>(atlas.pixelSize());
    const glm::vec4 color = drawColor(placement);
    for (const PlacedGlyph& glyph : laid.glyphs) {
        const BakedGlyph* baked = atlas.find(glyph.codepoint);
        // Skipping a glyph does not shift the others, since each carries its own pen position.
        if (!baked) continue;
        const glm::vec4 local{glyph.pen + glm::vec2(baked->box) * unitsPerPixel,
                              glm::vec2(baked->box.z, baked->box.w) * unitsPerPixel};
        addPlaced(batch, placement, atlas.texture().get(), local, baked->uv, color);
    }
}

}  // namespace kiln::ui
