/*
 * Turns UTF-8 text into glyph positions in a rectangle. The bytes are decoded to code points,
 * characters the font lacks are replaced, each paragraph is cut into line ranges, and the ranges
 * are then placed by alignment. Ranges are indices into the decoded string, so that string must
 * not change once breaking has begun.
 */
#include "kiln/ui/text_layout.h"

#include <cstdint>

#include "kiln/ui/font.h"

namespace kiln::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// An empty range is valid and stands for a blank line, which still takes up a line's height.
struct LineRange {
    std::size_t begin;
    std::size_t end;  // exclusive, trailing spaces dropped
};

// Holds references to the font and the text, so both have to outlive it.
class Measure {
public:
    Measure(const Font& font, const std::u32string& text, float size)
        : font_(font), text_(text), size_(size) {}

    // Advance of text[i] following text[i - 1] on the same line.
    float step(std::size_t lineBegin, std::size_t i) const {
        float width = font_.advance(text_[i], size_);
        // The first character of a line gets no kerning, since the one before it is on another
        // line or does not exist.
        if (i > lineBegin) width += font_.kerning(text_[i - 1], text_[i], size_);
        return width;
    }
    float width(LineRange line) const {
        float total = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) total += step(line.begin, i);
        return total;
    }

private:
    const Font& font_;
    const std::u32string& text_;
    float size_;
};

// Never goes below `begin`, so a line of nothing but spaces becomes an empty range.
std::size_t trimEnd(const std::u32string& text, std::size_t begin, std::size_t end) {
    while (end > begin && text[end - 1] == U' ') --end;
    return end;
}

// Breaks one paragraph (no "\n" inside) into lines.
void breakParagraph(const std::u32string& text, std::size_t begin, std::size_t end,
                    const Measure& measure, float maxWidth, bool wrap,
                    std::vector<LineRange>& lines) {
    // x is the width of the line so far, and lastSpace the latest place where it could be broken.
    std::size_t lineBegin = begin;
    float x = 0.0f;
    std::size_t lastSpace = std::u32string::npos;
    for (std::size_t i = begin; i < end;) {
        const float step = measure.step(lineBegin, i);
        // Spaces never cause a break themselves, so they may hang past the edge. Without a space
        // on the line there is nowhere to break, and the word runs on.
        if (wrap && text[i] != U' ' && x + step > maxWidth && lastSpace != std::u32string::npos) {
            lines.push_back({lineBegin, trimEnd(text, lineBegin, lastSpace)});
            lineBegin = lastSpace + 1;
            while (lineBegin < end && text[lineBegin] == U' ') ++lineBegin;
            // Goes back to the start of the word that did not fit and measures it again from zero.
            // In "aa bb" where the second b is too wide, the first line is "aa" and i returns from
            // 4 to 3.
            i = lineBegin;
            x = 0.0f;
            lastSpace = std::u32string::npos;
            continue;
        }
        if (text[i] == U' ') lastSpace = i;
        x += step;
        ++i;
    }
    // Runs for an empty paragraph too, so every paragraph yields at least one line.
    lines.push_back({lineBegin, trimEnd(text, lineBegin, end)});
}

}  // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // The high bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
            out.push_back(kReplacement);
            // Skips a single byte, so decoding picks up again at the next byte that can start a
            // character.
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte. For E2 82 AC the length is 3: 0xE2 & 0x0F is
        // 0x2, the next byte makes it 0x82 and the last 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong; surrogates and values above 0x10FFFF are refused
        // as well.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

TextLayout layoutText(const Font& font, std::string_view utf8, glm::vec4 rect,
                      const TextStyle& style) {
    std::u32string text = decodeUtf8(utf8);
    for (char32_t& c : text) {
        // A tab or a no-break space becomes one plain space, so lines can break there.
        if (c == U'\t' || c == 0xA0) c = U' ';
        if (c != U'\n' && !font.has(c)) c = U'?';
    }
    const float size = style.fontSize;
    const Measure measure(font, text, size);

    std::vector<LineRange> ranges;
    std::size_t paragraph = 0;
    // Runs one step past the end to close the last paragraph. Empty text therefore gives one empty
    // line, and ranges.size() - 1 below cannot wrap around.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            breakParagraph(text, paragraph, i, measure, rect.z, style.wrap, ranges);
            paragraph = i + 1;
        }
    }

    // Relies on the enumeration's order, three columns to a row: LowerCenter is 7, so column 1 and
    // row 2.
    const int column = static_cast<int>(style.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(style.alignment) / 3;     // upper, middle, lower
    const float lineHeight = font.lineHeight(size) * style.lineSpacing;
    const float ascent = font.ascent(size);
    const float descent = font.descent(size);
    // From the top of the first line to the bottom of the last. With ascent 12, descent -3, line
    // height 18 and three lines it is 12 + 3 + 36 = 51.
    const float block = ascent - descent + lineHeight * static_cast<float>(ranges.size() - 1);
    const float top = rect.y + rect.w;
    float firstBaseline = top - ascent;
    // A block taller than the rectangle makes this negative, so the text sticks out equally above
    // and below.
    if (row == 1) firstBaseline -= (rect.w - block) * 0.5f;
    if (row == 2) firstBaseline -= rect.w - block;

    TextLayout layout;
    layout.lines.reserve(ranges.size());
    for (std::size_t n = 0; n < ranges.size(); ++n) {
        const LineRange line = ranges[n];
        const float width = measure.width(line);
        float x = rect.x;
        if (column == 1) x += (rect.z - width) * 0.5f;
        if (column == 2) x += rect.z - width;
        const float baseline = firstBaseline - lineHeight * static_cast<float>(n);
        layout.lines.push_back({{x, baseline}, width});
        float pen = x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Adds the same kerning and advances as Measure, so the pen ends at the width used for
            // alignment.
            if (i > line.begin) pen += font.kerning(text[i - 1], text[i], size);
            if (text[i] != U' ') layout.glyphs.push_back({text[i], {pen, baseline}});
            pen += font.advance(text[i], size);
        }
    }
    return layout;
}

}  // namespace kiln::ui
