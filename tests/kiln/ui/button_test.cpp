/*
 * Drives buttons through the running engine rather than calling their handlers: pointer and touch
 * events are queued on the engine's input, a frame turns them into presses and clicks, and a
 * counter component on the button's own object is then read. The fixture builds one overlay canvas
 * whose units equal pixels, so offsets from its centre serve both for placing buttons and for
 * aiming clicks. Tests that need to look between press and release push the events and run the
 * frames themselves; the others use clickAt and check the count straight after it. A parameterised
 * suite runs one scene against different ways of blocking a click.
 */
#include "kiln/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/base/log.h"
#include "kiln/core/type_registry.h"
#include "ui_fixture.h"

namespace kiln::test {
namespace {

// Sits beside a button and counts its clicks.
class ClickCounter : public Component {
public:
    // The strings are the names a bound call uses, so "Count" runs OnClick. Renaming one here
    // breaks calls that still carry the old text.
    static void describe(TypeBuilder<ClickCounter>& type) {
        type.method("Count", &ClickCounter::OnClick).method("Hide", &ClickCounter::Hide);
    }
    void OnClick() { ++clicks; }
    void Hide() { gameObject().setActive(false); }
    int clicks = 0;
};

class ButtonTest : public UiTest {
protected:
    // A portrait canvas at its reference size: canvas units are pixels, centre (540, 960).
    ButtonTest() : canvas(overlay({1080, 1920})) {
        // gtest builds a fresh fixture for each test, so this registration runs again each time on
        // the same global registry. Bound calls that name "Count" depend on it.
        TypeRegistry::global().add<ClickCounter>("ClickCounter");
    }

    // A button whose clicks are counted.
    ui::Button& counted(SceneNode& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size) {
        // The counter goes on the button's own object, which is where clicksOf looks for it. It
        // has to exist before the listener is added, because the listener is bound to that
        // instance.
        ui::Button& b = button(parent, name, position, size);
        auto& counter = b.gameObject().addComponent<ClickCounter>();
        b.onClick.add(&counter, &ClickCounter::OnClick);
        return b;
    }
    // Works only for buttons made by counted(): the component lookup is dereferenced without a
    // null check.
    static int clicksOf(const ui::Button& b) {
        return b.gameObject().getComponent<ClickCounter>()->clicks;
    }

    ui::Canvas& canvas;
};

// Half of 1080 × 1920. Since one canvas unit is one pixel here, a button placed at (-200, 0) is
// hit at kCentre + (-200, 0), which is pixel (340, 960).
constexpr glm::vec2 kCentre{540, 960};

TEST_F(ButtonTest, ClickReachesOnlyTheTopmostOfOverlappingButtons) {
    ui::Button& below = counted(canvas.node(), "Below", {0, 0}, {300, 300});
    ui::Button& above = counted(canvas.node(), "Above", {100, 0}, {300, 300});  // later sibling
    // Measured from the centre, Below spans x -150 to 150 and Above spans -50 to 250. So 50 lies
    // in both, while -120 lies in Below alone.
    clickAt(kCentre + glm::vec2(50, 0));  // where both overlap
    EXPECT_EQ(clicksOf(above), 1);
    EXPECT_EQ(clicksOf(below), 0);
    clickAt(kCentre + glm::vec2(-120, 0));  // only the one below
    EXPECT_EQ(clicksOf(below), 1);
    EXPECT_EQ(clicksOf(above), 1);
    // Sibling order decides: bring the lower one to the top.
    below.node().setAsLastSibling();
    clickAt(kCentre + glm::vec2(50, 0));
    EXPECT_EQ(clicksOf(below), 2);
    EXPECT_EQ(clicksOf(above), 1);
}

TEST_F(ButtonTest, ClickOnAChildGraphicGoesToTheButtonAboveIt) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    // The icon spans x 110 to 190 and the button's own rectangle ends at 100, so a click at 170
    // hits only the icon. The count therefore proves that the hit is passed up to the parent
    // button.
    image(b.node(), "Icon", {150, 0}, {80, 80});  // sticks out to the right
    clickAt(kCentre + glm::vec2(170, 0));
    EXPECT_EQ(clicksOf(b), 1);
}

TEST_F(ButtonTest, ClickIsDeliveredOnTheReleaseFrame) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    // Press and release get a frame each so that the held state can be seen: pressed, but not yet
    // counted.
    engine.input().pushMouseButton(0, true, kCentre);
    engine.frame();
    EXPECT_EQ(clicksOf(b), 0);
    EXPECT_TRUE(b.pressed());
    engine.input().pushMouseButton(0, false, kCentre);
    engine.frame();
    EXPECT_EQ(clicksOf(b), 1);
    EXPECT_FALSE(b.pressed());
}

struct BlockCase {
    const char* name;
    // Changes the scene so that a click on the button at the centre must not reach it.
    void (*block)(ButtonTest& test, ui::Button& button, SceneObject& cover);
};

// gtest finds this by argument-dependent lookup and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonBlockedTest : public ButtonTest, public ::testing::WithParamInterface<BlockCase> {};

// clang-format off
const BlockCase kBlockCases[] = {
    {"NotInteractable", [](ButtonTest&, ui::Button& b, SceneObject&) { b.setInteractable(false); }},
    {"ButtonComponentDisabled", [](ButtonTest&, ui::Button& b, SceneObject&) { b.setEnabled(false); }},
    {"ObjectInactive", [](ButtonTest&, ui::Button& b, SceneObject&) { b.gameObject().setActive(false); }},
    {"GroupNotInteractable",
     [](ButtonTest&, ui::Button&, SceneObject& cover) {
         // The cover's parent is the Screen object, which the test gives a CanvasGroup before
         // calling block. Switching that group off affects the button as its descendant, while the
         // cover still lets the pointer through.
         cover.node().parent()->object().getComponent<ui::CanvasGroup>()->setInteractable(false);
     }},
    {"CoveredByAnImageAbove",
     [](ButtonTest&, ui::Button&, SceneObject& cover) {
         cover.getComponent<ui::Image>()->setRaycastTarget(true);
     }},
    {"CoveredByABlockingGroupAbove",
     [](ButtonTest&, ui::Button&, SceneObject& cover) {
         auto& group = cover.addComponent<ui::CanvasGroup>();
         group.setAlpha(0.0f);  // invisible, and still in the way
         // The test starts with the cover's raycast target off, so it must be turned on here for
         // the cover to be hit at all.
         cover.getComponent<ui::Image>()->setRaycastTarget(true);
     }},
};
// clang-format on

TEST_P(ButtonBlockedTest, BlockedButtonGetsNoClick) {
    // Screen > Button, and a full-screen cover above it that lets the pointer through.
    SceneObject& screen = engine.createObject("Screen", &canvas.node());
    screen.addComponent<ui::CanvasGroup>();
    ui::Button& b = counted(screen.node(), "Play", {0, 0}, {200, 100});
    // Created after the button under the same parent, so it is the later sibling and lies on top.
    ui::Image& cover = image(screen.node(), "Cover", {0, 0}, {1080, 1920});
    cover.setRaycastTarget(false);
    clickAt(kCentre);
    // A control click: without it, a scene where the button could not be reached at all would pass
    // each case. ASSERT stops the test there. The count stays at 1 afterwards because the second
    // click must add nothing.
    ASSERT_EQ(clicksOf(b), 1) << "the unblocked button must take the click";
    GetParam().block(*this, b, cover.gameObject());
    clickAt(kCentre);
    EXPECT_EQ(clicksOf(b), 1);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters and
// digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonBlockedTest, ::testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, NonInteractableButtonOnTopStillHidesTheOneBelow) {
    ui::Button& below = counted(canvas.node(), "Below", {0, 0}, {300, 300});
    ui::Button& above = counted(canvas.node(), "Above", {0, 0}, {300, 300});
    // Not being interactable stops the click but not the hit: the upper button still takes the
    // pointer, so neither counter moves.
    above.setInteractable(false);
    clickAt(kCentre);
    EXPECT_EQ(clicksOf(above), 0);
    EXPECT_EQ(clicksOf(below), 0);
}

TEST_F(ButtonTest, GroupThatDoesNotBlockRaycastsLetsClicksThroughToTheButtonBelow) {
    ui::Button& below = counted(canvas.node(), "Below", {0, 0}, {300, 300});
    SceneObject& overlayPanel = engine.createObject("Overlay", &canvas.node());
    // With blocking off, the pointer passes over the group's whole content, including the
    // interactable button inside it, and reaches the earlier sibling.
    overlayPanel.addComponent<ui::CanvasGroup>().setBlocksRaycasts(false);
    ui::Button& above = counted(overlayPanel.node(), "Above", {0, 0}, {300, 300});
    clickAt(kCentre);
    EXPECT_EQ(clicksOf(below), 1);
    EXPECT_EQ(clicksOf(above), 0);
}

TEST_F(ButtonTest, GroupThatIgnoresItsParentsIsInteractableUnderANonInteractableOne) {
    SceneObject& outer = engine.createObject("Outer", &canvas.node());
    outer.addComponent<ui::CanvasGroup>().setInteractable(false);
    SceneObject& inner = engine.createObject("Inner", &outer.node());
    // Ignoring parent groups cuts the inner group off from the outer one's setting, so the button
    // is interactable although an ancestor group says otherwise.
    inner.addComponent<ui::CanvasGroup>().setIgnoreParentGroups(true);
    ui::Button& b = counted(inner.node(), "Play", {0, 0}, {200, 100});
    EXPECT_TRUE(b.isInteractable());
    clickAt(kCentre);
    EXPECT_EQ(clicksOf(b), 1);
}

TEST_F(ButtonTest, PressAndReleaseMustBeOverTheSameButton) {
    ui::Button& left = counted(canvas.node(), "Left", {-200, 0}, {200, 100});
    ui::Button& right = counted(canvas.node(), "Right", {200, 0}, {200, 100});
    // Left covers pixels 240 to 440 and Right 640 to 840. The press lands at 340 and the release
    // at 740, so neither button sees both halves of a click.
    engine.input().pushMouseButton(0, true, kCentre + glm::vec2(-200, 0));
    engine.frame();
    engine.input().pushMouseButton(0, false, kCentre + glm::vec2(200, 0));
    engine.frame();
    EXPECT_EQ(clicksOf(left), 0);
    EXPECT_EQ(clicksOf(right), 0);
    // Sliding off and back on before the release still clicks.
    engine.input().pushMouseButton(0, true, kCentre + glm::vec2(-200, 0));
    engine.frame();
    engine.input().pushMouseMove(kCentre + glm::vec2(200, 0));
    engine.frame();
    engine.input().pushMouseButton(0, false, kCentre + glm::vec2(-200, 0));
    engine.frame();
    EXPECT_EQ(clicksOf(left), 1);
}

TEST_F(ButtonTest, ButtonMadeNotInteractableWhileHeldGetsNoClick) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    engine.input().pushMouseButton(0, true, kCentre);
    engine.frame();
    // Changed between the press frame and the release frame: a valid press is not enough, the
    // button must still be interactable when the release is handled.
    b.setInteractable(false);
    engine.input().pushMouseButton(0, false, kCentre);
    engine.frame();
    EXPECT_EQ(clicksOf(b), 0);
}

TEST_F(ButtonTest, TouchesClickByFingerAndACanceledTouchDoesNot) {
    ui::Button& left = counted(canvas.node(), "Left", {-200, 0}, {200, 100});
    ui::Button& right = counted(canvas.node(), "Right", {200, 0}, {200, 100});
    Input& input = engine.input();
    input.pushTouch(7, TouchPhase::Began, kCentre + glm::vec2(-200, 0));
    engine.frame();
    input.pushTouch(9, TouchPhase::Began, kCentre + glm::vec2(200, 0));
    engine.frame();
    input.pushTouch(9, TouchPhase::Ended, kCentre + glm::vec2(200, 0));
    input.pushTouch(7, TouchPhase::Canceled, kCentre + glm::vec2(-200, 0));
    // The end of finger 9 and the cancel of finger 7 are handled in the same frame, so each must
    // be matched to its own press by id. The extra frame would expose a click that arrives late.
    engine.frame();
    engine.frame();
    EXPECT_EQ(clicksOf(right), 1);
    EXPECT_EQ(clicksOf(left), 0);
    // A quick tap that begins and ends between two frames still clicks, once.
    input.pushTouch(3, TouchPhase::Began, kCentre + glm::vec2(-200, 0));
    input.pushTouch(3, TouchPhase::Ended, kCentre + glm::vec2(-200, 0));
    // Both events are queued before any frame runs. Three frames show that the tap is neither lost
    // nor repeated: the count goes from 0 to exactly 1.
    engine.runFrames(3);
    EXPECT_EQ(clicksOf(left), 1);
}

TEST_F(ButtonTest, ListenerThatRemovesItselfStillRunsThisClickOnly) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    auto& counter = *b.gameObject().getComponent<ClickCounter>();
    // Removal needs the same object and method pair that counted() added. Adding that pair twice
    // below is not merged: one click then raises the count from 0 to 2.
    b.onClick.remove(&counter, &ClickCounter::OnClick);
    clickAt(kCentre);
    EXPECT_EQ(counter.clicks, 0);
    b.onClick.add(&counter, &ClickCounter::OnClick);
    b.onClick.add(&counter, &ClickCounter::OnClick);
    clickAt(kCentre);
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(ButtonTest, ClickInCodeHonoursTheSameRules) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    // The return value tells whether the click was accepted, and the listeners have run by the
    // time it returns. The refused second call leaves the count at 1.
    EXPECT_TRUE(b.click());
    b.setEnabled(false);
    EXPECT_FALSE(b.click());
    EXPECT_EQ(clicksOf(b), 1);
}

TEST_F(ButtonTest, TargetGraphicTintShowsTheState) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    ui::Graphic& graphic = *b.targetGraphic();
    EXPECT_EQ(&graphic, b.gameObject().getComponent<ui::Image>());
    engine.frame();
    EXPECT_EQ(graphic.tint(), b.normalColor());
    engine.input().pushMouseButton(0, true, kCentre);
    engine.frame();
    EXPECT_EQ(graphic.tint(), b.pressedColor());
    engine.input().pushMouseButton(0, false, kCentre);
    // The release is still queued when the button is switched off, so the next frame shows the
    // disabled colour and counts no click. That is why the final count is 1 and not 2.
    b.setInteractable(false);
    engine.frame();
    EXPECT_EQ(graphic.tint(), b.disabledColor());
    // The designer's colour is left alone: the game fades hideable buttons through it.
    graphic.setColor({1, 1, 1, 0.001f});
    b.setInteractable(true);
    engine.frame();
    // The state colour lives in the tint, apart from the graphic's own colour, so a return to the
    // normal state does not overwrite the alpha of 0.001.
    EXPECT_EQ(graphic.color(), glm::vec4(1, 1, 1, 0.001f));
    clickAt(kCentre);
    EXPECT_EQ(clicksOf(b), 1) << "a nearly transparent button still takes clicks";
}

TEST_F(ButtonTest, BoundCallWhoseTargetIsGoneLogsAndTheRestStillRun) {
    ui::Button& b = counted(canvas.node(), "Play", {0, 0}, {200, 100});
    SceneObject& gone = engine.createObject("Gone");
    gone.addComponent<ClickCounter>();
    SceneObject& kept = engine.createObject("Kept");
    auto& keptCounter = kept.addComponent<ClickCounter>();
    // Pushed first so that its index is 0, the number the expected log text contains. Its target
    // is destroyed only after the reference has been stored.
    b.boundCalls().push_back({Ref<SceneObject>(&gone), "", "Count", {}});
    b.boundCalls().push_back({Ref<SceneObject>(&kept), "", "Count", {}});
    engine.DestroyImmediate(gone);
    // The capture must exist before the click to see the message. Exactly one line is expected,
    // while the second bound call and the listener added in code each still count once.
    LogCapture capture;
    clickAt(kCentre);
    EXPECT_EQ(keptCounter.clicks, 1);
    EXPECT_EQ(clicksOf(b), 1);
    EXPECT_EQ(capture.countContaining("onClick[0]: the target of Count is not set"), 1u)
        << ::testing::PrintToString(capture.texts());
}

}  // namespace
}  // namespace kiln::test
