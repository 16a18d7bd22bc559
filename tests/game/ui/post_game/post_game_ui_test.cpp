// The post-game screen on the game's own template: binding order, the 2-second timing after
// each deciding event, the win and lose panels with their texts, the tap button on the win panel
// only, one result per level whatever comes after it, and the star rating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/player_data.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/ui/post_game/post_game_ui_view.h"
#include "game/ui/post_game/star_rating_by_health.h"
#include "game/ui/post_game/three_star_rating_ui.h"
#include "kiln/anim/animator.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "ui/screen_fixture.h"

namespace {

using orbel_test::BindingProbe;
using orbel_test::ScreenFixture;
using Vantorel::PostGameUIController;

// Drives the post-game screen from outside: a test raises the static level and player events,
// moves the engine's clock past the 2-second wait, then reads the panels, texts and logs and taps
// the buttons. The results carried by the continue event collect in a static list. The player
// data, the events and that list are static and outlive a test, so they are set up and undone
// around every test on this fixture. Screens must be loaded before the helpers below can look
// anything up. The star rating tests at the end do without this fixture.
class PostGameUITest : public ScreenFixture {
protected:
    void SetUp() override {
        // The event is static, so the listener can be added before any screen or controller
        // exists.
        PostGameUIController::onClickedContinue.add(&PostGameUITest::OnContinue);
        // The list is static and would otherwise still hold the results of the test before.
        continues.clear();
        PlayerData::currentLevel = 0;
        PlayerData::moneyCollectedPerLevel = 0;
        PlayerData::currentMoney = 0;
        PlayerData::currentHP = PlayerData::MAX_HP;
    }
    // Takes the listener off the static event, which would otherwise carry it into later tests.
    void TearDown() override {
        PostGameUIController::onClickedContinue.remove(&PostGameUITest::OnContinue);
    }
    // Registered by address without an object, so it has to be static, and so does the list it
    // fills.
    static void OnContinue(bool p_isWon) { continues.push_back(p_isWon); }
    // A fresh level: the next deciding event decides it.
    void loadLevel() {
        // A bare object stands for the level's start; raising the event is enough to begin a new
        // level for the screen, and no level is built.
        kiln::SceneNode& start = engine->createObject("Start").node();
        Level::onLevelLoaded.raise(start);
    }

    // Looks the view up afresh on each call. A missing view is reported by a non-fatal check and
    // then dereferenced, so call this after the view has been created.
    PostGameUIModel& screen() const { return modelOf<PostGameUIView>("PostGameUIView"); }
    bool winShows() const { return screen().goWin->activeSelf(); }
    bool loseShows() const { return screen().goLose->activeSelf(); }
    bool tapEnabled() const { return screen().btnTap->enabled(); }
    int siblingPosition() const { return screen().node().siblingIndex(); }
    // Sibling positions count from 0, so with four children under the canvas the last position is
    // 3.
    int lastPosition() const {
        return static_cast<int>(engine->findObject("UI")->node().childCount()) - 1;
    }

    static inline std::vector<bool> continues;
};

TEST_F(PostGameUITest, BindingSubscribesInitsAndHides) {
    BindingProbe probe;
    std::size_t listenersAtInit = 0;
    // Runs inside the binding step, when the view exists but the first frame is not over. If the
    // probe were never called, the count would stay 0 and the check below would fail too.
    probe.check = [&] { listenersAtInit = screen().onClickPlay.size(); };
    // The probe is attached after the scene loads and before its first frame, as binding happens
    // in that frame.
    loadScreens("", [&] { postGame->onUIINstantiated.add(&probe, &BindingProbe::OnBound); });
    EXPECT_EQ(listenersAtInit, 1u) << "subscribed before InitUI";
    EXPECT_FALSE(postGame->IsShowing());
    EXPECT_FALSE(winShows());
    EXPECT_FALSE(loseShows());
}

// Each event that decides a level, and what it shows 2 seconds later.
struct DecidingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list must capture nothing.
    void (*raise)();
    bool shows;  // whether a panel shows at all
    // Has no effect on the outcome when no panel shows.
    bool won;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const DecidingCase& c, std::ostream* os) {
    *os << c.name;
}

class DecidingEventTest : public PostGameUITest,
                          public ::testing::WithParamInterface<DecidingCase> {};

TEST_P(DecidingEventTest, ThePanelShowsTwoSecondsAfterTheEvent) {
    loadScreens();
    mainMenu->ShowUI();  // the screen shows above whatever else is up
    PlayerData::currentLevel = 2;
    PlayerData::moneyCollectedPerLevel = 35;
    PlayerData::currentMoney = 1250;
    // 1250 - 35 = 1215, so the money text tells whether the coins in hand or the saved sum is
    // shown.
    engine->preferences().setInt("currentMoney", 1215);  // saved before the level's 35
    ASSERT_TRUE(engine->preferences().save());
    // Starts before the event because the loss is logged as the event is raised, not when the
    // panel appears.
    kiln::LogCapture capture;
    GetParam().raise();
    EXPECT_EQ(capture.count("DEADS"), GetParam().shows && !GetParam().won ? 1u : 0u);
    // 1.95 seconds and then 0.1 more make 2.05, which brackets the 2-second mark closely from both
    // sides.
    engine->runFor(1.95f);
    EXPECT_FALSE(postGame->IsShowing()) << "not before 2 seconds";
    engine->runFor(0.1f);
    EXPECT_EQ(postGame->IsShowing(), GetParam().shows);
    // What follows describes a visible panel, which these cases do not have.
    if (!GetParam().shows) return;
    EXPECT_EQ(winShows(), GetParam().won);
    EXPECT_EQ(loseShows(), !GetParam().won);
    EXPECT_EQ(tapEnabled(), GetParam().won) << "the tap button belongs to the win panel";
    EXPECT_EQ(postGame->m_isWon, GetParam().won);
    EXPECT_EQ(siblingPosition(), lastPosition()) << "above every other screen";
    EXPECT_EQ(screen().txtLevel->text(), "Level 3") << "the level just played, from 1";
    EXPECT_EQ(screen().txtMoneyCollectedOnCurrentLevel->text(), "35");
    EXPECT_EQ(screen().txtCurrentMoney->text(), GetParam().won ? "1250" : "1215")
        << "a lost level's coins are not kept";
}

// The hit-point cases sit around the limit: 0 and -1 lose the level, 1 decides nothing. Reaching
// the finish line with balls decides nothing either; the win comes from the gumball machine.
INSTANTIATE_TEST_SUITE_P(
    Events, DecidingEventTest,
    ::testing::Values(
        DecidingCase{"gumballMachineDone", [] { GumballMachine::onDone.raise(); }, true, true},
        DecidingCase{"finishEmpty", [] { FinishLine::onReachedFinishLineEmpty.raise(); }, true,
                     false},
        DecidingCase{"glassGameOver", [] { BreakableGlass::onGameOver.raise(); }, true, false},
        DecidingCase{"noHitPointsLeft", [] { PlayerData::onPlayerReduceHP.raise(0); }, true, false},
        DecidingCase{"belowZero", [] { PlayerData::onPlayerReduceHP.raise(-1); }, true, false},
        DecidingCase{"oneHitPointLeft", [] { PlayerData::onPlayerReduceHP.raise(1); }, false,
                     false},
        DecidingCase{"finishWithBalls", [] { FinishLine::onReachedFinishLine.raise(); }, false,
                     false}));

TEST_F(PostGameUITest, OnTheWinPanelBothButtonsContinueWithAWin) {
    loadScreens();
    for (const char* which : {"play", "tap"}) {
        SCOPED_TRACE(which);
        kiln::LogCapture capture;
        // A level gives one result, so without a new level the second pass would get no panel.
        loadLevel();
        GumballMachine::onDone.raise();
        engine->runFor(2.05f);
        ASSERT_TRUE(postGame->IsShowing());
        const PostGameUIModel& shown = screen();
        // Converted to a string so that the text is compared, not two pointers. The second pass
        // taps the centre of the whole display instead of the button.
        tap(std::string(which) == "play" ? shown.btnPlay->gameObject()
                                         : shown.parentDisplay->object());
        EXPECT_EQ(capture.count("CLICK PLAY"), 1u);
        EXPECT_FALSE(postGame->IsShowing()) << "continuing hides the screen";
    }
    EXPECT_EQ(continues, (std::vector<bool>{true, true}));
}

TEST_F(PostGameUITest, OnTheLosePanelOnlyThePlayButtonContinues) {
    loadScreens();
    BreakableGlass::onGameOver.raise();
    engine->runFor(2.05f);
    tap(screen().parentDisplay->object());  // the middle of the screen, off the panel's buttons
    tap(*screen().goLose);
    // Checked before the play button is tapped, so a result from either of the first two taps
    // cannot be mistaken for the button's.
    EXPECT_TRUE(continues.empty());
    EXPECT_TRUE(postGame->IsShowing());
    tap(screen().btnPlay->gameObject());
    EXPECT_EQ(continues, std::vector<bool>{false});
    EXPECT_FALSE(postGame->IsShowing());
}

// What decides a level first, then what comes after it while the panel is pending or showing.
struct LaterEventCase {
    const char* name;
    void (*first)();
    // Raised twice: once during the wait and once while the panel is up.
    void (*later)();
    bool won;
    // Part of the log line expected for each ignored event, so it must match the controller's
    // wording.
    const char* warning;
};

void PrintTo(const LaterEventCase& c, std::ostream* os) {
    *os << c.name;
}

class LaterEventTest : public PostGameUITest,
                       public ::testing::WithParamInterface<LaterEventCase> {};

TEST_P(LaterEventTest, TheFirstResultStandsAndContinueCarriesIt) {
    const LaterEventCase& c = GetParam();
    loadScreens();
    loadLevel();
    c.first();
    // Starts after the first event, so that a deciding loss's own "DEADS" line is not counted
    // below.
    kiln::LogCapture capture;
    engine->runFor(1.0f);
    c.later();  // while the panel is pending
    // The panel is due 2 seconds after the first event, and this reaches 2.05. Had the later event
    // at 1.0 restarted the wait, the panel would be due at 3.0 and the next check would fail.
    engine->runFor(1.05f);
    ASSERT_TRUE(postGame->IsShowing());
    EXPECT_EQ(winShows(), c.won);
    EXPECT_EQ(loseShows(), !c.won);
    EXPECT_EQ(tapEnabled(), c.won);
    c.later();  // while it shows
    // Longer than the 2-second wait, so a second panel wrongly scheduled by the later event would
    // have appeared by now.
    engine->runFor(2.5f);
    EXPECT_EQ(winShows(), c.won) << "the panel never changes";
    EXPECT_EQ(capture.countContaining(c.warning), 2u);
    EXPECT_EQ(capture.count("DEADS"), 0u) << "an ignored loss is not announced";
    tap(screen().btnPlay->gameObject());
    EXPECT_EQ(continues, std::vector<bool>{c.won}) << "what is saved is what the screen says";
}

INSTANTIATE_TEST_SUITE_P(
    Events, LaterEventTest,
    ::testing::Values(LaterEventCase{"hitPointsAfterTheWin", [] { GumballMachine::onDone.raise(); },
                                     [] { PlayerData::onPlayerReduceHP.raise(0); }, true,
                                     "The level is already won; a later loss is ignored"},
                      LaterEventCase{"winAfterAPanelsGameOver",
                                     [] { BreakableGlass::onGameOver.raise(); },
                                     [] { GumballMachine::onDone.raise(); }, false,
                                     "The level is already lost; a later win is ignored"},
                      LaterEventCase{"emptyFinishTwice",
                                     [] { FinishLine::onReachedFinishLineEmpty.raise(); },
                                     [] { FinishLine::onReachedFinishLineEmpty.raise(); }, false,
                                     "The level is already lost; a later loss is ignored"}),
    [](const ::testing::TestParamInfo<LaterEventCase>& info) {
        // Becomes part of the test's name, so case names must be unique and hold no spaces or
        // punctuation.
        return std::string(info.param.name);
    });

TEST_F(PostGameUITest, ContinuingHidesAtOnceAndNothingLaterShowsTheScreenAgain) {
    loadScreens();
    FinishLine::onReachedFinishLineEmpty.raise();
    engine->runFor(2.05f);
    tap(screen().btnPlay->gameObject());
    EXPECT_FALSE(postGame->IsShowing());
    // No new level is loaded in between, so this loss meets a level that is already decided.
    BreakableGlass::onGameOver.raise();
    engine->runFor(2.5f);
    EXPECT_FALSE(postGame->IsShowing()) << "the level had its result";
    EXPECT_EQ(continues, std::vector<bool>{false});
}

TEST_F(PostGameUITest, WithoutListenersContinuingStillHides) {
    PostGameUIController::onClickedContinue.remove(&PostGameUITest::OnContinue);
    loadScreens();
    GumballMachine::onDone.raise();
    engine->runFor(2.05f);
    tap(screen().btnPlay->gameObject());
    EXPECT_FALSE(postGame->IsShowing());
    // Put back so that the removal in TearDown has a listener to match.
    PostGameUIController::onClickedContinue.add(&PostGameUITest::OnContinue);
}

TEST_F(PostGameUITest, ADisabledControllerIgnoresTheDecidingEvents) {
    loadScreens();
    // Disabled after loading, so the screen is already bound and what is tested is its reaction to
    // events.
    postGame->setEnabled(false);
    GumballMachine::onDone.raise();
    BreakableGlass::onGameOver.raise();
    engine->runFor(2.5f);
    EXPECT_FALSE(postGame->IsShowing());
}

TEST_F(PostGameUITest, TheWinPanelRatesTheLevelByTheHitPointsLeft) {
    loadScreens();
    // Set before the win, so the value is in place whenever the rating reads it. One hit point
    // below the maximum rates two stars.
    PlayerData::currentHP = 3;
    GumballMachine::onDone.raise();
    engine->runFor(2.05f);
    engine->frame();
    auto* animator = engine->findObject("Stars")->getComponent<kiln::Animator>();
    EXPECT_EQ(animator->currentState(), "TwoStars");
}

struct RatingCase {
    int stars;
    const char* state;  // after one frame; empty: the display stays hidden
};

class StarRatingTest : public ::testing::TestWithParam<RatingCase> {};

// Builds a small scene with just the animator and the rating component, so a count can be given
// directly without playing a level. This test has no screen fixture, so it registers the animation
// types and copies the assets itself before loading.
TEST_P(StarRatingTest, EachCountSetsItsTrigger) {
    orbel_test::GameTestEnv env;
    kiln::registerAnimTypes();
    orbel_test::copyScreenAssets(env.assets());
    env.assets().write("scenes/stars.json", R"({"objects": [{"name": "Stars", "components": [
        {"type": "Animator", "fields": {"controller": "animations/star_rating.json"}},
        {"type": "ThreeStarRatingUI", "fields": {"animator": "Stars"}}],
      "children": [{"name": "Star1"}, {"name": "Star2"}, {"name": "Star3"}]}]})");
    auto engine = env.makeEngine();
    ASSERT_TRUE(engine->loadScene("stars"));
    // Gives the new components a first frame before the rating is played.
    engine->frame();
    auto* rating = engine->findObject("Stars")->getComponent<ThreeStarRatingUI>();
    rating->PlayStarRating(GetParam().stars);
    engine->frame();
    EXPECT_EQ(rating->animator->currentState(), GetParam().state);
}

// 0 rates the same as 1, while counts outside 0 to 3, here -1 and 4, leave the stars hidden.
INSTANTIATE_TEST_SUITE_P(Counts, StarRatingTest,
                         ::testing::Values(RatingCase{-1, "Hidden"}, RatingCase{0, "OneStar"},
                                           RatingCase{1, "OneStar"}, RatingCase{2, "TwoStars"},
                                           RatingCase{3, "ThreeStars"}, RatingCase{4, "Hidden"}));

// The rating stops at one star: both 1 and 0 hit points give 1, so a count that would hide the
// display does not come from these values.
TEST(StarRatingByHealthTest, ThreeStarsForAWholeBallOneFewerPerHitPointLost) {
    EXPECT_EQ(StarRatingByHealth::StarsFor(PlayerData::MAX_HP), 3);
    EXPECT_EQ(StarRatingByHealth::StarsFor(PlayerData::MAX_HP - 1), 2);
    EXPECT_EQ(StarRatingByHealth::StarsFor(PlayerData::MAX_HP - 2), 1);
    EXPECT_EQ(StarRatingByHealth::StarsFor(1), 1);
    EXPECT_EQ(StarRatingByHealth::StarsFor(0), 1);
}

}  // namespace
