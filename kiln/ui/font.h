// Font: a TrueType font read with stb_truetype, with its metrics at any size and its glyphs
// baked on demand, once per pixel size. stb_truetype is not hardened against damaged files: each
// file passes trueTypeProblem (truetype_check.h) before stb_truetype sees it, and a Font only
// hands stb_truetype glyph numbers the font has. Sizes are em sizes, in the caller's units.
// A Font is used on the engine's thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/ui/glyph_atlas.h"

struct stbtt_fontinfo;

namespace kiln {
class AssetReader;
}

namespace kiln::ui {

class Font {
public:
    // The font texts use when they name none, under assets/.
    static constexpr std::string_view kDefaultAsset = "fonts/DejaVuSans.ttf";
    // Baked pixel sizes are kept within these bounds; larger text scales the biggest bake.
    static constexpr int kMinPixelSize = 6;
    static constexpr int kMaxPixelSize = 160;
    // The largest glyph atlas, in texels per side; glyphs that do not fit in it are not baked.
    static constexpr int kMaxAtlasSide = 4096;

    // A font from the bytes of its file. On failure: nullptr, with `error` naming the file as
    // `displayName` and the problem.
    static std::shared_ptr<const Font> parse(std::vector<unsigned char> data,
                                             const std::string& displayName, std::string& error);
    // A font by asset path, read from `assets` now (ui::Fonts keeps each font of an engine).
    static std::shared_ptr<const Font> fromAssets(const AssetReader& assets,
                                                  std::string_view assetPath, std::string& error);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Height above the baseline, depth below it (negative) and the gap between lines.
    float ascent(float size) const;
    float descent(float size) const;
    float lineGap(float size) const;
    // Baseline to baseline.
    float lineHeight(float size) const { return ascent(size) - descent(size) + lineGap(size); }
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    // Whether the font draws this character (the baked set: Latin-1 and common punctuation).
    bool has(char32_t codepoint) const;

    // The glyphs at `pixelSize` pixels per em (clamped to the bounds above), baked on first use.
    const GlyphAtlas& atlas(int pixelSize) const;

private:
    Font() = default;
    float scale(float size) const;
    // The font's glyph for a character; 0 (the missing glyph) for one it does not map to a glyph
    // it has.
    int glyph(char32_t codepoint) const;
    std::unique_ptr<GlyphAtlas> bake(int pixelSize) const;

    std::string name_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int glyphCount_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
    mutable std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace kiln::ui
