// The coloured balls breaking a glass panel in the first level's run-out, drawn offscreen: the
// README's picture. A handful of coloured balls roll down the run-out into the panel; the picture
// is taken as the last pane flies apart, checked for what must show, and written as a PNG to
// $ORBEL_SCREENSHOT_DIR/glass_panel.png (docs/screenshots for the README) or to a throw-away
// folder. Drawn on GL 3.3 core and on ES 3.0, each checked the same way.
#include <algorithm>
#include <string>

#include "game/ball/colorful_ball.h"
#include "game/level/breakable_glass.h"
#include "game/ui/ingame/forward_swipe_hint.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/fx/glass_pane.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/vcam/virtual_camera.h"
#include "picture_fixture.h"

namespace {

using orbel_test::colourful;
using orbel_test::countPixels;

class GlassPanelPictureTest : public orbel_test::PictureTest {};
INSTANTIATE_TEST_SUITE_P(, GlassPanelPictureTest, kiln::test::kBothGlApis,
                         kiln::test::glApiTestName);

// Glass catches the light: bright, nearly white pixels.
bool glassy(glm::u8vec4 p) {
    return std::min({p.r, p.g, p.b}) > 200;
}

TEST_P(GlassPanelPictureTest, TheColouredBallsBreakingAGlassPanel) {
    // A player who has learnt the forward swipe: no hint's hand over the road.
    engine->preferences().setInt(ForwardSwipeHint::kLearntPreference, 1);
    run(60);
    // The start tap: the main menu goes and the HUD shows, as in a run.
    script->tap(engine->time().frameCount + 1,
                glm::vec2(0.5f, 0.45f) * glm::vec2(engine->input().screenSize()));
    run(30);
    BreakableGlass* glass = engine->findObjectOfType<BreakableGlass>();
    ASSERT_NE(glass, nullptr) << "the first level has a glass panel in its run-out";
    kiln::SceneNode& panel = *glass->node().parent();
    std::vector<kiln::GlassPane*> panes;
    for (kiln::GlassPane* pane : panel.object().getComponentsInChildren<kiln::GlassPane>(true)) {
        panes.push_back(pane);
    }
    ASSERT_EQ(panes.size(), 4u);

    // Looking at the panel from the side of the run-out, a little above the balls.
    kiln::SceneObject& view = engine->createObject("Picture Camera");
    view.node().setPosition(panel.transformPoint({2.5f, 4.5f, -9.5f}));
    view.node().lookAt(panel.transformPoint({0.0f, 0.6f, 0.0f}));
    auto& camera = view.addComponent<kiln::VirtualCamera>();
    // Above any the camera manager raises: the level's end cameras, which the break turns to,
    // stay behind it.
    camera.priority = 100;

    run(120);  // the panel counts from three seconds after the level's start
    // Twelve coloured balls a few metres up the slope, for a panel that needs five (the first
    // level's needs more than a picture does, and these come slowly, from a standing start).
    glass->requiredBalls = 5;
    const char* colours[] = {"red", "yellow", "green", "blue", "purple", "orange"};
    const int water = engine->project().layerIndex("Water");
    for (int i = 0; i < 12; ++i) {
        const kiln::ObjectTemplate* ball = engine->loadTemplate(
            std::string("templates/ball/coloured_") + colours[i % 6] + ".json");
        ASSERT_NE(ball, nullptr);
        const glm::vec3 at = panel.transformPoint({-1.5f + 0.6f * static_cast<float>(i % 6), 0.25f,
                                                   -2.5f - 0.7f * static_cast<float>(i / 6)});
        kiln::SceneObject& copy = engine->instantiate(ball->root(), at, glm::quat(1, 0, 0, 0));
        copy.setLayer(water);  // out of the glass ball: on the layer that meets the track
        copy.getComponent<kiln::Rigidbody>()->setVelocity(panel.forward() * 2.5f);
    }
    kiln::GlassPane& last = *panes[3];
    for (int i = 0; i < 400 && !last.isShattered(); ++i) run(1);
    ASSERT_TRUE(last.isShattered()) << "the balls broke the panel";
    run(40);  // the rest of the balls come up to it
    auto broken = picture(kept("glass_panel.png"));
    ASSERT_NE(broken, nullptr);

    // The panel fills the middle of the picture: the balls at its foot, the pieces above them.
    const glm::vec4 around{0.1f, 0.25f, 0.9f, 0.65f};
    EXPECT_GT(countPixels(*broken, around, colourful), 300) << "the coloured balls show";
    EXPECT_GT(countPixels(*broken, around, glassy), 200) << "the flying glass catches the light";
}

}  // namespace
