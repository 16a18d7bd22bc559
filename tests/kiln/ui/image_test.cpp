/*
 * Checks what an image draws: the part of its rectangle and sprite left by a fill, its colour and
 * alpha, and its place in the drawing order. The fill cases call geometry() directly with a known
 * rectangle and uv range. The ordering tests build a whole overlay batch and compare its quads by
 * index, where a later quad lies on top.
 */
#include "kiln/ui/image.h"

#include <gtest/gtest.h>

#include "kiln/render/sprite_batch.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

struct FillCase {
    const char* name;
    ui::ImageType type;
    ui::FillMethod method;
    // Start means the left or the bottom edge and End the right or the top, depending on the fill
    // method.
    ui::FillOrigin origin;
    float amount;
    // When false, the rectangle and uv of the case are not compared.
    bool shows;
    glm::vec4 rect;  // of a 200 × 100 image at (10, 20) showing uv (0.5, 0) to (1, 0.5)
    glm::vec4 uv;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const FillCase kFillCases[] = {
    {"SimpleIgnoresTheFill", ui::ImageType::Simple, ui::FillMethod::Horizontal,
     ui::FillOrigin::Start, 0.25f, true, {10, 20, 200, 100}, {0.5f, 0, 1, 0.5f}},
    {"HorizontalFromTheLeft", ui::ImageType::Filled, ui::FillMethod::Horizontal,
     ui::FillOrigin::Start, 0.25f, true, {10, 20, 50, 100}, {0.5f, 0, 0.625f, 0.5f}},
    {"HorizontalFromTheRight", ui::ImageType::Filled, ui::FillMethod::Horizontal,
     ui::FillOrigin::End, 0.25f, true, {160, 20, 50, 100}, {0.875f, 0, 1, 0.5f}},
    {"VerticalFromTheBottom", ui::ImageType::Filled, ui::FillMethod::Vertical,
     ui::FillOrigin::Start, 0.5f, true, {10, 20, 200, 50}, {0.5f, 0, 1, 0.25f}},
    {"VerticalFromTheTop", ui::ImageType::Filled, ui::FillMethod::Vertical, ui::FillOrigin::End,
     0.5f, true, {10, 70, 200, 50}, {0.5f, 0.25f, 1, 0.5f}},
    {"FullFill", ui::ImageType::Filled, ui::FillMethod::Horizontal, ui::FillOrigin::Start, 1.0f,
     true, {10, 20, 200, 100}, {0.5f, 0, 1, 0.5f}},
    {"AboveOneIsFull", ui::ImageType::Filled, ui::FillMethod::Horizontal, ui::FillOrigin::Start,
     50.0f, true, {10, 20, 200, 100}, {0.5f, 0, 1, 0.5f}},
    {"EmptyShowsNothing", ui::ImageType::Filled, ui::FillMethod::Horizontal,
     ui::FillOrigin::Start, 0.0f, false, {}, {}},
    {"BelowZeroShowsNothing", ui::ImageType::Filled, ui::FillMethod::Horizontal,
     ui::FillOrigin::Start, -0.5f, false, {}, {}},
};
// clang-format on

class ImageFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// Position and uv are cut by the same fraction, so the sprite is cropped and not squeezed. A
// quarter filled from the right is 200 × 0.25 = 50 wide and starts at 10 + 150 = 160. Its u starts
// at 0.5 + 0.75 × 0.5 = 0.875.
TEST_P(ImageFillTest, FillCutsTheRectangleAndTheSpriteAlike) {
    const FillCase& c = GetParam();
    auto& image = engine.createObject("Bar").addComponent<ui::Image>();
    image.setType(c.type);
    image.setFillMethod(c.method);
    image.setFillOrigin(c.origin);
    image.setFillAmount(c.amount);
    ui::ImageQuad quad;
    // geometry() returns whether there is anything to draw. A mismatch ends the test here, so the
    // quad is not compared when none was expected or produced.
    ASSERT_EQ(image.geometry({10, 20, 200, 100}, {0.5f, 0, 1, 0.5f}, quad), c.shows);
    if (!c.shows) return;
    EXPECT_TRUE(rectNear(quad.rect, c.rect));
    // The uv values lie between 0 and 1, so they get a tolerance of their own.
    EXPECT_TRUE(rectNear(quad.uv, c.uv, 1e-6f));
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageFillTest, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ImageTest : public UiTest {};

// 1.7 reads back as 1 and -3 as 0, while 0.4 is within range and comes back unchanged.
TEST_F(ImageTest, FillAmountIsClampedWhenSetAndWhenRead) {
    auto& image = engine.createObject("Bar").addComponent<ui::Image>();
    image.setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    image.setFillAmount(0.4f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
}

TEST_F(ImageTest, AlphaIsTheColoursAlphaClamped) {
    auto& image = engine.createObject("Bar").addComponent<ui::Image>();
    image.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    // The fade goes through the AlphaTarget interface, which knows nothing of images. Only the
    // fourth colour component may change; red, green and blue must survive.
    AlphaTarget& fade = image;
    fade.setAlpha(0.25f);
    EXPECT_EQ(image.color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    fade.setAlpha(1.4f);  // an overshooting ease
    EXPECT_FLOAT_EQ(image.alpha(), 1.0f);
}

TEST_F(ImageTest, DrawsInSiblingOrderWithItsColourOverItsScreenRectangle) {
    ui::Canvas& canvas = overlay({1024, 768});
    ui::Image& back = image(canvas.node(), "Back", {0, 0}, {400, 400});
    back.setColor({1, 0, 0, 1});
    ui::Image& front = image(canvas.node(), "Front", {0, 0}, {100, 100});
    front.setColor({0, 0, 1, 0.5f});
    ui::Image& hidden = image(canvas.node(), "Hidden", {0, 0}, {100, 100});
    hidden.setEnabled(false);
    SpriteBatch batch;
    ui().buildOverlayBatch(batch);
    // Three images exist, but the disabled one adds no quad.
    ASSERT_EQ(batch.quads().size(), 2u);
    // Pixels per unit when the canvas is matched by width. The 400-unit image is centred on (512,
    // 384), so its left edge is at 512 - 200 × 0.948, about 322.4, and its width is about 379.3
    // pixels.
    const float s = 1024.0f / 1080.0f;
    EXPECT_TRUE(rectNear(batch.quads()[0].rect, {512 - 200 * s, 384 - 200 * s, 400 * s, 400 * s}));
    EXPECT_EQ(batch.quads()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(batch.quads()[1].color, glm::vec4(0, 0, 1, 0.5f));
    // Moving the back image last puts it on top.
    back.node().setAsLastSibling();
    // Cleared so that the index below refers to the new build alone.
    batch.clear();
    ui().buildOverlayBatch(batch);
    EXPECT_EQ(batch.quads()[1].color, glm::vec4(1, 0, 0, 1));
}

// Top is created first, so creation order alone would draw it underneath. Its sorting order of 5
// puts it after Bottom, which keeps the default, and its green quad comes second.
TEST_F(ImageTest, CanvasesDrawBySortingOrder) {
    ui::Canvas& top = overlay({1080, 1920}, {1080, 1920}, "Top");
    top.setSortingOrder(5);
    image(top.node(), "TopImage", {0, 0}, {10, 10}).setColor({0, 1, 0, 1});
    ui::Canvas& bottom = overlay({1080, 1920}, {1080, 1920}, "Bottom");
    image(bottom.node(), "BottomImage", {0, 0}, {10, 10}).setColor({1, 0, 0, 1});
    SpriteBatch batch;
    ui().buildOverlayBatch(batch);
    ASSERT_EQ(batch.quads().size(), 2u);
    EXPECT_EQ(batch.quads()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(batch.quads()[1].color, glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace kiln::test
