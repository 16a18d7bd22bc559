/*
 * Turns the bytes of a TrueType font into scaled metrics and per-size glyph atlases. Parsing
 * checks the bytes, then hands them to stb_truetype, whose info structure keeps pointing into them
 * for the life of the font. Character lookups, for metrics and baking alike, go through one
 * function that maps anything unusable to glyph 0. Baking runs on the first request for a pixel
 * size: it measures each character's box, packs the boxes, rasterises their coverage, flips it
 * into a texture and records where each glyph landed.
 */
#include "kiln/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
// stb_truetype's asserts check its rasteriser's own arithmetic, which an outline reaching past
// its glyph's box upsets (its comments grant that an unlucky sound one can, too). Release builds
// drop them and the rasteriser clips what it writes; a damaged font must not stop a debug build.
#define STBTT_assert(x) static_cast<void>(0)
#include <stb/stb_truetype.h>

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/render/texture.h"
#include "kiln/ui/truetype_check.h"

namespace kiln::ui {
namespace {

// What the game writes: Latin-1 and the punctuation word processors put in, ascending.
const std::vector<char32_t>& bakedCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::vector<char32_t> list;
        for (char32_t c = 0x21; c <= 0x7E; ++c) list.push_back(c);
        for (char32_t c = 0xA1; c <= 0xFF; ++c) list.push_back(c);
        // Appended in ascending order because has() searches the list by bisection; a new
        // character must go in its sorted place.
        for (char32_t c :
             {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122}) {
            list.push_back(c);
        }
        return list;
    }();
    return characters;
}

// Spaces are absent from the baked list since they have no ink; has() accepts them through this
// test instead.
bool isSpace(char32_t c) {
    return c == U' ' || c == 0xA0;
}

struct PackedGlyph {
    char32_t codepoint;
    int glyph;
    int x0, y0, width, height;     // bitmap box, y down from the baseline
    int atlasX = -1, atlasY = -1;  // -1: not placed
};

// Rows of glyphs, tallest first, in a square of `side` texels; returns how many did not fit
// (those are left unplaced).
int packShelves(std::vector<PackedGlyph>& glyphs, int side) {
    constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
    int x = kPadding, y = kPadding, rowHeight = 0;
    int left = 0;
    for (PackedGlyph& glyph : glyphs) {
        // The same glyphs are packed again at each larger side, so positions from the previous try
        // are cleared first.
        glyph.atlasX = glyph.atlasY = -1;
        if (glyph.width + 2 * kPadding > side) {
            ++left;
            continue;
        }
        // With a side of 64, two glyphs 30 wide share a row: the first sits at x 1, the second at
        // 32 and ends at 62, leaving the padding texel. A third starts a new row below the tallest
        // glyph of this one.
        if (x + glyph.width + kPadding > side) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        // Too tall for what is left, but the loop goes on: a shorter glyph later in the list may
        // still fit.
        if (y + glyph.height + kPadding > side) {
            ++left;
            continue;
        }
        glyph.atlasX = x;
        glyph.atlasY = y;
        x += glyph.width + kPadding;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    return left;
}

}  // namespace

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
Font::~Font() = default;

std::shared_ptr<const Font> Font::parse(std::vector<unsigned char> data,
                                        const std::string& displayName, std::string& error) {
    // stb_truetype reads the file without knowing its length: the check comes first.
    if (const std::string problem = trueTypeProblem(data); !problem.empty()) {
        error = displayName + ": " + problem;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->name_ = displayName;
    // The bytes move into the font before stbtt_InitFont, which stores a pointer to them; data_
    // must not be resized or replaced afterwards.
    font->data_ = std::move(data);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->data_.data(), offset)) {
        error = displayName + ": not a TrueType font";
        return nullptr;
    }
    font->glyphCount_ = font->info_->numGlyphs;
    stbtt_GetFontVMetrics(font->info_.get(), &font->ascent_, &font->descent_, &font->lineGap_);
    return font;
}

std::shared_ptr<const Font> Font::fromAssets(const AssetReader& assets, std::string_view assetPath,
                                             std::string& error) {
    if (!checkAssetPath(assetPath, error)) return nullptr;
    auto data = assets.read(assetPath, error);
    if (!data) return nullptr;
    return parse(std::move(*data), assetDisplayName(assetPath), error);
}

// Pixels per font unit for an em of `size`: with 2048 units to the em and a size of 32 it is 1/64,
// so an advance of 1024 units becomes 16.
float Font::scale(float size) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), size);
}

int Font::glyph(char32_t codepoint) const {
    // Some character maps are read by the raw number: keep it a character.
    if (codepoint > 0x10FFFF) return 0;
    const int found = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    // A character map can name a glyph beyond the font's count; that becomes 0, like an unmapped
    // character.
    return found > 0 && found < glyphCount_ ? found : 0;
}

float Font::ascent(float size) const {
    return static_cast<float>(ascent_) * scale(size);
}

float Font::descent(float size) const {
    return static_cast<float>(descent_) * scale(size);
}

float Font::lineGap(float size) const {
    return static_cast<float>(lineGap_) * scale(size);
}

float Font::advance(char32_t codepoint, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * scale(size);
}

// An adjustment to add to the left character's advance, which does not include it; negative values
// pull the pair together.
float Font::kerning(char32_t left, char32_t right, float size) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), glyph(left), glyph(right))) *
           scale(size);
}

bool Font::has(char32_t codepoint) const {
    if (isSpace(codepoint)) return true;
    const auto& set = bakedCharacters();  // ascending
    return std::binary_search(set.begin(), set.end(), codepoint) && glyph(codepoint) != 0;
}

const GlyphAtlas& Font::atlas(int pixelSize) const {
    // Clamped before the lookup, so requests for 200 and 500 share the bake for 160. Entries stay
    // in the map, so a returned reference is valid as long as the font.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto& atlas = atlases_[pixelSize];
    if (!atlas) atlas = bake(pixelSize);
    return *atlas;
}

std::unique_ptr<GlyphAtlas> Font::bake(int pixelSize) const {
    const float s = scale(static_cast<float>(pixelSize));
    std::vector<PackedGlyph> glyphs;
    for (char32_t c : bakedCharacters()) {
        const int index = glyph(c);
        if (index == 0) continue;
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(info_.get(), index, s, s, &x0, &y0, &x1, &y1);
        // Glyphs without ink get no atlas entry; their advance still comes from the font.
        if (x1 <= x0 || y1 <= y0) continue;
        glyphs.push_back({c, index, x0, y0, x1 - x0, y1 - y0});
    }
    // Packing expects the tallest first, so that each row wastes little height; the stable sort
    // keeps equal heights in character order.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const PackedGlyph& a, const PackedGlyph& b) {
        return a.height > b.height;
    });
    int side = 64;
    int left = packShelves(glyphs, side);
    // Doubles from 64 until all glyphs fit or the side reaches kMaxAtlasSide.
    while (left > 0 && side < kMaxAtlasSide) {
        side *= 2;
        left = packShelves(glyphs, side);
    }
    if (left > 0) {
        // Only a damaged font has glyphs this large.
        log::error(name_ + ": " + std::to_string(left) + " glyphs at " + std::to_string(pixelSize) +
                   " pixels do not fit in a " + std::to_string(side) +
                   "-texel atlas and are not drawn");
        // Unplaced glyphs must go before rasterising: their position of -1 would put the write
        // outside the coverage buffer.
        std::erase_if(glyphs, [](const PackedGlyph& g) { return g.atlasX < 0; });
    }

    std::vector<unsigned char> coverage(static_cast<std::size_t>(side) * side, 0);
    for (const PackedGlyph& g : glyphs) {
        // Takes the same scale as the box measurement above, so the bitmap fills exactly the
        // rectangle that was packed; `side` is the row stride.
        stbtt_MakeGlyphBitmap(
            info_.get(), coverage.data() + static_cast<std::size_t>(g.atlasY) * side + g.atlasX,
            g.width, g.height, side, s, s, g.glyph);
    }
    // The rasteriser writes rows top down; textures keep the bottom row first.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::size_t to = (static_cast<std::size_t>(side - 1 - y) * side + x) * 4;
            // White with the coverage in alpha, so a tint alone decides the text's colour.
            rgba[to] = rgba[to + 1] = rgba[to + 2] = 255;
            rgba[to + 3] = coverage[static_cast<std::size_t>(y) * side + x];
        }
    }
    auto texture = std::make_shared<Texture>(name_ + "@" + std::to_string(pixelSize), side, side,
                                             std::move(rgba));
    texture->setWrap(TextureWrap::Clamp);

    std::unordered_map<char32_t, BakedGlyph> baked;
    const float texels = static_cast<float>(side);
    for (const PackedGlyph& g : glyphs) {
        BakedGlyph glyph;
        // Converts the y-down bitmap box to y up from the baseline: a y0 of -20 and a height of 25
        // give a bottom of -5, which is 5 pixels below the baseline, and a top of 20.
        glyph.box = {static_cast<float>(g.x0), static_cast<float>(-(g.y0 + g.height)),
                     static_cast<float>(g.width), static_cast<float>(g.height)};
        // Left, bottom, right and top, matching the flipped rows: in a 64-texel atlas, a glyph 25
        // high at atlasY 1 spans v from 38/64 to 63/64.
        glyph.uv = {static_cast<float>(g.atlasX) / texels,
                    static_cast<float>(side - g.atlasY - g.height) / texels,
                    static_cast<float>(g.atlasX + g.width) / texels,
                    static_cast<float>(side - g.atlasY) / texels};
        baked.emplace(g.codepoint, glyph);
    }
    return std::make_unique<GlyphAtlas>(pixelSize, std::move(texture), std::move(baked));
}

}  // namespace kiln::ui
