// Font files, read and then used as a text uses them: metrics, advances and kerning of
// characters in and out of the font, and the glyphs baked at two sizes. The seeds are small
// subsets of the game's DejaVu Sans with each kind of character map, kerning and glyph offsets
// the reader meets (format 0, 4, 6 and 12 maps; 'GPOS' pairs by glyph and by class, a 'kern'
// table; short and long offsets; a composite glyph; a collection).
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "kiln/ui/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    std::string error;
    const auto font = kiln::ui::Font::parse(std::vector<unsigned char>(data, data + size),
                                            "assets/fonts/fuzz.ttf", error);
    if (!font) return 0;
    constexpr char32_t kCharacters[] = {U'A',    U'V',   U'T',     U'o',     U'a',
                                        U'0',    0xE9,   0x20AC,   0x2026,   0x2603,
                                        0x1F600, 0xFFFF, 0x10FFFF, 0x110000, 0xFFFFFFFF};
    float sum = font->lineHeight(24.0f);
    for (char32_t left : kCharacters) {
        sum += font->advance(left, 24.0f) + static_cast<float>(font->has(left));
        for (char32_t right : kCharacters) sum += font->kerning(left, right, 24.0f);
    }
    volatile float measured = sum;  // the reads stay, however much is inlined
    (void)measured;
    font->atlas(kiln::ui::Font::kMinPixelSize);
    font->atlas(40);
    return 0;
}
