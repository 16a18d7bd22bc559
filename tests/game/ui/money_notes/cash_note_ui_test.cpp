/*
 * Checks a money counter that writes an amount to a text either at once or as a roll-up: wait a
 * second, count up with a growing step, write the exact amount, hold a second, then call back. The
 * rollUp helper starts one and records, frame by frame, which texts appear and when. The frame
 * numbers expected by the tests rest on 60 frames to a second.
 */
#include "game/ui/money_notes/cash_note_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kiln/base/log.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

using ::testing::ElementsAre;

class CashNoteUITest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        kiln::SceneObject& canvas = overlay();
        label = &text(canvas.node(), "Money");
        // A text no roll-up would write, so the first write always shows as a change.
        label->setText("old");
        counter = &label->gameObject().addComponent<CashNoteUI>();
        counter->cashValue = label;
        engine->frame();
    }

    // A value of -1 means that the moment has not come yet; rollUp uses it both to catch the first
    // write and to keep looping until done.
    struct RollUp {
        std::vector<std::string> shown;  // every text written after the first wait, in order
        int firstWrite = -1;             // frames after the start
        int lastChange = -1;
        int done = -1;
    };

    // Starts a roll-up and follows it frame by frame until it is done (or 20 s have passed).
    RollUp rollUp(int oldMoney, int newMoney) {
        RollUp seen;
        // The callback runs inside the frame that is about to be counted.
        counter->SetCashDisplayRollUp(oldMoney, newMoney,
                                      [&seen, this] { seen.done = frames + 1; });
        frames = 0;
        std::string last = label->text();
        // The limit keeps a roll-up that never calls back from hanging the test; done is then
        // still -1.
        while (seen.done < 0 && frames < 1200) {
            engine->frame();
            ++frames;
            // Only changes are recorded, so writing the same text again leaves no entry. That is
            // why the final exact write is invisible when the count lands on the amount.
            if (label->text() != last) {
                last = label->text();
                seen.shown.push_back(last);
                if (seen.firstWrite < 0) seen.firstWrite = frames;
                seen.lastChange = frames;
            }
        }
        return seen;
    }

    kiln::ui::Text* label = nullptr;
    CashNoteUI* counter = nullptr;
    int frames = 0;
};

TEST_F(CashNoteUITest, SetCashDisplayDirectShowsTheAmountInDecimal) {
    for (int amount : {0, 7, 1234, -5, INT_MAX}) {
        counter->SetCashDisplayDirect(amount);
        EXPECT_EQ(label->text(), std::to_string(amount));
    }
}

TEST_F(CashNoteUITest, ARollUpWaitsASecondCountsWithAGrowingStepThenHoldsASecond) {
    // The step grows by one each frame: 0 + 1 = 1, + 2 = 3, + 3 = 6, + 4 = 10, on frames 60 to 63.
    const RollUp seen = rollUp(0, 10);
    EXPECT_THAT(seen.shown, ElementsAre("1", "3", "6", "10"));
    EXPECT_EQ(seen.firstWrite, 60) << "the text keeps what it showed for one second";
    EXPECT_EQ(seen.lastChange, 63) << "four frames in a row";
    // The exact amount is written again on the frame after the count reached it; the hold of
    // one second starts there.
    EXPECT_EQ(seen.done, 64 + 60);
}

TEST_F(CashNoteUITest, TheLastCountedValueMayPassTheNewAmountForOneFrame) {
    // The steps do not land on 12: after 10 the next step of 5 gives 15, and the exact amount
    // replaces it one frame later.
    const RollUp seen = rollUp(0, 12);
    EXPECT_THAT(seen.shown, ElementsAre("1", "3", "6", "10", "15", "12"));
    EXPECT_EQ(seen.lastChange, seen.firstWrite + 5);
}

TEST_F(CashNoteUITest, AnOldAmountAtOrAboveTheNewOneShowsTheNewAmountAfterTheFirstSecond) {
    for (auto [oldMoney, newMoney] : {std::pair{10, 10}, std::pair{20, 5}}) {
        // 99 differs from both new amounts, so their single write is seen. No counting takes
        // place, and the hold starts on frame 60 itself, ending at 120.
        counter->SetCashDisplayDirect(99);
        const RollUp seen = rollUp(oldMoney, newMoney);
        EXPECT_THAT(seen.shown, ElementsAre(std::to_string(newMoney)));
        EXPECT_EQ(seen.firstWrite, 60);
        EXPECT_EQ(seen.done, 120);
    }
}

TEST_F(CashNoteUITest, ACountNearTheLargestAmountStillEndsOnIt) {
    // Steps 1 to 5 pass through INT_MAX - 2 to INT_MAX + 3, which is 2147483650. The running count
    // thus has to be wider than int, or it would overflow before passing the target.
    const RollUp seen = rollUp(INT_MAX - 12, INT_MAX);
    const std::vector<std::string> expected = {std::to_string(INT_MAX - 11),
                                               std::to_string(INT_MAX - 9),
                                               std::to_string(INT_MAX - 6),
                                               std::to_string(INT_MAX - 2),
                                               "2147483650",
                                               std::to_string(INT_MAX)};
    EXPECT_EQ(seen.shown, expected);
    EXPECT_GT(seen.done, 0);
}

TEST_F(CashNoteUITest, TwoRollUpsOnOneCounterRunSideBySide) {
    bool firstDone = false;
    bool secondDone = false;
    counter->SetCashDisplayRollUp(0, 3, [&] { firstDone = true; });
    // Offsets the two waits. The first counts 1, 3 from frame 60 and then only holds; the second
    // writes 101 at frame 90, during that hold, and nothing overwrites it.
    engine->runFrames(30);
    counter->SetCashDisplayRollUp(100, 101, [&] { secondDone = true; });
    std::vector<std::string> shown;
    for (int i = 0; i < 200 && !(firstDone && secondDone); ++i) {
        engine->frame();
        if (shown.empty() || shown.back() != label->text()) shown.push_back(label->text());
    }
    EXPECT_THAT(shown, ElementsAre("old", "1", "3", "101"));
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(secondDone);
}

TEST_F(CashNoteUITest, ARollUpWithoutADoneCallbackJustEnds) {
    counter->SetCashDisplayRollUp(0, 3, nullptr);
    // Long enough for the whole course: the exact write falls on frame 62 and the hold ends on
    // 122, while 2.5 s is 150 frames.
    engine->runFor(2.5f);
    EXPECT_EQ(label->text(), "3");
    EXPECT_FALSE(counter->isTaskRunning("RollMoneyUp"));
}

}  // namespace
