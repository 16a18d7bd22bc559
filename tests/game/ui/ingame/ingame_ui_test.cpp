// The in-game HUD on the game's own template: binding order, its display operations and their
// exact texts, following the game's events while hidden, its tear-down, the restart button and
// the stand-alone progress bar.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/player_data.h"
#include "game/level/breakable_glass.h"
#include "game/level/level.h"
#include "game/ui/ingame/ingame_ui_view.h"
#include "game/ui/ingame/progress_bar_ui.h"
#include "kiln/base/log.h"
#include "ui/screen_fixture.h"

namespace {

using orbel_test::BindingProbe;
using orbel_test::ScreenFixture;

class IngameUITest : public ScreenFixture {
protected:
    IngameUIModel& hud() const { return modelOf<IngameUIView>("IngameUIView"); }
    IngameUIView& view() const { return viewOf<IngameUIView>("IngameUIView"); }
};

// The probe's check runs while onUIINstantiated is raised, so it records the state in the middle
// of the binding. The counts read after loadScreens show what was added later.
TEST_F(IngameUITest, BindingSubscribesInitsThenFollowsTheEventsAndHides) {
    BindingProbe probe;
    // Each start value is one the expectations below reject, 99 listeners for instance, so a check
    // that never ran fails the test instead of passing it.
    std::size_t restartListeners = 0, moneyListeners = 99;
    bool showingAtInit = false;
    probe.check = [&] {
        restartListeners = hud().onClickRestart.size();
        moneyListeners = PlayerData::onMoneyUpdated.size();
        showingAtInit = hud().parentDisplay->object().activeSelf();
    };
    // The probe is added from the callback because the event is raised during the load; a listener
    // added after loadScreens returned would miss it.
    loadScreens("", [&] { ingame->onUIINstantiated.add(&probe, &BindingProbe::OnBound); });
    EXPECT_EQ(restartListeners, 1u) << "subscribed before InitUI";
    EXPECT_EQ(moneyListeners, 0u) << "the game events come after InitUI";
    EXPECT_TRUE(showingAtInit);
    // Exactly one listener on each event: a second subscription would handle every change twice.
    EXPECT_EQ(PlayerData::onMoneyUpdated.size(), 1u);
    EXPECT_EQ(PlayerData::onBaallsUpdated.size(), 1u);
    EXPECT_EQ(Level::distanceUpdate.size(), 1u);
    EXPECT_FALSE(ingame->IsShowing());
}

// The nearer panel needs 28 balls and the farther one 40, so a counter reading the wrong panel
// would show "18 / 40".
TEST_F(IngameUITest, TheBallCounterShowsTheFirstPanelsNeedGreenOnceMetAndBumpsOnAChange) {
    loadScreens();
    // A level announcing itself, with its first panel 10 m past the finish line.
    kiln::SceneObject& levelObject = engine->createObject("Level");
    Level& level = levelObject.addComponent<Level>();
    kiln::SceneNode& start = engine->createObject("Start", &levelObject.node()).node();
    kiln::SceneNode& finish = engine->createObject("Finish", &levelObject.node()).node();
    level.trFinishLine = kiln::Ref<kiln::SceneNode>(&finish);
    for (const auto& [z, required] : {std::pair{10.0f, 28}, {30.0f, 40}}) {
        kiln::SceneObject& panel = engine->createObject("Panel", &levelObject.node());
        panel.node().setPosition({0, 0, z});
        panel.addComponent<BreakableGlass>().requiredBalls = required;
    }
    // The event carries the Start node, a child of the level object, and not the Level itself. It
    // is raised while the level object is still active.
    Level::onLevelLoaded.raise(start);
    levelObject.setActive(false);  // the level's own start-up is not under test here

    const kiln::ui::Text& counter = *hud().txtBall;
    PlayerData::onBaallsUpdated.raise(18);
    EXPECT_EQ(counter.text(), "18 / 28");
    EXPECT_EQ(counter.color(), glm::vec4(1.0f)) << "white until the panel's count is met";
    // Having exactly the required count is enough: 28 of 28 turns green, where 18 of 28 stayed
    // white.
    PlayerData::onBaallsUpdated.raise(28);
    EXPECT_EQ(counter.text(), "28 / 28");
    // Comparing two channels with a margin leaves the exact shade of green free to change.
    EXPECT_GT(counter.color().g, counter.color().r + 0.3f) << "green once met";

    // The HUD was hidden for the texts above; the swelling is checked with it on screen.
    ingame->ShowUI();
    const kiln::SceneNode& pill = *counter.node().parent();
    PlayerData::onBaallsUpdated.raise(56);
    // Two samples of one animation: 0.15 s after the change the pill is enlarged, and at 0.45 s in
    // total it must be back at scale 1.
    engine->runFor(0.15f);
    EXPECT_GT(pill.localScale().x, 1.15f) << "the counter swells on a change";
    engine->runFor(0.3f);
    EXPECT_FLOAT_EQ(pill.localScale().x, 1.0f) << "and settles back";
}

// A row pairs a pointer to a view method with a pointer to the model's text it should write, so
// one test body serves every widget. A new display operation taking an int needs only a new row.
struct TextCase {
    const char* name;
    void (IngameUIView::*operation)(int);
    int value;
    kiln::Ref<kiln::ui::Text> IngameUIModel::*widget;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class IngameTextTest : public IngameUITest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(IngameTextTest, DisplayOperationsWriteTheExactText) {
    loadScreens();
    const TextCase& c = GetParam();
    (view().*c.operation)(c.value);
    // The inner parentheses are required, since -> binds tighter than .* and would otherwise apply
    // to the member pointer.
    EXPECT_EQ((hud().*c.widget)->text(), c.expected);
}

// Levels are stored from zero and shown from one, so 9 reads "Lv. 10". INT_MAX plus one does not
// fit an int, so the addition has to be done in a wider type to give 2147483648. The ball texts
// have no " / need" part because no level has been announced.
INSTANTIATE_TEST_SUITE_P(
    Texts, IngameTextTest,
    ::testing::Values(
        TextCase{"level0", &IngameUIView::SetLevelText, 0, &IngameUIModel::txtLevel, "Lv. 1"},
        TextCase{"level9", &IngameUIView::SetLevelText, 9, &IngameUIModel::txtLevel, "Lv. 10"},
        TextCase{"levelMax", &IngameUIView::SetLevelText, INT_MAX, &IngameUIModel::txtLevel,
                 "Lv. 2147483648"},
        TextCase{"money0", &IngameUIView::SetMoneyText, 0, &IngameUIModel::txtMoney, "0"},
        TextCase{"moneyLarge", &IngameUIView::SetMoneyText, 1234567, &IngameUIModel::txtMoney,
                 "1234567"},
        TextCase{"moneyNegative", &IngameUIView::SetMoneyText, -25, &IngameUIModel::txtMoney,
                 "-25"},
        TextCase{"balls", &IngameUIView::SetBallText, 42, &IngameUIModel::txtBall, "42"},
        TextCase{"ballsNegative", &IngameUIView::SetBallText, -3, &IngameUIModel::txtBall, "-3"}));

// Values outside 0 to 1 are clamped, not wrapped or rejected: -0.2 shows an empty bar and 1.3 a
// full one, while 0.4 passes unchanged.
TEST_F(IngameUITest, TheProgressBarFillsWithinItsBounds) {
    loadScreens();
    for (auto [value, shown] : {std::pair{-0.2f, 0.0f}, {0.4f, 0.4f}, {1.3f, 1.0f}}) {
        view().UpdateLevelProgress(value);
        EXPECT_FLOAT_EQ(hud().imgLevelProgress->fillAmount(), shown) << value;
    }
}

// The events are raised without touching PlayerData's fields, so the widgets must take their
// values from the event arguments. Being hidden must not stop the updates.
TEST_F(IngameUITest, WhileHiddenTheHudFollowsMoneyBallsAndProgress) {
    loadScreens();
    ASSERT_FALSE(ingame->IsShowing());
    PlayerData::onMoneyUpdated.raise(35);
    PlayerData::onBaallsUpdated.raise(12);
    Level::distanceUpdate.raise(0.25f);
    EXPECT_EQ(hud().txtMoney->text(), "35");
    EXPECT_EQ(hud().txtBall->text(), "12");
    EXPECT_FLOAT_EQ(hud().imgLevelProgress->fillAmount(), 0.25f);
}

// Here no event is raised with the new values: ShowUI itself has to read the player's state. The
// stored level 4 is shown as 5.
TEST_F(IngameUITest, ShowingWritesTheTextsFromThePlayersStateAndPutsTheHudUnderneath) {
    loadScreens();
    PlayerData::currentLevel = 4;
    PlayerData::currentBalls = 9;
    PlayerData::currentMoney = 1000;
    // The main menu is shown first, so that another screen is up when the HUD takes its place
    // below.
    mainMenu->ShowUI();
    ingame->ShowUI();
    EXPECT_TRUE(ingame->IsShowing());
    EXPECT_EQ(hud().txtLevel->text(), "Lv. 5");
    EXPECT_EQ(hud().txtBall->text(), "9");
    EXPECT_EQ(hud().txtMoney->text(), "1000");
    EXPECT_EQ(hud().node().siblingIndex(), 0) << "siblingIndex 0: under the other screens";
}

// The model's onClickRestart is raised directly, without a click on the button, so only its
// listeners run: the HUD hides and the money stays at 77. RestartTest covers the real click.
TEST_F(IngameUITest, TheModelLeavesTheRestartButtonUnwiredAndItsHandlerOnlyHides) {
    loadScreens();
    EXPECT_EQ(hud().btnRestart->onClick.size(), 0u);
    ingame->ShowUI();
    PlayerData::currentMoney = 77;
    hud().onClickRestart.raise();
    EXPECT_FALSE(ingame->IsShowing());
    EXPECT_EQ(PlayerData::currentMoney, 77);
}

// Only the controller's object is destroyed. The HUD's model outlives it, which is why its
// onClickRestart can still be read afterwards, and the listeners must be gone at once, with no
// frame in between.
TEST_F(IngameUITest, DestroyingTheControllerTakesTheViewOffTheEvents) {
    loadScreens();
    engine->DestroyImmediate(ingame->gameObject());
    EXPECT_EQ(PlayerData::onMoneyUpdated.size(), 0u);
    EXPECT_EQ(PlayerData::onBaallsUpdated.size(), 0u);
    EXPECT_EQ(Level::distanceUpdate.size(), 0u);
    EXPECT_EQ(hud().onClickRestart.size(), 0u);
}

// The reverse order of the test above: the view goes first and the controller later. The raises in
// between must reach nobody.
TEST_F(IngameUITest, ADroppedHudIsNeverCalledAgain) {
    loadScreens();
    view().Destroy();
    // The frame lets the destruction finish before the object is looked up. From here on hud() and
    // view() have nothing to find.
    engine->frame();
    EXPECT_EQ(engine->findObject("IngameUIView"), nullptr);
    EXPECT_EQ(PlayerData::onMoneyUpdated.size(), 0u);
    EXPECT_EQ(Level::distanceUpdate.size(), 0u);
    // Capturing starts after the view is gone, so it covers just the two raises and the
    // controller's tear-down.
    kiln::LogCapture capture;
    PlayerData::onMoneyUpdated.raise(5);
    Level::distanceUpdate.raise(0.5f);
    engine->DestroyImmediate(ingame->gameObject());  // its tear-down finds no view
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 0u);
}

// The restart button as the template wires it, with the game flow standing by.
class RestartTest : public IngameUITest {
protected:
    void SetUp() override {
        // The scene has to exist before the GameManager below loads it by the name "level".
        env.assets().write("scenes/level.json", R"({"objects": [{"name": "Track"}]})");
        loadScreens(R"(
  {"name": "Managers", "components": [
      {"type": "GameManager", "fields": {"m_useSceneLoader": true, "m_levelSceneNames": ["level"]}},
      {"type": "SceneLoader"},
      {"type": "ScreenFader", "fields": {"m_blackScreenImg": "Fader/Black"}}]},
  {"name": "Fader", "components": [{"type": "RectNode"}, {"type": "Canvas", "fields": {"sortingOrder": 100}}],
   "children": [{"name": "Black", "components": [
      {"type": "RectNode", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]}]},)" +
                    orbel_test::cameraObjects());
        engine->runFor(1.0f);  // the level scene loads and the screen fades in
        ASSERT_NE(engine->getSceneByName("level"), nullptr);
        // findObject passes over inactive objects, so a null result means that the black image has
        // been switched off.
        ASSERT_FALSE(engine->findObject("Black")) << "faded in";
    }
    kiln::SceneObject& restart() const { return hud().btnRestart->gameObject(); }
    // The game flow has begun replaying the level.
    bool replaying(const kiln::LogCapture& capture) const {
        // The log line is the only sign used, so a capture must be started or cleared just before
        // the tap it is to judge; an older line would count as a new replay.
        return capture.contains("IS WON?: False");
    }
};

TEST_F(RestartTest, AClickHidesTheHudAndReplaysTheLevel) {
    ingame->ShowUI();
    // The button has to be up for a frame before the press. One that appears in the very frame of
    // the tap does not take it, as the next test shows.
    engine->frame();
    kiln::LogCapture capture;
    tap(restart());
    EXPECT_FALSE(ingame->IsShowing());
    EXPECT_TRUE(replaying(capture));
    engine->runFor(2.0f);  // faded out; the level scene goes and comes back
    EXPECT_NE(engine->getSceneByName("level"), nullptr);
    EXPECT_TRUE(capture.contains("Current Level: 0 all levels count: 1 Index: 0"));
    // Checked after the whole reload, so that one click is seen to start one replay and no second.
    EXPECT_EQ(capture.count("IS WON?: False"), 1u);
}

TEST_F(RestartTest, TheTapThatStartsTheLevelDoesNotRestartIt) {
    // Off the corner the menu's settings button covers, so that the tap can start the level.
    restart().getComponent<kiln::ui::RectNode>()->setAnchoredPosition({-400, -800});
    ingame->ShowUI();
    // The centre is measured while the HUD shows; it is then hidden again, because the tap must
    // come in the state before a level starts.
    const glm::vec2 where = centreOf(restart());
    ingame->HideUI();
    Level::onLevelLoaded.raise(engine->findObject("Main Camera")->node());
    engine->frame();
    kiln::LogCapture capture;
    tap(where);  // starts the level; the HUD's button appears under the finger that frame
    EXPECT_TRUE(ingame->IsShowing());
    EXPECT_FALSE(replaying(capture));
    tap(restart());
    EXPECT_TRUE(replaying(capture)) << "a fresh press counts";
}

// After a game over the button ignores presses although the HUD stays up. Hiding and showing the
// HUD makes it work again.
TEST_F(RestartTest, OnceTheLevelIsDecidedTheButtonWaitsForTheNextLevel) {
    ingame->ShowUI();
    engine->frame();
    BreakableGlass::onGameOver.raise();
    kiln::LogCapture capture;
    tap(restart());
    EXPECT_FALSE(replaying(capture));
    EXPECT_TRUE(ingame->IsShowing());

    ingame->HideUI();  // the next level: the HUD shows again after its start
    ingame->ShowUI();
    engine->frame();
    tap(restart());
    EXPECT_TRUE(replaying(capture));
}

// The argument is the hit points left: 1 keeps the button working, 0 blocks it.
TEST_F(RestartTest, ADeathAlsoDecidesTheLevel) {
    ingame->ShowUI();
    engine->frame();
    PlayerData::onPlayerReduceHP.raise(1);
    kiln::LogCapture capture;
    tap(restart());
    EXPECT_TRUE(replaying(capture)) << "a hit that leaves hit points decides nothing";
    // The first replay hid the HUD, so it has to be shown again before the second half.
    ingame->ShowUI();
    engine->frame();
    PlayerData::onPlayerReduceHP.raise(0);
    // Without clearing, the line logged by the first replay would still be found and the last
    // expectation would fail.
    capture.clear();
    tap(restart());
    EXPECT_FALSE(replaying(capture));
}

// The bar is tested alone, without the HUD's template. The value 50 fills it completely, which
// tells a fraction from a percentage: half a bar is 0.5.
TEST(ProgressBarUITest, TheValueIsAFractionOfTheBar) {
    orbel_test::GameTestEnv env;
    auto engine = env.makeEngine();
    kiln::SceneObject& object = engine->createObject("Bar");
    auto& image = object.addComponent<kiln::ui::Image>();
    auto& bar = object.addComponent<ProgressBarUI>();
    bar.progressBar = kiln::Ref<kiln::ui::Image>(&image);
    for (auto [value, shown] : {std::pair{0.5f, 0.5f}, {50.0f, 1.0f}, {-1.0f, 0.0f}}) {
        bar.SetProgressBarDisplay(value);
        EXPECT_FLOAT_EQ(image.fillAmount(), shown) << value;
    }
    // With the reference empty the call fails. Going through dispatch turns that failure into a
    // false result and one log entry naming the field, which a designer can act on.
    bar.progressBar.reset();
    kiln::LogCapture capture;
    EXPECT_FALSE(
        engine->dispatch(bar, "SetProgressBarDisplay", [&] { bar.SetProgressBarDisplay(1); }));
    EXPECT_EQ(capture.countContaining("field 'progressBar'"), 1u);
}

}  // namespace
