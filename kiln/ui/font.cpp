#include "kiln/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "kiln/assets/asset_path.h"
#include "kiln/assets/asset_reader.h"
#include "kiln/render/texture.h"

namespace kiln::ui {
namespace {

// What the game writes: Latin-1 and the punctuation word processors put in, ascending.
const std::vector<char32_t>& bakedCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::vector<char32_t> list;
        for (char32_t c = 0x21; c <= 0x7E; ++c) list.push_back(c);
        for (char32_t c = 0xA1; c <= 0xFF; ++c) list.push_back(c);
        for (char32_t c :
             {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122}) {
            list.push_back(c);
        }
        return list;
    }();
    return characters;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == 0xA0;
}

struct PackedGlyph {
    char32_t codepoint;
    int x0, y0, width, height;  // bitmap box, y down from the baseline
    int atlasX = 0, atlasY = 0;
};

// Rows of glyphs, tallest first, in a square of `side` texels; false when they do not fit.
bool packShelves(std::vector<PackedGlyph>& glyphs, int side) {
    constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (PackedGlyph& glyph : glyphs) {
        if (x + glyph.width + kPadding > side) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        if (glyph.width + 2 * kPadding > side || y + glyph.height + kPadding > side) return false;
        glyph.atlasX = x;
        glyph.atlasY = y;
        x += glyph.width + kPadding;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    return true;
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<const Font> Font::parse(std::vector<unsigned char> data,
                                        const std::string& displayName, std::string& error) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = displayName;
    font->data_ = std::move(data);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // The size check comes first: stb_truetype reads the header without knowing the length.
    const int offset =
        font->data_.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->data_.data(), offset)) {
        error = displayName + ": not a TrueType font";
        return nullptr;
    }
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

float Font::scale(float size) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), size);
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
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * scale(size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale(size);
}

bool Font::has(char32_t codepoint) const {
    if (isSpace(codepoint)) return true;
    const auto& set = bakedCharacters();  // ascending
    return std::binary_search(set.begin(), set.end(), codepoint) &&
           stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

const GlyphAtlas& Font::atlas(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto& atlas = atlases_[pixelSize];
    if (!atlas) atlas = bake(pixelSize);
    return *atlas;
}

std::unique_ptr<GlyphAtlas> Font::bake(int pixelSize) const {
    const float s = scale(static_cast<float>(pixelSize));
    std::vector<PackedGlyph> glyphs;
    for (char32_t c : bakedCharacters()) {
        if (stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c)) == 0) continue;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(info_.get(), static_cast<int>(c), s, s, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) continue;
        glyphs.push_back({c, x0, y0, x1 - x0, y1 - y0});
    }
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const PackedGlyph& a, const PackedGlyph& b) {
        return a.height > b.height;
    });
    int side = 64;
    while (!packShelves(glyphs, side)) side *= 2;

    std::vector<unsigned char> coverage(static_cast<std::size_t>(side) * side, 0);
    for (const PackedGlyph& g : glyphs) {
        stbtt_MakeCodepointBitmap(
            info_.get(), coverage.data() + static_cast<std::size_t>(g.atlasY) * side + g.atlasX,
            g.width, g.height, side, s, s, static_cast<int>(g.codepoint));
    }
    // The rasteriser writes rows top down; textures keep the bottom row first.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::size_t to = (static_cast<std::size_t>(side - 1 - y) * side + x) * 4;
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
        glyph.box = {static_cast<float>(g.x0), static_cast<float>(-(g.y0 + g.height)),
                     static_cast<float>(g.width), static_cast<float>(g.height)};
        glyph.uv = {static_cast<float>(g.atlasX) / texels,
                    static_cast<float>(side - g.atlasY - g.height) / texels,
                    static_cast<float>(g.atlasX + g.width) / texels,
                    static_cast<float>(side - g.atlasY) / texels};
        baked.emplace(g.codepoint, glyph);
    }
    return std::make_unique<GlyphAtlas>(pixelSize, std::move(texture), std::move(baked));
}

}  // namespace kiln::ui
