/*
 * Checks how many screen pixels a canvas unit takes for a given scale mode, reference resolution
 * and screen size. The table-driven tests ask the scaler for its factor directly, with no canvas
 * layout involved. The later tests run frames on a real canvas and check that a changed reference
 * or a disabled scaler reaches the canvas size and the rectangles under it.
 */
#include "kiln/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace kiln::test {
namespace {

struct ScaleCase {
    const char* name;
    ui::ScaleMode mode;
    ui::ScreenMatchMode match;
    // 0 uses the width ratio and 1 the height ratio. Values outside that range are clamped, so 3
    // acts as 1 and gives 768 / 1920 = 0.4.
    float matchWidthOrHeight;
    // If the width is 0 no ratio can be formed, and a factor of 1 is expected.
    glm::vec2 reference;
    glm::vec2 screen;
    float expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const ScaleCase kScaleCases[] = {
    {"ReferenceScreen", ui::ScaleMode::ScaleWithScreenSize,
     ui::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {1080, 1920}, {1080, 1920}, 1.0f},
    {"MatchWidth", ui::ScaleMode::ScaleWithScreenSize, ui::ScreenMatchMode::MatchWidthOrHeight,
     0.0f, {1080, 1920}, {1024, 768}, 1024.0f / 1080.0f},
    {"MatchHeight", ui::ScaleMode::ScaleWithScreenSize, ui::ScreenMatchMode::MatchWidthOrHeight,
     1.0f, {1080, 1920}, {1024, 768}, 768.0f / 1920.0f},
    // Halfway in log space: the geometric mean of the two ratios.
    {"MatchHalfway", ui::ScaleMode::ScaleWithScreenSize, ui::ScreenMatchMode::MatchWidthOrHeight,
     0.5f, {1000, 1000}, {2000, 500}, 1.0f},
    {"MatchClampedAboveOne", ui::ScaleMode::ScaleWithScreenSize,
     ui::ScreenMatchMode::MatchWidthOrHeight, 3.0f, {1080, 1920}, {1024, 768}, 0.4f},
    {"Expand", ui::ScaleMode::ScaleWithScreenSize, ui::ScreenMatchMode::Expand, 0.0f,
     {1080, 1920}, {1024, 768}, 0.4f},
    {"Shrink", ui::ScaleMode::ScaleWithScreenSize, ui::ScreenMatchMode::Shrink, 0.0f,
     {1080, 1920}, {1024, 768}, 1024.0f / 1080.0f},
    {"ConstantPixelSize", ui::ScaleMode::ConstantPixelSize,
     ui::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {1080, 1920}, {1024, 768}, 1.0f},
    {"DegenerateReference", ui::ScaleMode::ScaleWithScreenSize,
     ui::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {0, 1920}, {1024, 768}, 1.0f},
};
// clang-format on

class ScaleFactorTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// For a 1024 × 768 screen and a 1080 × 1920 reference the ratios are about 0.948 and 0.4. Expand
// takes the smaller and Shrink the larger. Halfway between ratios 2 and 0.5 the result is sqrt(2 ×
// 0.5) = 1, where a plain average would give 1.25.
TEST_P(ScaleFactorTest, ScaleFactorForTheScreen) {
    const ScaleCase& c = GetParam();
    ui::CanvasScaler& scaler = engine.createObject("Canvas").addComponent<ui::CanvasScaler>();
    scaler.setScaleMode(c.mode);
    scaler.setScreenMatchMode(c.match);
    scaler.setMatchWidthOrHeight(c.matchWidthOrHeight);
    scaler.setReferenceResolution(c.reference);
    EXPECT_NEAR(scaler.scaleFactorFor(c.screen), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleFactorTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CanvasScalerTest : public UiTest {};

// The factor is returned as set; the 300 × 200 screen plays no part in it.
TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsFactor) {
    ui::CanvasScaler& scaler = engine.createObject("Canvas").addComponent<ui::CanvasScaler>();
    scaler.setScaleMode(ui::ScaleMode::ConstantPixelSize);
    scaler.setConstantScaleFactor(2.5f);
    EXPECT_FLOAT_EQ(scaler.scaleFactorFor({300, 200}), 2.5f);
}

// The game widens the reference on 1024-pixel-wide screens and fits its height to the screen's
// aspect elsewhere; both change the reference resolution while the game runs.
TEST_F(CanvasScalerTest, ReferenceWidthChangedAtRunTimeTakesEffectNextLayout) {
    ui::Canvas& canvas = overlay({1024, 768});
    auto& scaler = *canvas.gameObject().getComponent<ui::CanvasScaler>();
    // The anchors stretch the bar along the bottom edge of the canvas, so its width follows the
    // canvas while its height stays at 100 units.
    ui::RectNode& node = rect(canvas.node(), "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    engine.frame();
    EXPECT_NEAR(node.screenRect().w, 100.0f * 1024.0f / 1080.0f, 1e-3f);

    // Only the width changes; the height is read back to keep it at 1920. The scale drops from
    // about 0.948 to 0.683, and the bar's height from about 94.8 to 68.3 pixels.
    scaler.setReferenceResolution({1500, scaler.referenceResolution().y});
    EXPECT_EQ(scaler.referenceResolution(), glm::vec2(1500, 1920));
    engine.frame();
    EXPECT_NEAR(canvas.scaleFactor(), 1024.0f / 1500.0f, 1e-6f);
    // The width decides the scale here, so the canvas is exactly as wide as the reference. The bar
    // still fills the screen: 1500 units × 1024 / 1500 = 1024 pixels.
    EXPECT_NEAR(canvas.size().x, 1500.0f, 1e-3f);
    EXPECT_NEAR(node.screenRect().z, 1024.0f, 1e-3f);
    EXPECT_NEAR(node.screenRect().w, 100.0f * 1024.0f / 1500.0f, 1e-3f);
}

// With the scaler off, the canvas takes the screen's pixel size as its size in units, and the
// reference resolution no longer matters.
TEST_F(CanvasScalerTest, DisabledScalerLeavesOnePixelPerUnit) {
    ui::Canvas& canvas = overlay({1024, 768});
    canvas.gameObject().getComponent<ui::CanvasScaler>()->setEnabled(false);
    engine.frame();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(canvas.size(), glm::vec2(1024, 768));
}

}  // namespace
}  // namespace kiln::test
