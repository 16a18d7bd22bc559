// GlyphAtlas: a font's glyphs rasterised at one pixel size into one texture (white, with the
// coverage in alpha), and where each glyph lies in it.
#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>

namespace kiln {
class Texture;
}

namespace kiln::ui {

struct BakedGlyph {
    // The glyph's bitmap relative to the pen on the baseline, in pixels, y up: x, y, w, h.
    glm::vec4 box;
    glm::vec4 uv;  // u0, v0, u1, v1 in the atlas texture
};

class GlyphAtlas {
public:
    GlyphAtlas(int pixelSize, std::shared_ptr<Texture> texture,
               std::unordered_map<char32_t, BakedGlyph> glyphs)
        : pixelSize_(pixelSize), texture_(std::move(texture)), glyphs_(std::move(glyphs)) {}

    // Pixels per em.
    int pixelSize() const { return pixelSize_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The baked glyph, or nullptr for one that draws nothing (a space) or was not baked.
    const BakedGlyph* find(char32_t codepoint) const {
        auto found = glyphs_.find(codepoint);
        return found == glyphs_.end() ? nullptr : &found->second;
    }

private:
    int pixelSize_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<char32_t, BakedGlyph> glyphs_;
};

}  // namespace kiln::ui
