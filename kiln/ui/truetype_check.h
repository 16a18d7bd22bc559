// The check a font file passes before stb_truetype sees it. stb_truetype trusts every offset,
// count and length in a font: a file cut short or damaged makes it read far outside the file,
// recurse without end or write past its own buffers. The check walks the file the way
// stb_truetype will for what Font asks of it (the table directory, the character map, the
// horizontal metrics, every glyph's outline and its components, the kerning tables) and refuses
// anything that would take a read outside its table.
//
// What is refused beyond the bounds: outlines stb_truetype cannot draw (CFF, Type 1), character
// map formats it does not read, composite glyphs placed by matching points, components nested more
// than kMostComponentDepth deep or leading back to themselves, glyphs of more points than TrueType
// can number, and components moved beyond the coordinates a glyph holds.
//
// A sound font still maps characters to any glyph number it likes: Font keeps glyph numbers
// below the font's glyph count itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kiln::ui {

// How deep components may nest inside composite glyphs (fonts nest two or three deep).
inline constexpr int kMostComponentDepth = 16;

// What is wrong with the font file, as the reader would say it after the file's name ("the
// 'glyf' table, glyph 37: its outline runs past the glyph's end"); empty for a sound font.
std::string trueTypeProblem(std::span<const std::uint8_t> file);

}  // namespace kiln::ui
