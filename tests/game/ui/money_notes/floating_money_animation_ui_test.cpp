/*
 * Plays the game's floating-money animation on a small generated tree of bills and checks that a
 * trigger shows the bills once and then hides them again. SetUp writes and loads the scene, and
 * the tests follow the animator's state and the active flag of the bills' parent object.
 */
#include "game/ui/money_notes/floating_money_animation_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

class FloatingMoneyAnimationUITest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        kiln::registerAnimTypes();
        // The game's own animation, beside a small tree of bills.
        ship({"animations/floating_money.json"});
        // Each bill is an image with a "Sign" text below it. The bills are joined with commas,
        // none before the first, and placed under one "Bills" object that is hidden or shown as a
        // whole.
        std::string bills;
        for (const char* bill : {"Bill1", "Bill2", "Bill3"}) {
            bills += std::string(bills.empty() ? "" : ",") + R"({"name": ")" + bill +
                     R"(", "components": [{"type": "RectNode"}, {"type": "Image"}],
                       "children": [{"name": "Sign", "components": [{"type": "RectNode"},
                                     {"type": "Text", "fields": {"text": "$"}}]}]})";
        }
        env.assets().write("scenes/money.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"}],
             "children": [{"name": "FloatingMoney", "components": [
                {"type": "RectNode"},
                {"type": "Animator", "fields": {"controller": "animations/floating_money.json"}},
                {"type": "FloatingMoneyAnimationUI",
                 "fields": {"animator": "Canvas/FloatingMoney"}}],
              "children": [{"name": "Bills", "children": [)" +
                                                    bills + "]}]}]}]}");
        ASSERT_TRUE(engine->loadScene("money"));
        money = engine->findObject("FloatingMoney")->getComponent<FloatingMoneyAnimationUI>();
        ASSERT_NE(money, nullptr);
        // "Bills" is the only child of the animated object, so index 0 finds it.
        billsGroup = &money->node().child(0).object();
    }

    FloatingMoneyAnimationUI* money = nullptr;
    kiln::SceneObject* billsGroup = nullptr;
};

TEST_F(FloatingMoneyAnimationUITest, TheBillsRestHiddenAndFloatOnceOnTheTrigger) {
    kiln::LogCapture log;
    // The scene does not save "Bills" as inactive, so these frames are needed for the Idle state
    // to hide it.
    engine->runFrames(5);
    EXPECT_EQ(money->animator->currentState(), "Idle");
    EXPECT_FALSE(billsGroup->activeSelf());

    money->PlayMoneyAnimation();
    // The trigger takes effect when the animator next updates, so one frame passes before the
    // state is read.
    engine->frame();
    EXPECT_EQ(money->animator->currentState(), "Float");
    EXPECT_TRUE(billsGroup->activeSelf());
    // Outlasts the float, after which the animator returns to Idle without a second trigger.
    engine->runFor(1.5f);
    EXPECT_EQ(money->animator->currentState(), "Idle");
    EXPECT_FALSE(billsGroup->activeSelf());
    // Every event of the animation found its receiver.
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 0u) << log.texts().front();
}

TEST_F(FloatingMoneyAnimationUITest, WithoutAnAnimatorPlayingFailsWithOneErrorLine) {
    // Cleared after loading, so the call itself meets the null animator; the failure comes back as
    // false with one log line naming the field.
    money->animator = nullptr;
    kiln::LogCapture log;
    EXPECT_FALSE(asCallback(*money, [&] { money->PlayMoneyAnimation(); }));
    EXPECT_EQ(log.countContaining("animator"), 1u);
}

}  // namespace
