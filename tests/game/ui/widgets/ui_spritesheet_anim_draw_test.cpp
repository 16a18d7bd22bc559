// The tick animation drawn offscreen (GL 3.3 core and ES 3.0): the sheet's sprites reach the screen
// in order.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/widgets/ui_spritesheet_anim_script.h"
#include "kiln/app/window.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/image.h"
#include "kiln/render/render_camera.h"
#include "kiln/render/renderer.h"
#include "kiln/ui/ui_system.h"
#include "support/gl_apis.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

// The test scene's JSON repeats this number as its reference resolution. With both equal, one
// canvas unit is one pixel and the sampled coordinates hold, so change them together.
constexpr int kSize = 256;

class SpriteSheetAnimDrawTest : public orbel_test::UiFixture,
                                public ::testing::WithParamInterface<kiln::GlApi> {
protected:
    void SetUp() override {
        // The renderer needs a current GL context, so the window is opened before it is made.
        window = kiln::Window::openOffscreen({kSize, kSize}, GetParam());
        ASSERT_NE(window, nullptr) << "no offscreen " << kiln::glApiName(GetParam()) << " context";
        renderer = std::make_unique<kiln::Renderer>();
        kiln::ui::UiSystem::of(*engine).setRenderer(renderer.get());
        ship({"resources/tick-icon_spritesheet.json", "resources/tick-icon_spritesheet.png"});
        env.assets().write("scenes/tick.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"},
                {"type": "CanvasScaler", "fields": {"referenceResolution": [256, 256]}}],
             "children": [{"name": "Tick", "components": [
                {"type": "RectNode", "fields": {"sizeDelta": [128, 128]}},
                {"type": "Image", "fields": {"sprite": "tick-icon_spritesheet"}},
                {"type": "UI_spritesheet_anim_script", "fields": {"_Speed": 2}}]}]}]})");
        engine->input().setScreenSize({kSize, kSize});
        ASSERT_TRUE(engine->loadScene("tick"));
    }
    void TearDown() override {
        // The UI system holds a plain pointer to the renderer and the fixture's engine outlives
        // this method, so the pointer is cleared first. The renderer then goes before the window
        // whose context owns its GL objects.
        kiln::ui::UiSystem::of(*engine).setRenderer(nullptr);
        renderer.reset();
        window.reset();
    }

    // One engine frame drawn over black.
    kiln::Image drawFrame() {
        renderer->beginFrame({kSize, kSize});
        kiln::RenderCamera camera;
        camera.clearColor = {0, 0, 0, 1};
        renderer->render(camera, kiln::DrawList{}, nullptr);
        // This call both steps the animation and draws the UI, so it has to stay between
        // beginFrame and endFrame and after the clear to black.
        engine->frame();
        renderer->endFrame();
        return renderer->readPixels();
    }

    std::unique_ptr<kiln::Window> window;
    std::unique_ptr<kiln::Renderer> renderer;
};

INSTANTIATE_TEST_SUITE_P(, SpriteSheetAnimDrawTest, kiln::test::kBothGlApis,
                         kiln::test::glApiTestName);

TEST_P(SpriteSheetAnimDrawTest, TheEmptyRingGivesWayToTheGreenDiscWithItsWhiteTick) {
    // The icon covers (64, 64) to (192, 192); the tick's bend sits below its centre.
    const kiln::Image rest = drawFrame();
    // Rows count upwards from the bottom of the screen: y = 74 is 10 pixels inside the icon's
    // lower edge at 64.
    EXPECT_LT(rest.at(128, 128).g, 40) << "the ring is empty inside";
    EXPECT_GT(rest.at(128, 74).r, 150) << "the grey ring";

    kiln::Image last;
    // At speed 2 a sprite lasts two frames, so the twelfth is due on frame 22. The first draw plus
    // these forty make 41 frames.
    for (int i = 0; i < 40; ++i) last = drawFrame();
    // This point is 28 pixels left of the centre and 32 above it, about 43 away, so it lies within
    // the 64-pixel radius and off the tick.
    const glm::u8vec4 disc = last.at(100, 160);
    EXPECT_GT(disc.g, 150);
    EXPECT_LT(disc.r, 100) << "green, not white";
    const glm::u8vec4 bend = last.at(120, 107);
    EXPECT_GT(bend.r, 220);
    EXPECT_GT(bend.g, 220);
    EXPECT_GT(bend.b, 220);
}

}  // namespace
