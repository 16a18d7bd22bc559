// The UI drawn offscreen through the renderer and read back.
#include <gtest/gtest.h>

#include <memory>

#include "kiln/app/window.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/image.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/renderer.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class UiDrawTest : public UiTest {
protected:
    void SetUp() override {
        WindowSettings settings;
        settings.mode = WindowMode::Offscreen;
        settings.size = {kWidth, kHeight};
        window = Window::open(settings);
        ASSERT_NE(window, nullptr) << "no offscreen GL context";
        renderer = std::make_unique<Renderer>();
        ui().setRenderer(renderer.get());
        // One canvas unit per pixel.
        canvas = &overlay({kWidth, kHeight}, {kWidth, kHeight});
    }
    void TearDown() override {
        ui().setRenderer(nullptr);
        renderer.reset();
        window.reset();
    }

    // One engine frame drawn over a black screen.
    kiln::Image drawFrame() {
        renderer->beginFrame({kWidth, kHeight});
        RenderCamera camera;
        camera.clearColor = {0, 0, 0, 1};
        renderer->render(camera, DrawList{}, nullptr);
        engine.frame();
        renderer->endFrame();
        return renderer->readPixels();
    }

    // Pixels whose red channel is above `threshold`, inside a rectangle of pixels.
    static int litPixels(const kiln::Image& image, glm::ivec4 rect, int threshold = 128) {
        int lit = 0;
        for (int y = rect.y; y < rect.y + rect.w; ++y) {
            for (int x = rect.x; x < rect.x + rect.z; ++x) lit += image.at(x, y).r > threshold;
        }
        return lit;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    ui::Canvas* canvas = nullptr;
};

struct FillDrawCase {
    const char* name;
    ui::FillMethod method;
    ui::FillOrigin origin;
    float amount;
    glm::ivec4 litRect;  // the part of the 100 × 60 image at (30, 30) that must show
};

const FillDrawCase kFillDrawCases[] = {
    {"ThirtyPercentFromTheLeft", ui::FillMethod::Horizontal, ui::FillOrigin::Start, 0.3f,
     {30, 30, 30, 60}},
    {"SeventyPercentFromTheRight", ui::FillMethod::Horizontal, ui::FillOrigin::End, 0.7f,
     {60, 30, 70, 60}},
    {"HalfFromTheTop", ui::FillMethod::Vertical, ui::FillOrigin::End, 0.5f, {30, 60, 100, 30}},
    {"Full", ui::FillMethod::Horizontal, ui::FillOrigin::Start, 1.0f, {30, 30, 100, 60}},
    {"Empty", ui::FillMethod::Horizontal, ui::FillOrigin::Start, 0.0f, {30, 30, 0, 0}},
};

class FillDrawTest : public UiDrawTest, public ::testing::WithParamInterface<FillDrawCase> {};

TEST_P(FillDrawTest, FilledImageLightsTheExpectedShareOfItsPixels) {
    const FillDrawCase& c = GetParam();
    // A white 100 × 60 bar whose lower left corner is the pixel (30, 30).
    ui::RectNode& node = rect(canvas->node(), "Bar", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {100, 60});
    auto& bar = node.gameObject().AddComponent<ui::Image>();
    bar.setType(ui::ImageType::Filled);
    bar.setFillMethod(c.method);
    bar.setFillOrigin(c.origin);
    bar.setFillAmount(c.amount);
    const kiln::Image image = drawFrame();
    const int expected = c.litRect.z * c.litRect.w;
    // The whole bar's share, to within one row or column of pixels.
    EXPECT_NEAR(litPixels(image, {30, 30, 100, 60}), expected, 60);
    EXPECT_NEAR(static_cast<float>(litPixels(image, {30, 30, 100, 60})) / 6000.0f, c.amount, 0.011f);
    // Exactly where the fill says, and nothing outside the bar.
    EXPECT_EQ(litPixels(image, c.litRect), expected);
    EXPECT_EQ(litPixels(image, {0, 0, kWidth, kHeight}), litPixels(image, {30, 30, 100, 60}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillDrawTest, ::testing::ValuesIn(kFillDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawTest, LaterSiblingDrawsOnTop) {
    image(canvas->node(), "Red", {0, 0}, {40, 40}).setColor({1, 0, 0, 1});
    ui::Image& blue = image(canvas->node(), "Blue", {10, 0}, {40, 40});
    blue.setColor({0, 0, 1, 1});
    kiln::Image image = drawFrame();
    // The screen's centre is (80, 60): both cover (85, 60).
    EXPECT_EQ(image.at(85, 60), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(image.at(65, 60), glm::u8vec4(255, 0, 0, 255));
    blue.node().setAsFirstSibling();
    image = drawFrame();
    EXPECT_EQ(image.at(85, 60), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(UiDrawTest, CanvasGroupAlphaFadesEverythingUnderIt) {
    SceneObject& panel = engine.CreateObject("Panel", &canvas->node());
    auto& group = panel.AddComponent<ui::CanvasGroup>();
    group.setAlpha(0.5f);
    SceneObject& inner = engine.CreateObject("Inner", &panel.node());
    inner.AddComponent<ui::CanvasGroup>().setAlpha(0.5f);
    image(panel.node(), "Half", {-30, 0}, {40, 40});
    image(inner.node(), "Quarter", {30, 0}, {40, 40});
    const kiln::Image image = drawFrame();
    EXPECT_NEAR(image.at(50, 60).r, 128, 2);
    EXPECT_NEAR(image.at(110, 60).r, 64, 2);
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangle) {
    ui::RectNode& node = rect(canvas->node(), "Label", {0, 0}, {0, 0}, {0, 0}, {20, 40},
                              {120, 40});
    auto& text = node.gameObject().AddComponent<ui::Text>();
    text.setText("Lv. 12");
    text.setFontSize(30);
    text.setColor({1, 1, 1, 1});
    text.setAlignment(ui::TextAlignment::MiddleCenter);
    const kiln::Image image = drawFrame();
    const int inside = litPixels(image, {20, 40, 120, 40});
    EXPECT_GT(inside, 150);  // strokes of six characters at 30 pixels
    EXPECT_EQ(litPixels(image, {0, 0, kWidth, kHeight}, 32), litPixels(image, {20, 40, 120, 40}, 32));
    // Centred: about as much ink left of the middle as right of it.
    const int left = litPixels(image, {20, 40, 60, 40});
    EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(inside), 0.5f, 0.15f);
}

}  // namespace
}  // namespace kiln::test
