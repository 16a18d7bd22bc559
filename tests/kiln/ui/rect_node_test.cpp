#include "kiln/ui/rect_node.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace kiln::test {
namespace {

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Expected rectangle in canvas units on each screen, from the canvas's lower left corner.
    glm::vec4 onPortrait;   // 1080 × 1920: the canvas is 1080 × 1920 units
    glm::vec4 onLandscape;  // 1024 × 768: the canvas is 1080 × 810 units
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// The reference is 1080 × 1920, matched by width: a 1024-pixel-wide screen shows 1024/1080
// pixels per unit, and its canvas is 768 × 1080/1024 = 810 units high.
// clang-format off
const LayoutCase kLayoutCases[] = {
    {"TopRightBadge", {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100},
     {840, 1760, 200, 100}, {840, 650, 200, 100}},
    {"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-100, 150},
     {50, 20, 980, 150}, {50, 20, 980, 150}},
    {"FullScreenWithMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
     {10, 10, 1060, 1900}, {10, 10, 1060, 790}},
    {"CentredAboveMiddle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 300},
     {390, 910, 300, 300}, {390, 355, 300, 300}},
    {"LeftColumnPivotLeft", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {30, 0}, {250, 0},
     {30, 480, 250, 960}, {30, 202.5f, 250, 405}},
};
// clang-format on

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, RectUnderScaledCanvasOnPortraitAndLandscapeScreens) {
    const LayoutCase& c = GetParam();
    struct Screen {
        glm::ivec2 pixels;
        float scale;
        glm::vec2 canvas;
        glm::vec4 expected;
    };
    const Screen screens[] = {{{1080, 1920}, 1.0f, {1080, 1920}, c.onPortrait},
                              {{1024, 768}, 1024.0f / 1080.0f, {1080, 810}, c.onLandscape}};
    ui::Canvas& canvas = overlay(screens[0].pixels);
    ui::RectNode& node =
        rect(canvas.node(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    for (const Screen& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.pixels.x << "x" << screen.pixels.y);
        engine.input().setScreenSize(screen.pixels);
        engine.frame();  // laid out by the frame itself
        EXPECT_NEAR(canvas.scaleFactor(), screen.scale, 1e-5f);
        EXPECT_TRUE(rectNear(glm::vec4(canvas.size(), 0, 0), glm::vec4(screen.canvas, 0, 0)));
        // Canvas units are measured from the canvas's centre (its pivot).
        const glm::vec4 centred = screen.expected - glm::vec4(screen.canvas * 0.5f, 0, 0);
        EXPECT_TRUE(rectNear(node.canvasRect(), centred));
        EXPECT_TRUE(rectNear(node.screenRect(), screen.expected * screen.scale, 2e-3f));
        EXPECT_TRUE(
            rectNear(node.rect(), {-c.pivot * glm::vec2(screen.expected.z, screen.expected.w),
                                   screen.expected.z, screen.expected.w}));
        // The pivot's place is the node's world position, in screen pixels.
        const glm::vec2 pivotPixel = (glm::vec2(screen.expected) +
                                      c.pivot * glm::vec2(screen.expected.z, screen.expected.w)) *
                                     screen.scale;
        EXPECT_NEAR(node.node().position().x, pivotPixel.x, 2e-3f);
        EXPECT_NEAR(node.node().position().y, pivotPixel.y, 2e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectNodeTest : public UiTest {};

TEST_F(RectNodeTest, ChildLaysOutInsideItsParentsRectangle) {
    ui::Canvas& canvas = overlay({1080, 1920});
    // A 400 × 200 panel whose pivot is its lower left corner, 100 units right of the centre.
    ui::RectNode& panel =
        rect(canvas.node(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 0}, {400, 200});
    // The right half of the panel, 10 units in from every edge.
    ui::RectNode& half =
        rect(panel.node(), "Half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ui().layout();
    EXPECT_TRUE(rectNear(panel.screenRect(), {640, 960, 400, 200}));
    EXPECT_TRUE(rectNear(half.screenRect(), {850, 970, 180, 180}));
    // Local position is relative to the parent's pivot: the half's centre is (300, 100) there.
    EXPECT_NEAR(half.node().localPosition().x, 300.0f, 1e-4f);
    EXPECT_NEAR(half.node().localPosition().y, 100.0f, 1e-4f);
}

TEST_F(RectNodeTest, MovingTheNodeMovesTheAnchoredPosition) {
    ui::Canvas& canvas = overlay({1080, 1920});
    ui::RectNode& node =
        rect(canvas.node(), "Note", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    ui().layout();
    // As a tween would: the local position moves, and the layout keeps the move.
    glm::vec3 local = node.node().localPosition();
    node.node().setLocalPosition(local + glm::vec3(30, -20, 0));
    EXPECT_NEAR(node.anchoredPosition().x, 130.0f, 1e-4f);
    EXPECT_NEAR(node.anchoredPosition().y, 80.0f, 1e-4f);
    engine.frame();
    EXPECT_TRUE(rectNear(node.screenRect(), {105, 55, 50, 50}));
    // And the other way round.
    node.setAnchoredPosition({10, 10});
    EXPECT_NEAR(node.node().localPosition().x, local.x - 90.0f, 1e-4f);
    engine.frame();
    EXPECT_TRUE(rectNear(node.screenRect(), {-15, -15, 50, 50}));
}

TEST_F(RectNodeTest, NodeScaleScalesAboutThePivot) {
    ui::Canvas& canvas = overlay({1080, 1920});
    ui::RectNode& node =
        rect(canvas.node(), "Pop", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
    ui::RectNode& child = rect(node.node(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    node.node().setLocalScale({2, 3, 1});
    ui().layout();
    EXPECT_TRUE(rectNear(node.screenRect(), {440, 900, 200, 120}));
    EXPECT_TRUE(rectNear(child.screenRect(), {440, 900, 200, 120}));
    // The rectangle in its own units does not change with scale.
    EXPECT_TRUE(rectNear(node.rect(), {-50, -20, 100, 40}));
}

TEST_F(RectNodeTest, ReparentingKeepingTheWorldPoseKeepsTheScreenPlace) {
    ui::Canvas& canvas = overlay({1024, 768});
    ui::RectNode& list = rect(canvas.node(), "List", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 600});
    ui::RectNode& item = rect(canvas.node(), "Item", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {250, -100}, {80, 80});
    ui().layout();
    const glm::vec4 before = item.screenRect();
    item.node().setParent(&list.node(), true);
    ui().layout();
    EXPECT_TRUE(rectNear(item.screenRect(), before, 2e-3f));
}

TEST_F(RectNodeTest, ObjectWithoutRectNodeSharesItsParentsRectangle) {
    ui::Canvas& canvas = overlay({1080, 1920});
    ui::RectNode& panel =
        rect(canvas.node(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    SceneObject& group = engine.createObject("Group", &panel.node());
    ui::RectNode& fill = rect(group.node(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui().layout();
    EXPECT_TRUE(rectNear(fill.screenRect(), panel.screenRect()));
}

TEST_F(RectNodeTest, InactiveBranchesAreNotLaidOut) {
    ui::Canvas& canvas = overlay({1080, 1920});
    ui::RectNode& node = rect(canvas.node(), "Hidden", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {10, 10});
    node.gameObject().setActive(false);
    ui().layout();
    EXPECT_TRUE(rectNear(node.screenRect(), {0, 0, 0, 0}));
    node.gameObject().setActive(true);
    ui().layout();
    EXPECT_TRUE(rectNear(node.screenRect(), {10, 10, 10, 10}));
}

}  // namespace
}  // namespace kiln::test
