// Text: a string drawn in its object's rectangle with a TrueType font, at an em size in canvas
// units, in a colour, aligned to one of nine places. Without a font of its own it uses the
// default font under assets/ (Font::kDefaultAsset). Glyphs are baked at the size they show on
// screen, so texts stay sharp under any canvas scale.
#pragma once

#include <memory>
#include <string>

#include "kiln/ui/graphic.h"
#include "kiln/ui/text_layout.h"

namespace kiln::ui {

class Font;

class Text : public Graphic {
public:
    static void describe(TypeBuilder<Text>& type);

    Text() : Graphic(glm::vec4(0.196f, 0.196f, 0.196f, 1.0f)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // The font drawn with: its own, or the default one (nullptr when that cannot be read).
    std::shared_ptr<const Font> font() const;
    void setFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    TextStyle style() const { return {fontSize_, alignment_, wrap_, lineSpacing_}; }

    // Where the characters go in `rect` (x, y, width, height); empty without a font.
    TextLayout layout(glm::vec4 rect) const;

    void draw(SpriteBatch& batch, const GraphicPlacement& placement) const override;

private:
    std::string text_;
    std::shared_ptr<const Font> font_;
    float fontSize_ = 14.0f;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    mutable std::shared_ptr<const Font> defaultFont_;
    mutable bool reportedFont_ = false;  // the missing default font is logged once
};

}  // namespace kiln::ui
