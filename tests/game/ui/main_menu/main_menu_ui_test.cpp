// The main menu on the game's own templates: its binding order, showing at a level load, and
// the first-tap rule that starts the level (not over a UI element, once per level); the settings
// button opening the settings screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/analytics_records.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game/ui/ingame/ingame_ui_view.h"
#include "game/ui/main_menu/main_menu_ui_view.h"
#include "game/ui/settings/settings_ui_view.h"
#include "kiln/base/log.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "ui/screen_fixture.h"

namespace {

using orbel_test::BindingProbe;
using orbel_test::ScreenFixture;

// Tests reach the menu through its real input path: screens are loaded, Level::onLevelLoaded is
// raised by hand, then a tap is sent and the outcome read from the controllers, the label texts
// and the analytics records. Starts are counted by a static listener on a static event, so both
// the subscription and the count outlive a single test and have to be managed in SetUp and
// TearDown.
class MainMenuUITest : public ScreenFixture {
protected:
    void SetUp() override {
        Vantorel::MainMenuUIController::onGameStarted.add(&MainMenuUITest::OnGameStarted);
        // The counter is static and keeps the value the previous test left, so it goes back to
        // zero here.
        starts = 0;
    }
    void TearDown() override {
        // Without this the next SetUp would add the listener a second time, and one start could
        // count as two.
        Vantorel::MainMenuUIController::onGameStarted.remove(&MainMenuUITest::OnGameStarted);
    }
    static void OnGameStarted() { ++starts; }

    // The screens and the camera manager; a level announces itself.
    void loadAndAnnounceLevel() {
        // The screens come first, because only controllers that are already bound can react to the
        // level event raised next.
        loadScreens(orbel_test::cameraObjects());
        announceLevel();
    }
    void announceLevel() {
        // The main camera's node merely fills the event's node argument; no level is loaded. The
        // extra frame lets the screens settle before a test looks at them.
        Level::onLevelLoaded.raise(engine->findObject("Main Camera")->node());
        engine->frame();
    }
    MainMenuUIModel& menu() const { return modelOf<MainMenuUIView>("MainMenuUIView"); }
    IngameUIModel& hud() const { return modelOf<IngameUIView>("IngameUIView"); }
    SettingsUIModel& settingsScreen() const { return modelOf<SettingsUIView>("SettingsUIView"); }
    // "Main" is the virtual camera whose priority a start raises. It is a different object from
    // "Main Camera", which the views hang under.
    int mainCameraPriority() const {
        return engine->findObject("Main")->getComponent<kiln::VirtualCamera>()->priority;
    }
    // Reads the analytics records afresh on each call and keeps those whose "report" is
    // "missionStarted", in the order recorded. Call it after the tap under test, since the result
    // is a copy that does not grow.
    std::vector<nlohmann::json> levelStarts() const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& record : orbel_test::analyticsRecords(env)) {
            if (record["report"] == "missionStarted") found.push_back(record);
        }
        return found;
    }

    static inline int starts = 0;
};

TEST_F(MainMenuUITest, BindingSubscribesToTheViewBeforeInitAndHidesLast) {
    BindingProbe probe;
    bool subscribedAtInit = false;
    bool showingAtInit = false;
    // The state is sampled inside the callback because it is gone afterwards: by the time
    // loadScreens returns, the binding has already hidden the menu. The size of 1 is the
    // controller's own subscription, as the test adds none.
    probe.check = [&] {
        subscribedAtInit = menu().onClickSettings.size() == 1;
        showingAtInit = menu().parentDisplay->object().activeSelf();
    };
    // The probe is attached through the hook given to loadScreens, which has to run before the
    // screens bind; attached after the load, it would miss the call.
    loadScreens("", [&] { mainMenu->onUIINstantiated.add(&probe, &BindingProbe::OnBound); });
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(subscribedAtInit) << "subscribed before InitUI";
    EXPECT_TRUE(showingAtInit) << "the template's saved state until the binding hides it";
    EXPECT_FALSE(mainMenu->IsShowing());
    EXPECT_TRUE(mainMenu->isInitialized);
    // Binding splits the pair: the view goes under the main camera, the model with its widgets
    // under the "UI" canvas.
    EXPECT_EQ(engine->findObject("MainMenuUIView")->node().parent(),
              &engine->findObject("Main Camera")->node());
    EXPECT_EQ(menu().node().parent(), &engine->findObject("UI")->node());
}

TEST_F(MainMenuUITest, ALevelLoadShowsTheMenuOnTopAndHidesTheHud) {
    loadScreens(orbel_test::cameraObjects());
    // The HUD is shown first so that finding it hidden later proves the level load hid it, and not
    // that it was never up.
    ingame->ShowUI();
    announceLevel();
    EXPECT_TRUE(mainMenu->IsShowing());
    EXPECT_FALSE(ingame->IsShowing());
    const kiln::SceneNode& canvas = engine->findObject("UI")->node();
    EXPECT_EQ(menu().node().siblingIndex(), static_cast<int>(canvas.childCount()) - 1)
        << "siblingIndex -1: above the other screens";
}

// One tap sets off the whole chain: event, camera priority and blend, menu hidden, HUD shown and
// filled, report written. Level 2 checks both ways of counting, as the HUD shows 2 + 1 = 3 while
// the report keeps 2.
TEST_F(MainMenuUITest, TheFirstTapOffTheUIStartsTheLevel) {
    PlayerData::currentLevel = 2;
    PlayerData::currentBalls = 7;
    PlayerData::currentMoney = 150;
    loadAndAnnounceLevel();
    // Guards the later check: a priority of 10 can only come from the tap if it was something else
    // before.
    ASSERT_NE(mainCameraPriority(), 10);

    tap(kOpenGround);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(mainCameraPriority(), 10) << "blending to the main framing";
    EXPECT_EQ(engine->findObject("Brain")->getComponent<kiln::CameraBrain>()->defaultBlend.style,
              kiln::BlendStyle::EaseIn);
    EXPECT_FALSE(mainMenu->IsShowing());
    EXPECT_TRUE(ingame->IsShowing());
    EXPECT_EQ(hud().txtLevel->text(), "Lv. 3") << "counted from 1 on screen";
    EXPECT_EQ(hud().txtBall->text(), "7");
    EXPECT_EQ(hud().txtMoney->text(), "150");
    ASSERT_EQ(levelStarts().size(), 1u);
    EXPECT_EQ(levelStarts()[0]["level"], 2) << "reported counted from 0";
}

TEST_F(MainMenuUITest, TheMenuShowsTheNumberOfTheLevelThatWaits) {
    PlayerData::currentLevel = 4;
    loadAndAnnounceLevel();
    EXPECT_EQ(menu().txtLevel->text(), "LEVEL 5") << "counted from 1 on screen";
    // A replay level takes precedence over currentLevel for the label, so with 4 and 1 set the
    // menu shows 1 + 1 = 2, not 5.
    PlayerData::replayLevel = 1;
    announceLevel();
    EXPECT_EQ(menu().txtLevel->text(), "LEVEL 2") << "a past level chosen to play again";
    // The choice sits in static player data, so it is put back to -1, leaving no replay selected.
    PlayerData::replayLevel = -1;
}

TEST_F(MainMenuUITest, ALevelLoadedByARestartStartsWithoutTheMenu) {
    loadAndAnnounceLevel();
    tap(kOpenGround);
    ASSERT_EQ(starts, 1);

    // The restart has to be raised before the level load, which then starts play by itself: starts
    // goes from 1 to 2 with no tap between.
    GameManager::onRestartLevel.raise();
    announceLevel();
    EXPECT_EQ(starts, 2) << "back into play";
    EXPECT_FALSE(mainMenu->IsShowing());
    EXPECT_TRUE(ingame->IsShowing());
    tap(kOpenGround);
    EXPECT_EQ(starts, 2) << "a tap in play starts nothing";

    // The same event without a restart before it. The earlier restart was used up by one load, so
    // this one waits for a tap again.
    announceLevel();
    EXPECT_TRUE(mainMenu->IsShowing()) << "any other level load waits on the menu";
    EXPECT_EQ(starts, 2);
}

// Five frames of holding, a release and two more taps leave the count at 1, so neither a held
// pointer nor a later press counts. A new level load clears the flag and allows exactly one more
// start.
TEST_F(MainMenuUITest, OnlyTheFrameThePointerGoesDownCountsAndOnlyOncePerLevel) {
    loadAndAnnounceLevel();
    press(kOpenGround);
    engine->runFrames(5);  // held down
    release(kOpenGround);
    EXPECT_EQ(starts, 1);
    tap(kOpenGround);
    // A different spot on open ground, to show that the refusal depends on the level having
    // started and not on where the tap lands.
    tap(kOpenGround + glm::vec2(100, 100));
    EXPECT_EQ(starts, 1) << "started already";

    announceLevel();
    EXPECT_TRUE(mainMenu->IsShowing());
    EXPECT_FALSE(ingame->IsShowing());
    tap(kOpenGround);
    EXPECT_EQ(starts, 2) << "the next level starts with its own first tap";
    EXPECT_EQ(levelStarts().size(), 2u);
}

// The count is checked after the Began frame and before Ended is sent, so a touch starts the level
// when it goes down, like a mouse press.
TEST_F(MainMenuUITest, TheFirstTouchStartsTheLevelAsTheMouseDoes) {
    loadAndAnnounceLevel();
    engine->input().pushTouch(0, kiln::TouchPhase::Began, kOpenGround);
    engine->frame();
    EXPECT_EQ(starts, 1);
    engine->input().pushTouch(0, kiln::TouchPhase::Ended, kOpenGround);
    engine->frame();
    EXPECT_TRUE(ingame->IsShowing());
}

// The tap handler looks at the started flag and not at whether the menu is visible. The flag is
// clear from the beginning, so a tap before the first level load already starts play.
TEST_F(MainMenuUITest, AStartNeedsNoShowingMenuOnlyAClearFlag) {
    loadScreens(orbel_test::cameraObjects());  // no level has announced itself yet
    ASSERT_FALSE(mainMenu->IsShowing());
    tap(kOpenGround);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(ingame->IsShowing());
}

TEST_F(MainMenuUITest, ATapOnTheSettingsButtonOpensSettingsAndNeverStartsTheLevel) {
    struct Clicks {
        int count = 0;
        void OnClick() { ++count; }
    } clicks;
    loadAndAnnounceLevel();
    // Added beside the controller's own subscription, so one tap should both raise this count and
    // open the settings.
    menu().onClickSettings.add(&clicks, &Clicks::OnClick);
    kiln::SceneObject& button = menu().btnSettings->gameObject();

    tap(button);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(clicks.count, 1) << "the model's callback reaches its listeners";
    EXPECT_TRUE(settings->IsShowing());
    EXPECT_TRUE(mainMenu->IsShowing()) << "the menu stays under the settings";

    // The same point starts the level in other tests; here the open settings screen covers it.
    tap(kOpenGround);
    EXPECT_EQ(starts, 0) << "the settings screen's backdrop is a UI element";
    tap(settingsScreen().btnClose->gameObject());
    EXPECT_FALSE(settings->IsShowing());
    EXPECT_EQ(starts, 0);

    // With the settings closed the point is open ground again. The start also shows that the
    // refused taps did not use up the level's single start.
    tap(kOpenGround);
    EXPECT_EQ(starts, 1);
}

TEST_F(MainMenuUITest, WithoutAnyoneListeningTheStartStillRunsItsSteps) {
    // Nothing counts starts in this test, so the start is proved by the screens and the analytics
    // record instead.
    Vantorel::MainMenuUIController::onGameStarted.remove(&MainMenuUITest::OnGameStarted);
    loadAndAnnounceLevel();
    tap(kOpenGround);
    EXPECT_FALSE(mainMenu->IsShowing());
    EXPECT_TRUE(ingame->IsShowing());
    EXPECT_EQ(levelStarts().size(), 1u);
    // Restores what SetUp arranged, so that TearDown has a listener to remove.
    Vantorel::MainMenuUIController::onGameStarted.add(&MainMenuUITest::OnGameStarted);
}

TEST_F(MainMenuUITest, AMissingHudReferenceIsOneErrorLineAtTheLevelLoad) {
    loadScreens(orbel_test::cameraObjects());
    // Cleared after binding, so the screens are set up normally and the fault first appears when
    // the level load needs the HUD.
    mainMenu->m_ingameUIController.reset();
    kiln::LogCapture capture;
    // Raised directly and not through announceLevel, so no frame runs and the captured line
    // belongs to the event alone.
    Level::onLevelLoaded.raise(engine->findObject("Main Camera")->node());
    EXPECT_TRUE(mainMenu->IsShowing()) << "the steps before the fault ran";
    EXPECT_EQ(capture.countContaining("field 'm_ingameUIController'"), 1u);
}

TEST_F(MainMenuUITest, InHideUIModeTheGearIsAllButInvisibleAndStillOpensTheSettings) {
    // Capturing begins before the load so that errors logged while the screens bind are counted
    // too.
    kiln::LogCapture capture;
    loadScreens(orbel_test::cameraObjects(), {}, /*hideUI=*/true);
    announceLevel();
    const auto* gear = menu().btnSettings->gameObject().getComponent<kiln::ui::Image>();
    // The two buttons keep their objects and get an alpha of 0.001, which still lets a tap reach
    // the gear below, whereas "TapHint" and "Money" are switched off as objects.
    EXPECT_EQ(gear->color(), glm::vec4(1, 1, 1, 0.001f));
    EXPECT_FALSE(part(menu(), "TapHint").activeSelf());
    ingame->ShowUI();
    EXPECT_FALSE(part(hud(), "Money").activeSelf());
    EXPECT_EQ(hud().btnRestart->gameObject().getComponent<kiln::ui::Image>()->color().a, 0.001f);
    ingame->HideUI();

    tap(menu().btnSettings->gameObject());
    EXPECT_TRUE(settings->IsShowing());
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 0u) << "every hideable widget is sound";
}

// The game's own main scene, as shipped, on the real project settings.
class ShippedMainScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types have to be registered before the scene is loaded, as the scene names
        // its components by type.
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        engine.input().setScreenSize(orbel_test::kPhoneScreen);
        ASSERT_TRUE(engine.loadProjectSettings());
        ASSERT_TRUE(engine.loadScene("main"));
    }

    // Member order matters: the engine is made from env and the reference from the engine, and
    // destruction runs the other way, so the engine goes before the environment it was made from.
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> shipped = env.makeGameEngine();
    kiln::Engine& engine = *shipped;
};

// Every screen binds, and the first level brings up the menu.
TEST_F(ShippedMainScene, EveryScreenBindsAndTheFirstLevelShowsTheMenu) {
    // Time passes without any input, so the menu is still waiting at the end of it.
    engine.runFor(1.5f);
    auto* menu = engine.findObjectOfType<Vantorel::MainMenuUIController>();
    auto* settingsScreen = engine.findObjectOfType<Vantorel::SettingsUIController>();
    auto* hud = engine.findObjectOfType<Vantorel::IngameUIController>();
    auto* postGame = engine.findObjectOfType<Vantorel::PostGameUIController>();
    // Stops here if a controller is absent, since the loop and checks below dereference all four.
    ASSERT_TRUE(menu && settingsScreen && hud && postGame);
    for (const Vantorel::MVCUIController* screen :
         std::vector<const Vantorel::MVCUIController*>{menu, settingsScreen, hud, postGame}) {
        EXPECT_TRUE(screen->isInitialized) << screen->typeName();
    }
    EXPECT_TRUE(menu->IsShowing());
    EXPECT_FALSE(settingsScreen->IsShowing());
    EXPECT_FALSE(hud->IsShowing());
    EXPECT_FALSE(postGame->IsShowing());
}

// The scene names its enumerations by text: the screen canvas's scaler says "Expand".
TEST_F(ShippedMainScene, EnumFieldsWrittenByNameLoad) {
    kiln::SceneObject* ui = engine.findObject("UI");
    ASSERT_NE(ui, nullptr);
    auto* scaler = ui->getComponent<kiln::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->scaleMode(), kiln::ui::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode(), kiln::ui::ScreenMatchMode::Expand);
}

}  // namespace
