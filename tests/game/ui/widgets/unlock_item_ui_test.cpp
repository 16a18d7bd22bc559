/*
 * Checks how UnlockItemUI shows a percentage as a bar and a text, and how it counts up to a target
 * over several frames. The tests set a value with InitializePercentage, start a count with
 * AnimatePercentageTrigger, then step the engine and compare the text, the fill and the stored
 * value. A running count is a task named "AnimatePercentage", whose end the tests watch for.
 */
#include "game/ui/widgets/unlock_item_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/base/log.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

using ::testing::ElementsAre;

class UnlockItemUITest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        kiln::SceneObject& canvas = overlay();
        kiln::SceneObject& item = uiObject(canvas.node(), "Unlock");
        bar = &image(item.node(), "Bar");
        bar->setType(kiln::ui::ImageType::Filled);
        label = &text(item.node(), "Percentage");
        unlock = &item.addComponent<UnlockItemUI>();
        unlock->progressBar = bar;
        unlock->txtPercentage = label;
        // One frame first, so that the first step of a count has a frame time to add.
        engine->frame();
    }

    // The text after each of `frames` frames.
    std::vector<std::string> textsOver(int frames) {
        std::vector<std::string> texts;
        for (int i = 0; i < frames; ++i) {
            engine->frame();
            texts.push_back(label->text());
        }
        return texts;
    }

    kiln::ui::Image* bar = nullptr;
    kiln::ui::Text* label = nullptr;
    UnlockItemUI* unlock = nullptr;
};

struct Shown {
    float percentage;
    float fill;
    const char* text;
};

TEST_F(UnlockItemUITest, ShowsTheBarEmptyingAndTheRoundedPercentageWithTwoDigits) {
    // The fill is what remains, 1 - percentage / 100, so 7.4 gives 0.926. The text is rounded to a
    // whole number and padded to two digits: 7.4 becomes "07%" and 9.5 becomes "10%".
    const Shown cases[] = {
        {0.0f, 1.0f, "00%"},  {7.4f, 0.926f, "07%"},  {9.5f, 0.905f, "10%"},
        {50.0f, 0.5f, "50%"}, {99.4f, 0.006f, "99%"}, {100.0f, 0.0f, "100%"},
    };
    for (const Shown& shown : cases) {
        unlock->InitializePercentage(shown.percentage);
        EXPECT_NEAR(bar->fillAmount(), shown.fill, 1e-5f) << shown.percentage;
        EXPECT_EQ(label->text(), shown.text) << shown.percentage;
        // The stored value keeps its fraction; rounding affects the text alone.
        EXPECT_EQ(unlock->currentPercentage(), shown.percentage);
    }
}

TEST_F(UnlockItemUITest, TestInitShowsHalfAndTestRollUpCountsToAFullHundred) {
    unlock->TestInit();
    EXPECT_EQ(label->text(), "50%");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);

    unlock->TestRollUp();
    int frames = 0;
    // The limit of 600 frames, 10 seconds at 60 frames per second, ends the loop if the count
    // never finishes.
    while (unlock->isTaskRunning("AnimatePercentage") && frames < 600) {
        engine->frame();
        ++frames;
    }
    // 50 points at 40 points per second.
    EXPECT_NEAR(frames / 60.0f, 1.25f, 2.0f / 60.0f);
    // Compared exactly, because a finished count lands on its target whatever the size of the last
    // step.
    EXPECT_EQ(unlock->currentPercentage(), 100.0f);
    EXPECT_EQ(label->text(), "100%");
    EXPECT_EQ(bar->fillAmount(), 0.0f);
}

TEST_F(UnlockItemUITest, TheFirstStepComesAtOnceAndAnOvershootIsCorrectedOnTheNextFrame) {
    unlock->InitializePercentage(0.0f);
    unlock->rollUpSpeed = 96.0f;  // 1.6 points a frame
    unlock->AnimatePercentageTrigger(2.0f);
    EXPECT_EQ(label->text(), "02%") << "1.6 at once";
    // The value goes from 1.6 to 3.2, shown as "03%", which is past the target. The next frame
    // sets it to exactly 2, and the third frame changes nothing.
    EXPECT_THAT(textsOver(3), ElementsAre("03%", "02%", "02%"));
    EXPECT_EQ(unlock->currentPercentage(), 2.0f);
    EXPECT_FALSE(unlock->isTaskRunning("AnimatePercentage"));
}

TEST_F(UnlockItemUITest, ATargetAtOrBelowTheShownPercentageIsShownAtOnce) {
    unlock->InitializePercentage(60.0f);
    unlock->AnimatePercentageTrigger(20.0f);
    EXPECT_EQ(label->text(), "20%");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    // No task is left behind, so no later frame can move the value away from 20.
    EXPECT_FALSE(unlock->isTaskRunning("AnimatePercentage"));
}

TEST_F(UnlockItemUITest, TwoCountsRunningTogetherBothAddEachFrame) {
    unlock->InitializePercentage(0.0f);
    unlock->rollUpSpeed = 60.0f;  // 1 point a frame each
    unlock->AnimatePercentageTrigger(100.0f);
    unlock->AnimatePercentageTrigger(100.0f);
    engine->runFrames(10);
    // Each trigger adds its first point at once, which makes 2. Ten frames with two counts add 10
    // × 2 = 20, giving 22. Starting the second count does not stop the first.
    EXPECT_NEAR(unlock->currentPercentage(), 22.0f, 1e-3f);
}

TEST_F(UnlockItemUITest, AMissingTextEndsTheCallWithOneErrorAfterTheBarIsSet) {
    unlock->txtPercentage = nullptr;
    kiln::LogCapture log;
    EXPECT_FALSE(asCallback(*unlock, [&] { unlock->InitializePercentage(25.0f); }));
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 1u);
    EXPECT_EQ(log.countContaining("txtPercentage"), 1u);
    // The bar is set before the text is touched, so it already shows 1 - 0.25 = 0.75 when the
    // missing text ends the call.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
}

}  // namespace
