/*
 * Damages copies of the default font in small, exact ways and checks that parsing refuses each
 * with a message naming the problem, or accepts the font and leaves out the glyphs it cannot use.
 * A helper class holds the file's bytes and finds fields through the font's own table directory,
 * so each edit depends on the structures it passes through still being readable. Several offsets
 * and expected numbers, such as the 6253 glyphs and the fifth character map record, belong to this
 * particular font and must be revised if it is replaced.
 */
#include "kiln/ui/truetype_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "kiln/base/log.h"
#include "kiln/render/texture.h"
#include "kiln/ui/font.h"

namespace kiln::test {
namespace {

// The game's font as bytes, with the few edits the damage cases make: fields of its tables by
// tag, glyphs by number.
class FontBytes {
public:
    // If the file cannot be opened the bytes stay empty, and the first field access throws instead
    // of reading outside the buffer.
    FontBytes() {
        std::ifstream in(std::string(ORBEL_ASSETS_DIR) + "/" + std::string(ui::Font::kDefaultAsset),
                         std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Font fields are big-endian: bytes 12 34 read as 0x1234. Access through at() makes an offset
    // past the end throw, which also stops a misplaced edit.
    std::uint32_t u16(std::size_t at) const { return bytes.at(at) << 8 | bytes.at(at + 1); }
    std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
    // Keeps the low 16 bits of the value and drops the rest.
    void setU16(std::size_t at, std::uint32_t value) {
        bytes.at(at) = static_cast<std::uint8_t>(value >> 8);
        bytes.at(at + 1) = static_cast<std::uint8_t>(value);
    }
    void setU32(std::size_t at, std::uint32_t value) {
        setU16(at, value >> 16);
        setU16(at + 2, value & 0xFFFF);
    }

    // The directory record of a table, and where the table starts.
    std::size_t record(const char* tag) const {
        for (std::size_t i = 0; i < u16(4); ++i) {
            // The directory starts after a 12-byte header with 16 bytes per table, so record 2 is
            // at byte 44. Within a record the tag comes first, the table's offset is at +8 and its
            // length at +12; the cases below patch the last two.
            const std::size_t at = 12 + 16 * i;
            if (std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
                return at;
            }
        }
        throw std::runtime_error(std::string("no table ") + tag);
    }
    std::size_t table(const char* tag) const { return u32(record(tag) + 8); }

    // Where a glyph's data starts in the file (the shipped font has long glyph offsets).
    std::size_t glyph(std::size_t number) const {
        // Long offsets take 4 bytes per glyph and count from the start of the glyph table, not of
        // the file.
        return table("glyf") + u32(table("loca") + 4 * number);
    }
    std::size_t glyphCount() const { return u16(table("maxp") + 4); }
    // The sign matters: a glyph built from components stores a negative count, so 0xFFFF must read
    // as -1 and not as 65535.
    std::int16_t contours(std::size_t number) const {
        return static_cast<std::int16_t>(u16(glyph(number)));
    }
    // The first `count` glyphs with outlines that are (or are not) made of components.
    std::vector<std::size_t> glyphs(bool composite, std::size_t count) const {
        std::vector<std::size_t> found;
        for (std::size_t g = 0; g < glyphCount() && found.size() < count; ++g) {
            // A glyph without outlines has the same offset as its successor. It must be skipped,
            // since reading its contour count would read the next glyph's data. The offset table
            // has one entry more than there are glyphs, so the last glyph can be compared too.
            const bool empty = u32(table("loca") + 4 * g) == u32(table("loca") + 4 * g + 4);
            if (!empty && (contours(g) < 0) == composite && contours(g) != 0) found.push_back(g);
        }
        return found;
    }
    // The character map stb_truetype reads: with the full-repertoire map hidden, the last one is
    // the BMP map of format 4.
    std::size_t format4Map() {
        const std::size_t cmap = table("cmap");
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < u16(cmap + 2); ++i) {
            // Each 8-byte record holds platform, encoding and a 32-bit offset counted from the
            // start of the character map table. The result stays 0 if no record has platform 3 and
            // encoding 1.
            const std::size_t at = cmap + 4 + 8 * i;
            if (u16(at) == 3 && u16(at + 2) == 10) setU16(at, 7);  // an unknown platform
            if (u16(at) == 3 && u16(at + 2) == 1) chosen = cmap + u32(at + 4);
        }
        return chosen;
    }

    std::vector<std::uint8_t> bytes;
};

std::shared_ptr<const ui::Font> parse(const FontBytes& font, std::string& error) {
    return ui::Font::parse(font.bytes, "assets/fonts/damaged.ttf", error);
}

TEST(TrueTypeCheckTest, TheShippedFontsAreSound) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        std::ifstream in(std::string(ORBEL_ASSETS_DIR) + "/fonts/" + name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        EXPECT_EQ(ui::trueTypeProblem(bytes), "") << name;
    }
}

struct DamageCase {
    const char* name;
    std::function<void(FontBytes&)> damage;
    const char* problem;  // part of the error line after the file's name
};

TEST(TrueTypeCheckTest, DamagedFontsAreRefusedWithWhatIsWrong) {
    const FontBytes shipped;
    // Some expected numbers follow from the edits. 100 bytes of 4-byte offsets are 25 entries. A
    // glyph ends where the next one starts, so raising entry 40 is reported against glyph 39. A
    // file of 11 bytes is one short of the header.
    const std::vector<DamageCase> cases = {
        {"a header only", [](FontBytes& f) { f.bytes.resize(11); }, "not a TrueType font"},
        {"cut at 2 %", [](FontBytes& f) { f.bytes.resize(f.bytes.size() / 50); },
         "runs past the end of the file"},
        {"cut at 30 %", [](FontBytes& f) { f.bytes.resize(f.bytes.size() * 3 / 10); },
         "the 'glyf' table (557508 bytes at byte 56648) runs past the end of the file"},
        {"cut at 99 %", [](FontBytes& f) { f.bytes.resize(f.bytes.size() * 99 / 100); },
         "runs past the end of the file"},
        {"more tables listed than held", [](FontBytes& f) { f.setU16(4, 0xFFFF); },
         "the table directory lists 65535 tables, more than the file holds"},
        {"a table at a far offset",
         [](FontBytes& f) { f.setU32(f.record("hmtx") + 8, 0x7FFFFFF0); }, "the 'hmtx' table"},
        {"CFF outlines", [](FontBytes& f) { f.setU32(0, 0x4F54544F); }, "CFF outlines"},
        {"no character map", [](FontBytes& f) { f.bytes[f.record("cmap")] = 'x'; },
         "no 'cmap' table"},
        {"0 units per em", [](FontBytes& f) { f.setU16(f.table("head") + 18, 0); },
         "the 'head' table's units per em are 0 (16 to 16384 expected)"},
        {"glyph offset format 2", [](FontBytes& f) { f.setU16(f.table("head") + 50, 2); },
         "glyph offset format is 2"},
        {"no horizontal metrics", [](FontBytes& f) { f.setU16(f.table("hhea") + 34, 0); },
         "the 'hhea' table counts no horizontal metrics"},
        {"metrics cut short", [](FontBytes& f) { f.setU32(f.record("hmtx") + 12, 100); },
         "the 'hmtx' table holds 100 bytes, fewer than the"},
        {"more glyphs than offsets", [](FontBytes& f) { f.setU32(f.record("loca") + 12, 100); },
         "the 'loca' table holds 25 glyph offsets, fewer than the font's 6253 glyphs need"},
        {"a glyph beyond its table",
         [](FontBytes& f) { f.setU32(f.table("loca") + 4 * 40, 0x00FFFFFF); },
         "glyph 39 runs from byte"},
        {"a glyph's instructions past its end",
         [](FontBytes& f) {
             const std::size_t g = f.glyphs(false, 1).front();
             // A simple glyph has a 10-byte header, then 2 bytes per contour end point, then its
             // instruction length. For two contours that length is at +14; 65535 claims more bytes
             // than the glyph has.
             f.setU16(f.glyph(g) + 10 + 2 * static_cast<std::size_t>(f.contours(g)), 0xFFFF);
         },
         "run past its end"},
        {"contour end points that fall",
         [](FontBytes& f) {
             for (std::size_t g : f.glyphs(false, 200)) {
                 // With a single contour, the field at +12 would be the instruction length, and
                 // the edit would cause a different error.
                 if (f.contours(g) < 2) continue;
                 f.setU16(f.glyph(g) + 12, 0);  // the second contour ends at point 0
                 return;
             }
         },
         "its contours' end points do not rise"},
        {"a component that is its own glyph",
         [](FontBytes& f) {
             const std::size_t g = f.glyphs(true, 1).front();
             // In a composite glyph the first component's flags are at +10 and its glyph number at
             // +12, so this makes the shortest possible loop.
             f.setU16(f.glyph(g) + 12, static_cast<std::uint32_t>(g));
         },
         "its components lead back to itself"},
        {"components nested 17 deep",
         [](FontBytes& f) {
             // For the limit of 16 named in the message this takes 18 glyphs and links each to the
             // next, which makes 17 steps. The glyphs are collected before the first edit, and the
             // last keeps its own components.
             const auto chain = f.glyphs(true, kiln::ui::kMostComponentDepth + 2);
             for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                 f.setU16(f.glyph(chain[i]) + 12, static_cast<std::uint32_t>(chain[i + 1]));
             }
         },
         "components nest more than 16 deep"},
        {"a component placed by matching points",
         [](FontBytes& f) {
             const std::size_t at = f.glyph(f.glyphs(true, 1).front()) + 10;
             // Bit 2 says that the two arguments are x and y offsets; without it they are point
             // numbers to be matched.
             f.setU16(at, f.u16(at) & ~2u);
         },
         "placed by matching points, which is not supported"},
        {"a component moved out of range",
         [](FontBytes& f) {
             for (std::size_t g : f.glyphs(true, 200)) {
                 const std::size_t at = f.glyph(g) + 10;
                 // The mask covers the word-size bit (1) and the three scale bits (8, 0x40, 0x80);
                 // a result of 1 means word offsets and no scale. Byte-sized offsets would leave
                 // no room for the 16-bit value written below.
                 if ((f.u16(at) & 0xC9u) != 1u) continue;  // offsets as words, no scale
                 f.setU16(at + 4, 32767);
                 return;
             }
         },
         "a component is moved beyond the coordinates a glyph holds"},
        {"a character map past its table",
         [](FontBytes& f) { f.setU32(f.table("cmap") + 4 + 8 * 4 + 4, 0x00FFFFFF); },
         "the 'cmap' table"},
        {"a character map of format 2", [](FontBytes& f) { f.setU16(f.format4Map(), 2); },
         "Unicode map has format 2, which is not read"},
        {"search fields that lie", [](FontBytes& f) { f.setU16(f.format4Map() + 8, 0xFFFE); },
         "its search fields do not fit its"},
        {"a glyph range past the map",
         [](FontBytes& f) {
             const std::size_t map = f.format4Map();
             const std::size_t segments = f.u16(map + 6) / 2;
             // The map's arrays hold 2 bytes per segment, and the range offsets start at 16 + 6
             // times the segment count: byte 34 for three segments. A range offset counts from its
             // own position, so 0xFFF0 points far beyond the table.
             f.setU16(map + 16 + 6 * segments, 0xFFF0);  // the first segment's glyph range
         },
         "the 'cmap' table"},
        {"more character groups than held",
         [](FontBytes& f) {
             const std::size_t cmap = f.table("cmap");
             // The group count is at +12 of this map. At 12 bytes per group, the count written
             // here would need 3 GiB.
             f.setU32(cmap + f.u32(cmap + 4 + 8 * 4 + 4) + 12, 0x10000000);
         },
         "the 'cmap' table"},
        {"kerning lookups past their table",
         [](FontBytes& f) { f.setU16(f.table("GPOS") + 8, 0xFFFF); }, "the 'GPOS' table"},
        {"kerning classes past their table",
         [](FontBytes& f) {
             const std::size_t gpos = f.table("GPOS");
             const std::size_t lookups = gpos + f.u16(gpos + 8);
             for (std::size_t i = 0; i < f.u16(lookups); ++i) {
                 const std::size_t lookup = lookups + f.u16(lookups + 2 + 2 * i);
                 // Type 2 lookups adjust pairs of glyphs, which is where kerning classes are
                 // stored; other types lay out their subtables differently.
                 if (f.u16(lookup) != 2) continue;
                 const std::size_t pairs = lookup + f.u16(lookup + 6);
                 f.setU16(pairs + 12, 0xFFFF);  // class 1 count
                 return;
             }
         },
         "the 'GPOS' table"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's damage out of the next.
        FontBytes font = shipped;
        c.damage(font);
        std::string error;
        EXPECT_EQ(parse(font, error), nullptr);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's name.
        EXPECT_EQ(error.rfind("assets/fonts/damaged.ttf: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST(TrueTypeCheckTest, CharactersMappedToGlyphsTheFontLacksDrawAsMissing) {
    FontBytes font;
    const std::size_t map = font.format4Map();
    const std::size_t segments = font.u16(map + 6) / 2;
    // Every segment of the map shifted far past the font's 6253 glyphs.
    for (std::size_t k = 0; k < segments; ++k) {
        // With a range offset of 0, the glyph number is the character code plus the delta, modulo
        // 65536. For "A" that is 0x41 + 0x7000 = 28737, well above 6253.
        font.setU16(map + 16 + 4 * segments + 2 * k, 0x7000);  // idDelta
        font.setU16(map + 16 + 6 * segments + 2 * k, 0);       // no glyph array
    }
    std::string error;
    const auto parsed = parse(font, error);
    // The map is still well formed, so the font loads; the bad glyph numbers are dealt with
    // character by character.
    ASSERT_TRUE(parsed) << error;
    EXPECT_FALSE(parsed->has(U'A'));
    // 0xFFFFFFFF is not a Unicode character, so its advance is the one used for missing
    // characters, and "A" must now have the same.
    EXPECT_EQ(parsed->advance(U'A', 20), parsed->advance(0xFFFFFFFF, 20));
    EXPECT_EQ(parsed->kerning(U'A', U'V', 20), 0.0f);
    EXPECT_EQ(parsed->atlas(20).find(U'A'), nullptr);
}

TEST(TrueTypeCheckTest, GlyphsTooLargeForTheAtlasAreLeftOutWithOneLine) {
    FontBytes font;
    // 16 is the smallest value the check accepts, so the font still parses. Outlines are scaled by
    // pixel size over units per em, and 2048 / 16 gives the factor of 128.
    font.setU16(font.table("head") + 18, 16);  // 128 times the shipped size
    std::string error;
    const auto parsed = parse(font, error);
    ASSERT_TRUE(parsed) << error;
    LogCapture capture;
    const ui::GlyphAtlas& atlas = parsed->atlas(ui::Font::kMaxPixelSize);
    EXPECT_LE(atlas.texture()->width(), ui::Font::kMaxAtlasSide);
    EXPECT_EQ(atlas.find(U'W'), nullptr);
    // However many glyphs are left out, baking logs one line for the whole atlas, and that line
    // names the font file.
    EXPECT_EQ(capture.countContaining("are not drawn"), 1u)
        << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.countContaining("assets/fonts/damaged.ttf"), 1u);
}

}  // namespace
}  // namespace kiln::test
