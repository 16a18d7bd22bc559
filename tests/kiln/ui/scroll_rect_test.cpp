#include "kiln/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/render/sprite_batch.h"
#include "kiln/ui/rect_mask.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

// Counts the clicks of the button beside it.
class Clicks : public Component {
public:
    void OnClick() { ++count; }
    int count = 0;
};

// Adds a counter to `button` and returns it.
Clicks& countClicks(ui::Button& button) {
    Clicks& counter = button.gameObject().addComponent<Clicks>();
    button.onClick.add(&counter, &Clicks::OnClick);
    return counter;
}

constexpr float kItemHeight = 200.0f;
constexpr float kViewportHeight = 800.0f;

// A 600 × 800 window in the middle of a 1080 × 1920 screen (canvas units are pixels), showing a
// column of 200-unit-tall buttons.
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() : canvas(overlay({1080, 1920})) {}

    void build(int items) {
        ui::RectNode& window = rect(canvas.node(), "Viewport", {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0, 0}, {600, kViewportHeight});
        window.gameObject().addComponent<ui::Image>().setColor({0, 0, 0, 0});
        window.gameObject().addComponent<ui::RectMask>();
        scroll = &window.gameObject().addComponent<ui::ScrollRect>();
        ui::RectNode& list = rect(window.node(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                  {0, kItemHeight * static_cast<float>(items)});
        scroll->setContent(&list);
        for (int i = 0; i < items; ++i) {
            ui::RectNode& item =
                rect(list.node(), "Item" + std::to_string(i), {0, 1}, {1, 1}, {0.5f, 1},
                     {0, -kItemHeight * static_cast<float>(i)}, {-20, kItemHeight - 20});
            item.gameObject().addComponent<ui::Image>();
            counters.push_back(&countClicks(item.gameObject().addComponent<ui::Button>()));
        }
        engine.frame();  // laid out
    }

    // The window's top edge on screen, and a point `down` pixels below it.
    static glm::vec2 belowTop(float down) { return {540, 960 + kViewportHeight / 2 - down}; }

    // A mouse drag from `from` to `to` over `frames` frames, then a release `hold` frames later.
    void mouseDrag(glm::vec2 from, glm::vec2 to, int frames, int hold = 0) {
        engine.input().pushMouseButton(0, true, from);
        engine.frame();
        for (int k = 1; k <= frames; ++k) {
            engine.input().pushMouseMove(from + (to - from) * (float(k) / float(frames)));
            engine.frame();
        }
        for (int k = 0; k < hold; ++k) engine.frame();
        engine.input().pushMouseButton(0, false, to);
        engine.frame();
    }
    void wheel(float notches, glm::vec2 at) {
        engine.input().pushMouseMove(at);
        engine.input().pushWheel({0, notches});
        engine.frame();
    }
    void settle() {
        for (int k = 0; k < 300 && scroll->velocity() != 0.0f; ++k) engine.frame();
    }

    ui::Canvas& canvas;
    int clicks(int item) const { return counters[item]->count; }
    ui::ScrollRect* scroll = nullptr;
    std::vector<Clicks*> counters;
};

TEST_F(ScrollRectTest, ALongListFollowsASlowDragAndItsButtonGetsNoClick) {
    build(10);
    EXPECT_FLOAT_EQ(scroll->maxScrollOffset(), 10 * kItemHeight - kViewportHeight);
    // Held still before the release: no fling.
    mouseDrag(belowTop(500), belowTop(200), 30, 10);
    EXPECT_NEAR(scroll->scrollOffset(), 300.0f, 0.5f);
    EXPECT_EQ(clicks(2), 0) << "the press turned into a drag";
    settle();
    EXPECT_NEAR(scroll->scrollOffset(), 300.0f, 0.5f);

    // A tap still clicks: the item under the window's top is the one 300 units down the list.
    clickAt(belowTop(50));
    EXPECT_EQ(clicks(1), 1);
}

TEST_F(ScrollRectTest, AFlingFliesOnSlowsDownAndStopsAtTheEnd) {
    build(30);
    mouseDrag(belowTop(700), belowTop(500), 4);
    const float released = scroll->scrollOffset();
    const float speedAtRelease = scroll->velocity();
    EXPECT_GT(speedAtRelease, 0.0f);
    engine.frame();
    EXPECT_GT(scroll->scrollOffset(), released) << "flies on after the release";
    EXPECT_LT(scroll->velocity(), speedAtRelease) << "and slows down";
    settle();
    EXPECT_EQ(scroll->velocity(), 0.0f) << "comes to rest";
    EXPECT_GT(scroll->scrollOffset(), released + 100.0f);

    // A hard fling towards the end stops there.
    for (int k = 0; k < 5; ++k) mouseDrag(belowTop(780), belowTop(20), 2);
    settle();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), scroll->maxScrollOffset());
}

TEST_F(ScrollRectTest, TheListStopsAtBothEnds) {
    build(10);
    mouseDrag(belowTop(100), belowTop(600), 20, 5);  // down at the top: nothing above
    settle();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.0f);
    mouseDrag(belowTop(790), belowTop(10), 20, 5);
    mouseDrag(belowTop(790), belowTop(10), 20, 5);
    settle();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), scroll->maxScrollOffset());
}

TEST_F(ScrollRectTest, TheWheelScrollsOverTheWindowOnly) {
    build(10);
    wheel(-2, belowTop(400));  // two notches towards the user: down the list
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 120.0f);
    wheel(1, belowTop(400));
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 60.0f);
    wheel(-5, {100, 100});  // beside the window
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 60.0f);
    wheel(-100, belowTop(400));
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), scroll->maxScrollOffset());
}

TEST_F(ScrollRectTest, AShortListDoesNotScroll) {
    build(3);
    EXPECT_FLOAT_EQ(scroll->maxScrollOffset(), 0.0f);
    mouseDrag(belowTop(500), belowTop(100), 3);
    wheel(-3, belowTop(400));
    settle();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.0f);
}

TEST_F(ScrollRectTest, AFingerDragsAsTheMouseDoes) {
    build(10);
    const glm::vec2 from = belowTop(600);
    const glm::vec2 to = belowTop(350);
    engine.input().pushTouch(3, TouchPhase::Began, from);
    engine.frame();
    for (int k = 1; k <= 25; ++k) {
        engine.input().pushTouch(3, TouchPhase::Moved, from + (to - from) * (float(k) / 25.0f));
        engine.frame();
    }
    for (int k = 0; k < 10; ++k) engine.frame();
    engine.input().pushTouch(3, TouchPhase::Ended, to);
    engine.frame();
    settle();
    EXPECT_NEAR(scroll->scrollOffset(), 250.0f, 0.5f);
    EXPECT_EQ(clicks(3), 0);
}

TEST_F(ScrollRectTest, SomethingDrawnOverTheWindowKeepsItsPress) {
    build(10);
    ui::Button& cover = button(canvas.node(), "Cover", {0, 0}, {600, 200});  // over the middle
    const Clicks& covered = countClicks(cover);
    mouseDrag({540, 960}, {540, 1160}, 10, 5);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.0f);
    clickAt({540, 960});
    EXPECT_EQ(covered.count, 1);
}

TEST_F(ScrollRectTest, TheWindowCutsWhatIsDrawnAndWhatIsHit) {
    build(10);
    scroll->setScrollOffset(100);
    engine.frame();
    // Items are 180 tall: item 0 now shows its lower 80 (at -100..80 below the window's top),
    // item 4 its upper 100 (700..880), item 5 (900..1080) none.
    const float bottom = 960 - kViewportHeight / 2;
    clickAt({540, bottom - 50});  // on item 4, outside the window
    EXPECT_EQ(clicks(4), 0);
    EXPECT_TRUE(ui().raycast({540, bottom - 50}).empty());
    clickAt({540, bottom + 50});  // on item 4, inside
    EXPECT_EQ(clicks(4), 1);

    SpriteBatch batch;
    ui().buildOverlayBatch(batch);
    ASSERT_EQ(batch.quads().size(), 1u + 5u) << "the window and items 0 to 4";
    std::vector<float> shown;
    for (const SpriteBatch::Quad& quad : batch.quads()) {
        EXPECT_GE(quad.rect.y, bottom - 1e-3f);
        EXPECT_LE(quad.rect.y + quad.rect.w, bottom + kViewportHeight + 1e-3f);
        // The texture is cut by the same share as the rectangle.
        if (quad.rect.w < 180.0f) {
            shown.push_back(quad.rect.w);
            EXPECT_NEAR(std::abs(quad.uvRect.w - quad.uvRect.y), quad.rect.w / 180.0f, 1e-4f);
        }
    }
    EXPECT_EQ(shown, (std::vector<float>{80.0f, 100.0f}));
}

}  // namespace
}  // namespace kiln::test
