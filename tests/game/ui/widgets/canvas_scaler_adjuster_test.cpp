/*
 * Checks that a canvas's reference resolution is fitted to the proportions of the screen. Each
 * case builds a canvas for a given screen size, adds the adjuster, runs one frame and reads the
 * scaler's reference back.
 */
#include "game/ui/widgets/canvas_scaler_adjuster.h"

#include <gtest/gtest.h>

#include "ui/widgets/ui_test_fixture.h"

namespace {

class CanvasScalerAdjusterTest : public orbel_test::UiFixture {
protected:
    // A canvas laid out for 1080 × 1920 and an adjuster for it, started on a screen of `screen`.
    kiln::ui::CanvasScaler& adjustOn(glm::ivec2 screen, glm::vec2 baseScale) {
        kiln::SceneObject& canvas = overlay(screen);
        auto& scaler = *canvas.getComponent<kiln::ui::CanvasScaler>();
        // Switched off while the adjuster is added, so that it wakes only once its fields are set.
        canvas.setActive(false);
        auto& adjuster = canvas.addComponent<CanvasScalerAdjuster>();
        adjuster.baseScale = baseScale;
        adjuster.canvasScaler = &scaler;
        canvas.setActive(true);
        engine->frame();
        return scaler;
    }
};

TEST_F(CanvasScalerAdjusterTest, KeepsTheBaseWidthAndTakesTheScreensProportions) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 baseScale;
        glm::vec2 reference;
    };
    // The height is the base width times screen height over screen width: 100 × 600 / 300 = 200,
    // and 1080 × 1080 / 1920 = 607.5. The base height of 7 shows that this value plays no part.
    const Case cases[] = {
        {{300, 600}, {100, 7}, {100, 200}},
        {{600, 300}, {100, 7}, {100, 50}},
        {{1080, 2400}, {1080, 1920}, {1080, 2400}},
        {{1920, 1080}, {1080, 1920}, {1080, 607.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adjustOn(c.screen, c.baseScale).referenceResolution(), c.reference)
            << c.screen.x << " x " << c.screen.y;
    }
}

TEST_F(CanvasScalerAdjusterTest, ANewAdjusterStartsFromThePhoneReference) {
    CanvasScalerAdjuster adjuster;
    EXPECT_EQ(adjuster.baseScale, glm::vec2(1080, 1920));
}

TEST_F(CanvasScalerAdjusterTest, WithNoScreenSizeKnownTheScalerIsLeftAlone) {
    // A zero size has no proportions, so the scaler keeps its 1080 × 1920; the base of 100 would
    // show if it were applied.
    EXPECT_EQ(adjustOn({0, 0}, {100, 100}).referenceResolution(), glm::vec2(1080, 1920));
}

}  // namespace
