/*
 * Checks how text is measured, broken into lines, baked into glyph atlases and drawn, using the
 * default font that the test's engine loads. The fixture obtains that font through the engine's
 * font cache, and the layout tests pass it straight to the layout function with a rectangle and a
 * style, comparing results with widths measured by the same function. The later tests move outward
 * to the atlas texture, the text component on a canvas, and the cache and loader when a font is
 * absent or unreadable. Identity matters there: one engine hands out the same font and atlas
 * objects again, while a second engine gets its own.
 */
#include "kiln/ui/text.h"

#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "kiln/render/sprite_batch.h"
#include "kiln/render/texture.h"
#include "kiln/ui/font.h"
#include "kiln/ui/fonts.h"
#include "kiln/ui/text_layout.h"
#include "support/temp_assets.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

class TextTest : public UiTest {
protected:
    // The engine's own copy of the default font, the one its texts draw with.
    TextTest() {
        std::string error;
        font = ui::Fonts::of(engine).font(ui::Font::kDefaultAsset, error);
        // ASSERT macros return from the function and so cannot be used in a constructor; a failed
        // load is recorded here with the loader's message, and the test body still runs.
        EXPECT_TRUE(font) << error;
    }
    // Lays the text out in a rectangle a million units wide, so that wrapping cannot shorten the
    // result. The width is that of the first line, so text with a newline is measured up to the
    // newline.
    float width(const std::string& text, float size) const {
        return ui::layoutText(*font, text, {0, 0, 1e6f, 100}, {size}).lines.front().width;
    }
    std::shared_ptr<const ui::Font> font;
};

TEST_F(TextTest, FontMetricsScaleWithSize) {
    // Heights are measured upwards from the baseline, which makes the descent negative and the
    // height of one line's block ascent minus descent.
    EXPECT_GT(font->ascent(20), 0.0f);
    EXPECT_LT(font->descent(20), 0.0f);
    EXPECT_NEAR(font->lineHeight(40), 2.0f * font->lineHeight(20), 1e-4f);
    EXPECT_NEAR(width("Money 123", 40), 2.0f * width("Money 123", 20), 1e-3f);
    // DejaVu Sans is proportional: an "i" is narrower than an "m".
    EXPECT_LT(font->advance(U'i', 20), font->advance(U'm', 20));
}

struct AlignCase {
    ui::TextAlignment alignment;
    float column;  // 0 left, 0.5 centre, 1 right: where the line sits in the spare width
    float row;     // 0 top, 0.5 middle, 1 bottom: where the block sits in the spare height
};

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LineSitsWhereTheAlignmentSays) {
    const AlignCase& c = GetParam();
    // Position then size, with y at the lower edge. The corner is off the origin so that a layout
    // which forgot to add it would fail.
    const glm::vec4 rect{-100, -50, 400, 300};
    ui::TextStyle style{32, c.alignment, true, 1};
    const ui::TextLayout layout = ui::layoutText(*font, "Lv. 7", rect, style);
    ASSERT_EQ(layout.lines.size(), 1u);
    const ui::TextLine& line = layout.lines[0];
    EXPECT_NEAR(line.start.x, rect.x + (rect.z - line.width) * c.column, 1e-3f);
    const float block = font->ascent(32) - font->descent(32);
    // The rectangle's top is -50 + 300 = 250. Row 0 puts the block's top there; row 1 lowers it by
    // the whole spare height, so the block's bottom lands on -50.
    const float top = rect.y + rect.w - (rect.w - block) * c.row;
    EXPECT_NEAR(line.start.y, top - font->ascent(32), 1e-3f);
    ASSERT_EQ(layout.glyphs.size(), 4u);  // the space takes room but draws nothing
    EXPECT_NEAR(layout.glyphs.front().pen.x, line.start.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignTest,
                         ::testing::Values(AlignCase{ui::TextAlignment::UpperLeft, 0, 0},
                                           AlignCase{ui::TextAlignment::UpperCenter, 0.5f, 0},
                                           AlignCase{ui::TextAlignment::UpperRight, 1, 0},
                                           AlignCase{ui::TextAlignment::MiddleLeft, 0, 0.5f},
                                           AlignCase{ui::TextAlignment::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{ui::TextAlignment::MiddleRight, 1, 0.5f},
                                           AlignCase{ui::TextAlignment::LowerLeft, 0, 1},
                                           AlignCase{ui::TextAlignment::LowerCenter, 0.5f, 1},
                                           AlignCase{ui::TextAlignment::LowerRight, 1, 1}));

TEST_F(TextTest, WrapsAtSpacesAndNewlines) {
    const float size = 20;
    const float oneWord = width("level", size);
    // Room for "level level" but not for a third word.
    const float room = width("level level", size) + oneWord * 0.5f;
    const ui::TextLayout layout =
        ui::layoutText(*font, "level level level\nend", {0, 0, room, 500}, {size});
    // The lines are "level level", "level" and "end": the first break comes from the width, the
    // second from the newline. The space at the wrap adds nothing to the first line's width, as
    // the comparison below shows.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_NEAR(layout.lines[0].width, width("level level", size), 1e-3f);
    EXPECT_NEAR(layout.lines[1].width, oneWord, 1e-3f);
    EXPECT_NEAR(layout.lines[2].width, width("end", size), 1e-3f);
    const float step = font->lineHeight(size);
    EXPECT_NEAR(layout.lines[0].start.y - layout.lines[1].start.y, step, 1e-3f);
    EXPECT_NEAR(layout.lines[1].start.y - layout.lines[2].start.y, step, 1e-3f);
}

// The third style field turns wrapping off, so the 30-unit width does not break the line at its
// spaces.
TEST_F(TextTest, WithoutWrapALongLineRunsPastTheEdge) {
    ui::TextStyle style{20, ui::TextAlignment::UpperLeft, false, 1};
    const ui::TextLayout layout =
        ui::layoutText(*font, "level level level", {0, 0, 30, 100}, style);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_GT(layout.lines[0].width, 30.0f);
}

TEST_F(TextTest, AWordLongerThanTheLineKeepsItsOwnLine) {
    const ui::TextLayout layout =
        ui::layoutText(*font, "a extraordinarily b", {0, 0, width("a b", 20), 100}, {20});
    // The long word is neither split nor joined to its neighbours, although "a" and "b" would fit
    // side by side in this width.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_NEAR(layout.lines[1].width, width("extraordinarily", 20), 1e-3f);
}

TEST_F(TextTest, LineSpacingMultipliesTheLineHeight) {
    ui::TextStyle style{20, ui::TextAlignment::UpperLeft, true, 1.5f};
    const ui::TextLayout layout = ui::layoutText(*font, "a\nb", {0, 0, 100, 100}, style);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_NEAR(layout.lines[0].start.y - layout.lines[1].start.y, 1.5f * font->lineHeight(20),
                1e-3f);
}

TEST_F(TextTest, CharactersTheFontLacksShowAsQuestionMarks) {
    // The literal is in two pieces because a hex escape takes in the hex digits after it: \x83
    // followed directly by b would be read as a single escape.
    const ui::TextLayout layout = ui::layoutText(*font,
                                                 "a\xE2\x98\x83"
                                                 "b\xFF",
                                                 {0, 0, 500, 100}, {20});
    // Letter, mark, letter, mark: the snowman's three bytes decode to one character and so give
    // one question mark, not three.
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[1].codepoint, U'?');  // a snowman is not in the baked set
    EXPECT_EQ(layout.glyphs[3].codepoint, U'?');  // a stray byte
    const ui::TextLayout latin =
        ui::layoutText(*font, "caf\xC3\xA9 \xE2\x82\xAC", {0, 0, 500, 100}, {20});
    // Six characters give five glyphs, since the space has none. The accented letter and the euro
    // sign are in the baked set and keep their own codepoints.
    ASSERT_EQ(latin.glyphs.size(), 5u);
    EXPECT_EQ(latin.glyphs[3].codepoint, U'\u00E9');
    EXPECT_EQ(latin.glyphs[4].codepoint, U'\u20AC');
}

TEST_F(TextTest, Utf8DecodingRejectsOverlongAndTruncatedSequences) {
    EXPECT_EQ(ui::decodeUtf8("\xC3\xA9"), U"\u00E9");
    // Each rejected byte yields its own U+FFFD, here and in the truncated case below. The payload
    // bits of C0 AF would make 0x2F, a slash, which must be written as one byte.
    EXPECT_EQ(ui::decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong "/"
    EXPECT_EQ(ui::decodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");  // cut short
    EXPECT_EQ(ui::decodeUtf8("\xF0\x9F\x8E\x88"), U"\U0001F388");
}

TEST_F(TextTest, AtlasHoldsEveryGlyphInsideItsTexture) {
    const ui::GlyphAtlas& atlas = font->atlas(24);
    EXPECT_EQ(atlas.pixelSize(), 24);
    // Comparing addresses shows that a second request returns the same atlas object instead of an
    // equal copy.
    EXPECT_EQ(&font->atlas(24), &atlas) << "baked once per size";
    const Texture& texture = *atlas.texture();
    for (char32_t c : {U'A', U'g', U'0', U'\u00E9', U'\u20AC'}) {
        const ui::BakedGlyph* glyph = atlas.find(c);
        ASSERT_NE(glyph, nullptr);
        EXPECT_GE(glyph->uv.x, 0.0f);
        EXPECT_LE(glyph->uv.z, 1.0f);
        // The texture coordinates hold the left and right edges as shares of the texture, so their
        // difference times the texture's width must give the glyph's width in pixels.
        EXPECT_NEAR((glyph->uv.z - glyph->uv.x) * static_cast<float>(texture.width()), glyph->box.z,
                    1e-3f);
        // Some ink inside the glyph's cell.
        int ink = 0;
        const int x0 = static_cast<int>(glyph->uv.x * static_cast<float>(texture.width()));
        const int y0 = static_cast<int>(glyph->uv.y * static_cast<float>(texture.height()));
        for (int y = y0; y < y0 + static_cast<int>(glyph->box.w); ++y) {
            for (int x = x0; x < x0 + static_cast<int>(glyph->box.z); ++x)
                ink += texture.texel(x, y).a;
        }
        // The sum of alpha must exceed 1020, the worth of four fully opaque texels, so a blank or
        // nearly blank cell fails.
        EXPECT_GT(ink, 255 * 4) << "glyph " << static_cast<int>(c);
    }
    // A space has nothing to draw, so it has no atlas entry; code that looks up glyphs must expect
    // null.
    EXPECT_EQ(atlas.find(U' '), nullptr);
    // "g" reaches below the baseline, "A" does not.
    EXPECT_LT(atlas.find(U'g')->box.y, 0.0f);
    // The letter stands on the baseline, but its pixel box may reach up to one pixel below it.
    EXPECT_GE(atlas.find(U'A')->box.y, -1.0f);
    // A size above the limit gets the atlas of the largest size instead of failing.
    EXPECT_EQ(font->atlas(1000).pixelSize(), ui::Font::kMaxPixelSize);
}

TEST_F(TextTest, TextWidgetBakesAtItsOnScreenSize) {
    ui::Canvas& canvas = overlay({540, 960});  // half the reference: 0.5 pixels per unit
    ui::RectNode& node =
        rect(canvas.node(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto& text = node.gameObject().addComponent<ui::Text>();
    text.setText("HI");
    text.setFontSize(60);
    SpriteBatch batch;
    ui().buildOverlayBatch(batch);
    ASSERT_EQ(batch.quads().size(), 2u);
    const Texture* atlas = batch.quads()[0].texture;
    // 60 canvas units at 0.5 pixels per unit make 30 pixels. The pointers can be equal because the
    // widget and the fixture share the engine's one font object.
    EXPECT_EQ(atlas, font->atlas(30).texture().get());
    // The glyph quads are the 30-pixel glyphs, in pixels.
    EXPECT_NEAR(batch.quads()[0].rect.w, font->atlas(30).find(U'H')->box.w, 1e-3f);
    EXPECT_EQ(batch.quads()[0].color, text.color());
}

TEST_F(TextTest, MissingDefaultFontLogsOnceAndDrawsNothing) {
    Engine bare;  // no assets folder
    SceneObject& object = bare.createObject("Label");
    auto& text = object.addComponent<ui::Text>();
    text.setText("x");
    // Capturing starts after the text is set, so the one expected line has to come from the first
    // font() call below; the second call must stay silent.
    LogCapture capture;
    EXPECT_EQ(text.font(), nullptr);
    EXPECT_EQ(text.font(), nullptr);
    EXPECT_EQ(capture.countContaining("Label"), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_TRUE(text.layout({0, 0, 100, 100}).glyphs.empty());
}

TEST_F(TextTest, EachEngineReadsAFontOnceAndKeepsItToItself) {
    std::string error;
    EXPECT_EQ(ui::Fonts::of(engine).font(ui::Font::kDefaultAsset, error), font);
    Engine other(uiEngineConfig(ORBEL_ASSETS_DIR));
    const auto own = ui::Fonts::of(other).font(ui::Font::kDefaultAsset, error);
    ASSERT_NE(own, nullptr) << error;
    EXPECT_NE(own, font) << "glyphs baked for one engine's GL objects stay with it";
    EXPECT_EQ(ui::Fonts::of(other).font("fonts/none.ttf", error), nullptr);
    EXPECT_EQ(error, "assets/fonts/none.ttf: no such file");
    // Emptied so that the repeated request has to fill in the message again, which shows that a
    // failed load still reports its reason on later calls.
    error.clear();
    EXPECT_EQ(ui::Fonts::of(other).font("fonts/none.ttf", error), nullptr);
    EXPECT_EQ(error, "assets/fonts/none.ttf: no such file") << "the same error, not read again";
}

TEST_F(TextTest, FontFileThatIsNotAFontIsRefused) {
    TempAssets scratch;
    scratch.write("fonts/broken.ttf", "not a font at all, just text");
    std::string error;
    EXPECT_EQ(ui::Font::fromAssets(scratch.root(), "fonts/broken.ttf", error), nullptr);
    EXPECT_EQ(error, "assets/fonts/broken.ttf: not a TrueType font");
    // A path that climbs out of the assets folder yields no font either.
    EXPECT_EQ(ui::Font::fromAssets(scratch.root(), "../outside.ttf", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kiln::test
