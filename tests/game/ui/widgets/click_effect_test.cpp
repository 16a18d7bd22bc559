/*
 * Checks how ClickEffect hides, shows and moves its hand image. SetUp builds a small canvas in
 * code, with the effect's object first among three siblings, and wires the image before the effect
 * wakes. The tests run a frame before they show the hand, because the first frame is what hides
 * it.
 */
#include "game/ui/widgets/click_effect.h"

#include <gtest/gtest.h>

#include "kiln/base/log.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

class ClickEffectTest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        kiln::SceneObject& canvas = overlay();
        effectObject = &uiObject(canvas.node(), "Hint");
        hand = &image(effectObject->node(), "Hand", {120, 120});
        // Colour and scale start away from opaque white and 1, so the tests can tell a reset
        // colour and a remembered scale from defaults.
        hand->setColor({1, 0, 0, 0.2f});
        hand->node().setLocalScale({2, 2, 1});
        uiObject(canvas.node(), "Panel");
        uiObject(canvas.node(), "Popup");
        // Wired before it wakes, as a scene file would have it.
        effectObject->setActive(false);
        effect = &effectObject->addComponent<ClickEffect>();
        // The creation step already needs the image: the last test adds the effect to an active
        // object without one and gets an error line at once.
        effect->imgPoppingHand = hand;
        effectObject->setActive(true);
    }

    kiln::SceneObject* effectObject = nullptr;
    kiln::ui::Image* hand = nullptr;
    ClickEffect* effect = nullptr;
};

TEST_F(ClickEffectTest, TheHandStartsHidden) {
    // Waking alone does not hide the hand; that happens in the first frame.
    EXPECT_TRUE(hand->gameObject().activeSelf());
    engine->frame();
    EXPECT_FALSE(hand->gameObject().activeSelf());
}

TEST_F(ClickEffectTest, ShowingThePoppingHandDrawsItOpaqueOverTheSiblingsAtItsRestScale) {
    engine->frame();
    // Shrunk after the first frame, so the expected scale of 2 can come only from a value
    // remembered earlier.
    hand->node().setLocalScale({0.3f, 0.3f, 1});
    ASSERT_EQ(effectObject->node().siblingIndex(), 0);

    effect->ShowPoppingHand();

    EXPECT_TRUE(hand->gameObject().activeSelf());
    EXPECT_EQ(hand->color(), glm::vec4(1.0f));
    EXPECT_EQ(effectObject->node().siblingIndex(), 2) << "last among its siblings";
    EXPECT_EQ(hand->node().localScale(), glm::vec3(2, 2, 1)) << "the scale before its first frame";
}

TEST_F(ClickEffectTest, FollowMousePutsTheHandBelowAndRightOfThePoint) {
    engine->frame();
    effect->ShowPoppingHand();
    // The UI lays the shown hand out once; from then on it follows the given points.
    engine->frame();
    effect->FollowMouse({500, 300, 0});
    // The hand sits 80 right of and 80 below the point, with y growing upwards: 500 + 80 = 580 and
    // 300 - 80 = 220. The depth passes through unchanged.
    EXPECT_EQ(hand->node().position(), glm::vec3(580, 220, 0));
    engine->frame();
    EXPECT_EQ(hand->node().position(), glm::vec3(580, 220, 0)) << "the layout keeps the move";
    effect->FollowMouse({0, 0, 5});
    EXPECT_EQ(hand->node().position(), glm::vec3(80, -80, 5));
}

TEST_F(ClickEffectTest, WithoutAHandImageEachStepFailsWithOneErrorLine) {
    kiln::LogCapture log;
    kiln::SceneObject& other = engine->createObject("Other");
    auto& broken = other.addComponent<ClickEffect>();
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 1u) << "the creation step";
    EXPECT_FALSE(asCallback(broken, [&] { broken.ShowPoppingHand(); }));
    // The log has been captured since before the component was added, so the count is one line
    // from creation plus one from this call.
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 2u);
}

}  // namespace
