/*
 * Checks which graphics lie under a screen point and whether the mouse or a finger counts as being
 * over the UI. Pointer tests push input and run a frame before asking, while raycast tests pass a
 * point directly. A raycast lays the UI out first and so sees changes to the tree at once; the
 * shown-at queries answer from the last layout instead. Most tests share one canvas with a centred
 * panel, and the last one uses a world-space canvas, which needs a camera matrix before it can be
 * hit.
 */
#include "kiln/ui/ui_system.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "kiln/render/render_camera.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

// The canvas is a reference, so it is bound in the initializer list, once the UiTest base has
// built the engine. The panel follows in the constructor body because it needs the canvas as its
// parent.
class PointerOverUiTest : public UiTest {
protected:
    // A 1024 × 768 screen with one 200 × 100 (canvas units) panel in the middle.
    PointerOverUiTest() : canvas(overlay({1024, 768})) {
        panel = &image(canvas.node(), "Panel", {0, 0}, {200, 100});
    }
    // The screen centre. At a scale of about 0.948 the panel spans roughly x 417 to 607 and y 337
    // to 431, so (100, 100) is well outside.
    static constexpr glm::vec2 kOnPanel{512, 384};
    static constexpr glm::vec2 kOffPanel{100, 100};

    ui::Canvas& canvas;
    ui::Image* panel = nullptr;
};

TEST_F(PointerOverUiTest, MouseOverAGraphicIsOverUi) {
    // The move is queued and takes effect in the frame that follows.
    engine.input().pushMouseMove(kOnPanel);
    engine.frame();
    EXPECT_TRUE(ui().isPointerOverUi(ui::UiSystem::kMousePointer));
    EXPECT_TRUE(ui().isPointerOverUi(ui::UiSystem::kPrimaryPointer));  // no finger: the mouse
    engine.input().pushMouseMove(kOffPanel);
    engine.frame();
    EXPECT_FALSE(ui().isPointerOverUi(ui::UiSystem::kMousePointer));
    EXPECT_FALSE(ui().isPointerOverUi(ui::UiSystem::kPrimaryPointer));
}

TEST_F(PointerOverUiTest, PanelEdgesFollowTheCanvasScale) {
    // The scale follows the width: 1024 / 1080 is about 0.948, so the panel's half width of 100
    // units becomes 94.8 pixels and its half height of 50 becomes 47.4.
    const float s = 1024.0f / 1080.0f;
    // The right edge is near x = 606.8: one pixel beyond it misses, one pixel inside it hits. The
    // two checks on y do the same around 431.4.
    EXPECT_FALSE(ui().raycast({512 + 100 * s + 1, 384}).size());
    EXPECT_TRUE(ui().raycast({512 + 100 * s - 1, 384}).size());
    EXPECT_FALSE(ui().raycast({512, 384 + 50 * s + 1}).size());
    EXPECT_TRUE(ui().raycast({512, 384 + 50 * s - 1}).size());
}

TEST_F(PointerOverUiTest, TouchesAreNamedByFingerIdAndZeroIsTheFirstTouch) {
    Input& input = engine.input();
    input.pushTouch(42, TouchPhase::Began, kOffPanel);  // the first finger: primary
    // A frame of its own makes finger 42 the first touch before 43 arrives.
    engine.frame();
    input.pushTouch(43, TouchPhase::Began, kOnPanel);
    engine.frame();
    EXPECT_FALSE(ui().isPointerOverUi(42));
    EXPECT_TRUE(ui().isPointerOverUi(43));
    // The primary pointer follows finger 42, which is off the panel, even though finger 43 is on
    // it.
    EXPECT_FALSE(ui().isPointerOverUi(ui::UiSystem::kPrimaryPointer));
    EXPECT_FALSE(ui().isPointerOverUi(7)) << "a finger that is not down";
    input.pushTouch(42, TouchPhase::Moved, kOnPanel);
    engine.frame();
    EXPECT_TRUE(ui().isPointerOverUi(ui::UiSystem::kPrimaryPointer));
}

// Finger 5 goes down first and on the panel. A false answer for 0 therefore shows that the id is
// read as the finger with that id, not as the first touch.
TEST_F(PointerOverUiTest, FingerZeroIsItselfWhenItIsDown) {
    Input& input = engine.input();
    input.pushTouch(5, TouchPhase::Began, kOnPanel);
    input.pushTouch(0, TouchPhase::Began, kOffPanel);
    engine.frame();
    EXPECT_FALSE(ui().isPointerOverUi(0));
    EXPECT_TRUE(ui().isPointerOverUi(5));
}

// The change is a plain function pointer, so the lambdas below cannot capture; the canvas and
// panel are passed in instead.
struct MissCase {
    const char* name;
    void (*hide)(ui::Canvas& canvas, ui::Image& panel);
};

void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const MissCase kMissCases[] = {
    {"NotARaycastTarget", [](ui::Canvas&, ui::Image& p) { p.setRaycastTarget(false); }},
    {"GraphicDisabled", [](ui::Canvas&, ui::Image& p) { p.setEnabled(false); }},
    {"ObjectInactive", [](ui::Canvas&, ui::Image& p) { p.gameObject().setActive(false); }},
    {"CanvasDisabled", [](ui::Canvas& c, ui::Image&) { c.setEnabled(false); }},
    {"CanvasObjectInactive", [](ui::Canvas& c, ui::Image&) { c.gameObject().setActive(false); }},
    {"GroupLetsThePointerThrough",
     [](ui::Canvas&, ui::Image& p) {
         // The group sits on the panel's own object, so it also governs graphics on the object
         // that holds it.
         p.gameObject().addComponent<ui::CanvasGroup>().setBlocksRaycasts(false);
     }},
};
// clang-format on

class PointerMissTest : public PointerOverUiTest, public ::testing::WithParamInterface<MissCase> {};

// First asserts that the pointer is over the panel, so that the later miss can come from nothing
// but the case's change.
TEST_P(PointerMissTest, PointerIsNotOverUi) {
    engine.input().pushMouseMove(kOnPanel);
    engine.frame();
    ASSERT_TRUE(ui().isPointerOverUi(ui::UiSystem::kMousePointer));
    // No frame runs after this, so the query must notice the change by itself while the pointer
    // stays where it was.
    GetParam().hide(canvas, *panel);
    EXPECT_FALSE(ui().isPointerOverUi(ui::UiSystem::kMousePointer));
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerMissTest, ::testing::ValuesIn(kMissCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Alpha plays no part in hit testing, whether it is set on the graphic or on its group.
TEST_F(PointerOverUiTest, TransparentGraphicsStillCatchThePointer) {
    panel->setAlpha(0.0f);
    panel->gameObject().addComponent<ui::CanvasGroup>().setAlpha(0.0f);
    EXPECT_EQ(ui().raycast(kOnPanel).size(), 1u);
}

// Looking at what is shown answers on the last layout and lays nothing out, so that an onlooker
// asking before the game's Update does not change what the Update reads.
TEST_F(PointerOverUiTest, WhatIsShownIsHitAsTheLastLayoutLeftIt) {
    // The button shares its object with an image, so two graphics lie under the point after
    // layout: that image and the panel.
    ui::Button& ok = button(canvas.node(), "Ok", {0, 0}, {100, 50});
    EXPECT_TRUE(ui().graphicsShownAt(kOnPanel).empty()) << "nothing laid out yet";
    EXPECT_EQ(ui().buttonShownAt(kOnPanel), nullptr);
    ui().layout();
    EXPECT_EQ(ui().graphicsShownAt(kOnPanel).size(), 2u);
    EXPECT_EQ(ui().buttonShownAt(kOnPanel), &ok);

    ok.gameObject().setActive(false);
    EXPECT_EQ(ui().graphicsShownAt(kOnPanel).size(), 2u) << "still shown until the next layout";
    // Order matters here: this raycast refreshes the layout, which is why the shown-at queries
    // after it no longer find the button.
    EXPECT_EQ(ui().raycast(kOnPanel), std::vector<ui::Graphic*>{panel}) << "raycast lays out";
    EXPECT_EQ(ui().graphicsShownAt(kOnPanel), std::vector<ui::Graphic*>{panel});
    EXPECT_EQ(ui().buttonShownAt(kOnPanel), nullptr);
}

// A child is hit before its parent, and the popup's sorting order of 1 puts its dialog ahead of
// both graphics on the first canvas.
TEST_F(PointerOverUiTest, RaycastListsTopmostFirstAcrossCanvases) {
    ui::Image& child = image(panel->node(), "Child", {0, 0}, {50, 50});
    ui::Canvas& popup = overlay({1024, 768}, {1080, 1920}, "Popup");
    popup.setSortingOrder(1);
    ui::Image& dialog = image(popup.node(), "Dialog", {0, 0}, {300, 300});
    const std::vector<ui::Graphic*> hits = ui().raycast(kOnPanel);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], &dialog);
    EXPECT_EQ(hits[1], &child);
    EXPECT_EQ(hits[2], panel);
}

// The nested canvas is not treated as a second root, so the badge is listed once. The other hit is
// the panel; a RectNode or Canvas adds no hit of its own.
TEST_F(PointerOverUiTest, CanvasInsideACanvasIsPartOfItsTree) {
    SceneObject& inner = engine.createObject("Inner", &panel->node());
    inner.addComponent<ui::RectNode>().setSizeDelta({40, 40});
    inner.addComponent<ui::Canvas>();
    ui::Image& badge = image(inner.node(), "Badge", {0, 0}, {20, 20});
    const std::vector<ui::Graphic*> hits = ui().raycast(kOnPanel);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], &badge);
}

TEST_F(UiTest, WorldSpaceCanvasIsHitThroughTheWorldCamera) {
    engine.input().setScreenSize({800, 600});
    // A 4 × 2 unit board facing a camera 10 units in front of it, lifted by 1.
    SceneObject& board = engine.createObject("Board");
    board.node().setPosition({0, 1, 10});
    auto& area = board.addComponent<ui::RectNode>();
    area.setSizeDelta({4, 2});
    board.addComponent<ui::Canvas>().setRenderMode(ui::CanvasMode::WorldSpace);
    // Centred 1 unit right of the board's middle and 2 wide, so its left edge falls exactly on the
    // screen centre.
    ui::Image& sign = image(board.node(), "Sign", {1, 0}, {2, 2});  // the right half
    RenderCamera camera;
    // Raised by 1 like the board, so the view's centre meets the board's centre.
    camera.position = {0, 1, 0};
    const glm::vec2 centre{400, 300};
    EXPECT_TRUE(ui().raycast(centre).empty()) << "no camera: world canvases are not hit";
    // Projection times view, with the aspect ratio of the 800 by 600 screen; another ratio would
    // shift the hits sideways.
    ui().setWorldCamera(camera.projection(800.0f / 600.0f) * camera.view());
    // The camera looks along +z with x to the right: the sign covers board x 0..2.
    const float unitPixels = 300.0f / (10.0f * std::tan(glm::radians(30.0f)));
    // Half the screen height, 300 pixels, spans 10 * tan(30°), about 5.77 units, so a unit is
    // about 52 pixels. The hits at 0.1 and 1.9 units and the misses at -0.5 and 2.1 bracket the
    // sign's 0 to 2 range.
    EXPECT_EQ(ui().raycast(centre + glm::vec2(0.1f * unitPixels, 0)).size(), 1u);
    EXPECT_EQ(ui().raycast(centre + glm::vec2(1.9f * unitPixels, 0)).size(), 1u);
    EXPECT_TRUE(ui().raycast(centre + glm::vec2(-0.5f * unitPixels, 0)).empty());
    EXPECT_TRUE(ui().raycast(centre + glm::vec2(2.1f * unitPixels, 0)).empty());
    // One pixel to the right keeps the point off the sign's left edge, and 0.9 units stays within
    // its half height of 1.
    EXPECT_EQ(ui().raycast(centre + glm::vec2(1, 0.9f * unitPixels)).front(), &sign);
}

}  // namespace
}  // namespace kiln::test
