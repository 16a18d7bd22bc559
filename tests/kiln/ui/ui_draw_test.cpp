// The UI drawn offscreen through the renderer and read back, on GL 3.3 core and on ES 3.0.
#include <gtest/gtest.h>

#include <memory>

#include "kiln/app/window.h"
#include "kiln/render/camera.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/image.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/primitives.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/renderer.h"
#include "kiln/render/shader.h"
#include "support/gl_apis.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class UiDrawBase : public UiTest {
protected:
    void open(GlApi api) {
        window = Window::openOffscreen({kWidth, kHeight}, api);
        ASSERT_NE(window, nullptr) << "no offscreen " << glApiName(api) << " context";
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

class UiDrawTest : public UiDrawBase, public ::testing::WithParamInterface<GlApi> {
protected:
    void SetUp() override { open(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(, UiDrawTest, kBothGlApis, glApiTestName);

struct FillDrawCase {
    const char* name;
    ui::FillMethod method;
    ui::FillOrigin origin;
    float amount;
    glm::ivec4 litRect;  // the part of the 100 × 60 image at (30, 30) that must show
};

void PrintTo(const FillDrawCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const FillDrawCase kFillDrawCases[] = {
    {"ThirtyPercentFromTheLeft", ui::FillMethod::Horizontal, ui::FillOrigin::Start, 0.3f,
     {30, 30, 30, 60}},
    {"SeventyPercentFromTheRight", ui::FillMethod::Horizontal, ui::FillOrigin::End, 0.7f,
     {60, 30, 70, 60}},
    {"HalfFromTheTop", ui::FillMethod::Vertical, ui::FillOrigin::End, 0.5f, {30, 60, 100, 30}},
    {"Full", ui::FillMethod::Horizontal, ui::FillOrigin::Start, 1.0f, {30, 30, 100, 60}},
    {"Empty", ui::FillMethod::Horizontal, ui::FillOrigin::Start, 0.0f, {30, 30, 0, 0}},
};
// clang-format on

// The share a fill shows is worked out before any GL call: one kind of context shows it.
class FillDrawTest : public UiDrawBase, public ::testing::WithParamInterface<FillDrawCase> {
protected:
    void SetUp() override { open(GlApi::Core33); }
};

TEST_P(FillDrawTest, FilledImageLightsTheExpectedShareOfItsPixels) {
    const FillDrawCase& c = GetParam();
    // A white 100 × 60 bar whose lower left corner is the pixel (30, 30).
    ui::RectNode& node = rect(canvas->node(), "Bar", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {100, 60});
    auto& bar = node.gameObject().addComponent<ui::Image>();
    bar.setType(ui::ImageType::Filled);
    bar.setFillMethod(c.method);
    bar.setFillOrigin(c.origin);
    bar.setFillAmount(c.amount);
    const kiln::Image image = drawFrame();
    const int expected = c.litRect.z * c.litRect.w;
    // The whole bar's share, to within one row or column of pixels.
    EXPECT_NEAR(litPixels(image, {30, 30, 100, 60}), expected, 60);
    EXPECT_NEAR(static_cast<float>(litPixels(image, {30, 30, 100, 60})) / 6000.0f, c.amount,
                0.011f);
    // Exactly where the fill says, and nothing outside the bar.
    EXPECT_EQ(litPixels(image, c.litRect), expected);
    EXPECT_EQ(litPixels(image, {0, 0, kWidth, kHeight}), litPixels(image, {30, 30, 100, 60}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillDrawTest, ::testing::ValuesIn(kFillDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UiDrawTest, LaterSiblingDrawsOnTop) {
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

TEST_P(UiDrawTest, CanvasGroupAlphaFadesEverythingUnderIt) {
    SceneObject& panel = engine.createObject("Panel", &canvas->node());
    auto& group = panel.addComponent<ui::CanvasGroup>();
    group.setAlpha(0.5f);
    SceneObject& inner = engine.createObject("Inner", &panel.node());
    inner.addComponent<ui::CanvasGroup>().setAlpha(0.5f);
    image(panel.node(), "Half", {-30, 0}, {40, 40});
    image(inner.node(), "Quarter", {30, 0}, {40, 40});
    const kiln::Image image = drawFrame();
    EXPECT_NEAR(image.at(50, 60).r, 128, 2);
    EXPECT_NEAR(image.at(110, 60).r, 64, 2);
}

TEST_P(UiDrawTest, TextDrawsInsideItsRectangle) {
    ui::RectNode& node = rect(canvas->node(), "Label", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {120, 40});
    auto& text = node.gameObject().addComponent<ui::Text>();
    text.setText("Lv. 12");
    text.setFontSize(30);
    text.setColor({1, 1, 1, 1});
    text.setAlignment(ui::TextAlignment::MiddleCenter);
    const kiln::Image image = drawFrame();
    const int inside = litPixels(image, {20, 40, 120, 40});
    EXPECT_GT(inside, 150);  // strokes of six characters at 30 pixels
    EXPECT_EQ(litPixels(image, {0, 0, kWidth, kHeight}, 32),
              litPixels(image, {20, 40, 120, 40}, 32));
    // Centred: about as much ink left of the middle as right of it.
    const int left = litPixels(image, {20, 40, 60, 40});
    EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(inside), 0.5f, 0.15f);
}

}  // namespace
}  // namespace kiln::test

namespace kiln::test {
namespace {

// The UI in a whole frame: the render system draws the world through the main camera, and the
// UI finds that renderer and camera on its own.
class UiOverWorldTest : public UiTest, public ::testing::WithParamInterface<GlApi> {
protected:
    void SetUp() override {
        window = Window::openOffscreen({kWidth, kHeight}, GetParam());
        ASSERT_NE(window, nullptr) << "no offscreen " << glApiName(GetParam()) << " context";
        renderer = std::make_unique<Renderer>();
        engine.addSystem(
            std::make_unique<RenderSystem>(engine, renderer.get(), glm::ivec2(kWidth, kHeight)));
        SceneObject& eye = engine.createObject("Camera");
        eye.node().setPosition({0, 0, -5});
        camera = &eye.addComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        // A red wall filling the view behind everything.
        SceneObject& wall = engine.createObject("Wall");
        wall.node().setPosition({0, 0, 5});
        wall.node().setLocalScale({40, 40, 1});
        auto& walls = wall.addComponent<MeshRenderer>();
        walls.setMesh(primitives::box());
        auto red = std::make_shared<Material>(Shader::builtin("Unlit"));
        red->setColor("_Color", {1, 0, 0, 1});
        walls.setSharedMaterial(red);
    }
    void TearDown() override {
        engine.DestroyImmediate(*engine.findObject("Wall"));
        renderer.reset();
        window.reset();
    }
    kiln::Image drawFrame() {
        engine.frame();
        renderer->endFrame();
        return renderer->readPixels();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};
INSTANTIATE_TEST_SUITE_P(, UiOverWorldTest, kBothGlApis, glApiTestName);

TEST_P(UiOverWorldTest, OverlayDrawsOnTopOfTheWorld) {
    ui::Canvas& canvas = overlay({kWidth, kHeight}, {kWidth, kHeight});
    image(canvas.node(), "Badge", {0, 0}, {40, 40}).setColor({0, 1, 0, 1});
    const kiln::Image image = drawFrame();
    EXPECT_EQ(image.at(80, 60), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.at(10, 10), glm::u8vec4(255, 0, 0, 255));
}

TEST_P(UiOverWorldTest, WorldSpaceCanvasDrawsWhereTheMainCameraSeesIt) {
    // A 2 × 2 board one unit right of the view's axis, in front of the wall.
    SceneObject& board = engine.createObject("Board");
    board.node().setPosition({1, 0, 0});
    board.addComponent<ui::RectNode>().setSizeDelta({2, 2});
    board.addComponent<ui::Canvas>().setRenderMode(ui::CanvasMode::WorldSpace);
    image(board.node(), "Sign", {0, 0}, {2, 2}).setColor({0, 0, 1, 1});
    const kiln::Image image = drawFrame();
    const glm::vec3 centre = camera->worldToScreenPoint({1, 0, 0}, {kWidth, kHeight});
    const glm::vec3 outside = camera->worldToScreenPoint({-1, 0, 0}, {kWidth, kHeight});
    EXPECT_EQ(image.at(static_cast<int>(centre.x), static_cast<int>(centre.y)),
              glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(image.at(static_cast<int>(outside.x), static_cast<int>(outside.y)),
              glm::u8vec4(255, 0, 0, 255));
    // And the pointer finds it through the same camera.
    EXPECT_EQ(ui().raycast(glm::vec2(centre)).size(), 1u);
    EXPECT_TRUE(ui().raycast(glm::vec2(outside)).empty());
}

}  // namespace
}  // namespace kiln::test
