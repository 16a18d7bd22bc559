// The HUD's feedback on the game's own template: the hand that teaches the forward swipe on the
// first level until the player has pushed forward once (and never again, also after the game is
// started afresh), and the flash, the "-N" and the hit-point pips of a hit.
#include <gtest/gtest.h>

#include "game/ball/gesture_controller.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game/ui/ingame/forward_swipe_hint.h"
#include "game/ui/ingame/hit_feedback.h"
#include "game/ui/ingame/ingame_ui_view.h"
#include "kiln/base/preferences.h"
#include "ui/screen_fixture.h"

namespace {

using orbel_test::ScreenFixture;

class HudFeedbackTest : public ScreenFixture {
protected:
    void SetUp() override {
        PlayerData::currentLevel = 0;
        PlayerData::replayLevel = -1;
    }
    void TearDown() override { PlayerData::currentLevel = 0; }

    void loadAndStart() {
        loadScreens(orbel_test::cameraObjects());
        startLevel();
    }
    // A level announces itself and a tap on open ground starts it.
    void startLevel() {
        Level::onLevelLoaded.raise(engine->findObject("Main Camera")->node());
        engine->frame();
        tap(kOpenGround);
    }
    IngameUIModel& hud() const { return modelOf<IngameUIView>("IngameUIView"); }
    ForwardSwipeHint& hint() const { return *hud().gameObject().getComponent<ForwardSwipeHint>(); }
    HitFeedback& hits() const { return *hud().gameObject().getComponent<HitFeedback>(); }
    bool hintShows() const { return hint().goHint->activeInHierarchy(); }
    static void swipe(float x, float y) { Orbel::GestureController::onSwipe.raise(x, y); }
};

TEST_F(HudFeedbackTest, OnTheFirstLevelTheHandRisesUntilTheFirstPushForwardThenNeverAgain) {
    loadAndStart();
    ASSERT_TRUE(hintShows()) << "the first level, never pushed forward";
    const auto& hand = *hint().imgHand->gameObject().getComponent<kiln::ui::RectNode>();
    const float from = hand.anchoredPosition().y;
    engine->runFor(0.5f);
    EXPECT_GT(hand.anchoredPosition().y, from + 100.0f) << "the hand moves up the screen";

    swipe(-120.0f, 0.0f);   // sideways
    swipe(0.0f, 120.0f);    // down the screen: a pull back
    swipe(-90.0f, -60.0f);  // more sideways than up
    EXPECT_TRUE(hintShows()) << "only a push forward teaches it";
    swipe(-30.0f, -100.0f);
    EXPECT_FALSE(hintShows());
    EXPECT_EQ(kiln::Preferences(env.preferencesFile()).getInt(ForwardSwipeHint::kLearntPreference),
              1)
        << "saved at once";

    startLevel();
    EXPECT_FALSE(hintShows()) << "the first level again";

    // The game started afresh, on the saved preferences.
    engine = env.makeEngine();
    engine->input().setScreenSize(orbel_test::kPhoneScreen);
    loadAndStart();
    EXPECT_FALSE(hintShows()) << "learnt for good";
}

TEST_F(HudFeedbackTest, NoHintBeforeTheStartNorOnALaterLevel) {
    loadScreens(orbel_test::cameraObjects());
    Level::onLevelLoaded.raise(engine->findObject("Main Camera")->node());
    engine->frame();
    EXPECT_FALSE(hintShows()) << "the main menu waits";
    swipe(0.0f, -100.0f);
    EXPECT_FALSE(ForwardSwipeHint::Learnt(engine->preferences()))
        << "a push before the hint showed teaches nothing";

    PlayerData::currentLevel = 1;
    startLevel();
    EXPECT_FALSE(hintShows());
}

TEST_F(HudFeedbackTest, AHitFlashesTheEdgeTellsWhatItCostAndDimsThePips) {
    loadAndStart();
    HitFeedback& shown = hits();
    const auto pipsLit = [&] {
        int lit = 0;
        for (const auto& pip : shown.hitPointPips) lit += pip->color() == shown.pipFull ? 1 : 0;
        return lit;
    };
    ASSERT_EQ(shown.hitPointPips.size(), std::size_t{PlayerData::MAX_HP});
    EXPECT_EQ(pipsLit(), PlayerData::MAX_HP);
    EXPECT_EQ(shown.imgEdgeFlash->color().a, 0.0f);

    PlayerData::onPlayerReduceHP.raise(1);
    EXPECT_GT(shown.imgEdgeFlash->color().a, 0.5f);
    EXPECT_EQ(shown.txtLoss->text(), "-3") << "three hit points in one hit";
    EXPECT_EQ(shown.txtLoss->color().a, 1.0f);
    EXPECT_EQ(pipsLit(), 1);
    engine->runFor(1.5f);
    EXPECT_EQ(shown.imgEdgeFlash->color().a, 0.0f) << "the flash fades";
    EXPECT_EQ(shown.txtLoss->color().a, 0.0f);

    PlayerData::onPlayerReduceHP.raise(1);  // a hit below one point: nothing lost
    EXPECT_EQ(shown.imgEdgeFlash->color().a, 0.0f);

    startLevel();
    EXPECT_EQ(pipsLit(), PlayerData::MAX_HP) << "a level start fills the row";
}

}  // namespace
