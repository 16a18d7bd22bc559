// Text layout: where each character of a text goes in a rectangle, from a font's metrics alone
// (no rasterising). Lines break at "\n" and, when wrapping, at spaces before a word that would
// pass the right edge; a word longer than the line runs past it. Characters the font does not
// draw show as "?".
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/enum_names.h"

namespace kiln::ui {

class Font;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float fontSize = 14.0f;  // em size, in the rectangle's units
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiplies the font's line height
};

struct PlacedGlyph {
    char32_t codepoint;
    glm::vec2 pen;  // the glyph's origin on the baseline
};

struct TextLine {
    glm::vec2 start;  // left end of the baseline
    float width;      // without trailing spaces
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces take room but are not listed
    std::vector<TextLine> lines;
};

// `rect` is x, y, width, height with y up.
TextLayout layoutText(const Font& font, std::string_view utf8, glm::vec4 rect,
                      const TextStyle& style);

// UTF-8 to code points; a malformed sequence gives U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace kiln::ui

namespace kiln {

template <>
struct EnumNames<ui::TextAlignment> {
    static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

}  // namespace kiln
