/*
 * Plays the game's level flow from end to end: a main scene and small level scenes are written as
 * JSON, loaded by a real engine and stepped frame by frame. A continue or a chosen level starts a
 * chain of report, fade out, unload, load and fade in, and the tests check its order through a
 * journal that a probe in each level writes. The saved level, modulo the list of scene names,
 * decides which scene comes next. Results are read from three places: the static PlayerData, the
 * preferences file and the analytics records.
 */
#include "game/core/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "analytics_records.h"
#include "game/core/player_data.h"
#include "game/core/screen_fader.h"
#include "game/ui/load_error/load_error_screen.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "game_test_env.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/button.h"
#include "kiln/ui/image.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::json;

// Sits in each level scene and notes when the level comes and goes, with what the black screen
// showed at that moment.
class LevelProbe : public kiln::Component {
public:
    // Shared by all probes, because a probe dies with its level while the test still has to read
    // what it wrote.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> entries;
        return entries;
    }
    // Has to be set before any level loads, since Awake calls it and calling an empty
    // std::function throws. SetUp points it at the current fixture for each test.
    static inline std::function<std::string()> screen;
    // Makes the tag settable from a scene file. The field is filled in before Awake runs, so the
    // first journal entry already carries the level's name.
    static void describe(kiln::TypeBuilder<LevelProbe>& type) {
        type.field("tag", &LevelProbe::tag);
    }

    std::string tag;
    void Awake() override { journal().push_back(tag + " loaded, " + screen()); }
    void OnDestroy() override { journal().push_back(tag + " unloaded, " + screen()); }
};

// Each test gets its own data folder and engine, while the journal, the continue event and
// PlayerData are static and outlive a test.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type must be known before a level scene that names it is loaded.
        kiln::TypeRegistry::global().add<LevelProbe>("LevelProbe");
        LevelProbe::journal().clear();
        LevelProbe::screen = [this] { return screenState(); };
        // Leaves no listener from elsewhere, so the count of one checked below is this game's
        // manager alone.
        Vantorel::PostGameUIController::onClickedContinue.clear();
        for (const char* name : {"level_a", "level_b", "level_c"}) {
            // The tag equals the scene name, so level_a journals "level_a loaded" and "level_a
            // unloaded". The first piece is made a std::string because two string literals cannot
            // be joined with +.
            env.assets().write(std::string("scenes/") + name + ".json",
                               std::string(R"({"objects": [{"name": "Level", "components": [
                                   {"type": "LevelProbe", "fields": {"tag": ")") +
                                   name + R"("}}]}]})");
        }
    }

    // Writes and loads the main scene; the black screen starts opaque, as the designer sets it.
    void startGame(const std::string& levelNames, bool useSceneLoader = true, int savedLevel = 0) {
        // Saved to the file before the scene loads, as if an earlier session had left it. The 50
        // is the amount a lost level has to fall back to.
        engine->preferences().setInt("currentLevel", savedLevel);
        engine->preferences().setInt("currentMoney", 50);
        engine->preferences().save();
        // The level list is pasted in as raw JSON text, so callers pass an array such as
        // ["level_a"], or [] for an empty one. "Fader/Black" is a path to the child object that
        // carries the image.
        env.assets().write("scenes/main.json", R"({"objects": [
            {"name": "Managers", "components": [
                {"type": "GameManager", "fields": {"m_useSceneLoader": )" +
                                                   std::string(useSceneLoader ? "true" : "false") +
                                                   R"(, "m_levelSceneNames": )" + levelNames +
                                                   R"(}},
                {"type": "SceneLoader"},
                {"type": "SornManager", "fields": {"useSorn": true}}]},
            {"name": "Fader", "components": [
                {"type": "ScreenFader", "fields": {"m_blackScreenImg": "Fader/Black"}}],
             "children": [{"name": "Black", "components": [
                {"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]}]}]})");
        ASSERT_TRUE(engine->loadScene("main"));
        image = engine->findObject("Black")->getComponent<kiln::ui::Image>();
        ASSERT_NE(image, nullptr);
    }

    // Cuts the number to two decimals without rounding further: 0.999 becomes "0.99". An entry
    // with "1.00" therefore means a screen that is solid, not one that is nearly so. An inactive
    // image counts as clear whatever its alpha.
    std::string screenState() const {
        if (!image->gameObject().activeSelf()) return "screen clear";
        return "screen alpha " + std::to_string(image->alpha()).substr(0, 4);
    }

    // Runs frames until `done` holds, at most `limit` of them; false if it never did.
    bool runUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more at the end for the result. Conditions may thus run more often than frames do
        // and must not count their calls.
        for (int i = 0; i < limit && !done(); ++i) engine->frame();
        return done();
    }
    bool levelLoaded(const char* name) const { return engine->getSceneByName(name) != nullptr; }
    // The end of a fade in switches the image's object off, which tells a finished fade from one
    // that is merely close to zero.
    bool screenClear() const { return !image->gameObject().activeSelf(); }

    // Declared before the engine, because the engine is made from it and must be destroyed before
    // it.
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
    kiln::ui::Image* image = nullptr;
};

// 4 % 3 is 1, which picks level_b. The saved level itself stays 4; only the index wraps. The level
// is loaded beside the main scene, which remains the active one and keeps the managers alive.
TEST_F(GameManagerTest, TheSavedLevelModuloTheListPicksTheSceneLoadedBesideTheMainScene) {
    kiln::LogCapture capture;
    startGame(R"(["level_a", "level_b", "level_c"])", true, 4);

    ASSERT_TRUE(runUntil([&] { return levelLoaded("level_b"); }));
    EXPECT_EQ(capture.count("Current Level: 4 all levels count: 3 Index: 1"), 1u);
    EXPECT_FALSE(levelLoaded("level_a"));
    EXPECT_FALSE(levelLoaded("level_c"));
    EXPECT_EQ(engine->activeScene().name(), "main");
    EXPECT_EQ(GameManager::instance(*engine)->currentSceneName(), "level_b");
    EXPECT_EQ(PlayerData::currentLevel, 4);
    EXPECT_EQ(PlayerData::currentHP, PlayerData::MAX_HP);
    EXPECT_TRUE(Vantorel::PostGameUIController::onClickedContinue.size() == 1u)
        << "continue is bound while the manager is enabled";
}

// The clock is read only after the two frames that end the load, so the measured 0.6 seconds is
// the fade alone. The tolerance of 0.05 covers about three frames.
TEST_F(GameManagerTest, TheScreenFadesInOverSixTenthsOfASecondOnceTheLevelHasLoaded) {
    startGame(R"(["level_a"])");
    ASSERT_TRUE(runUntil([&] { return levelLoaded("level_a"); }));
    EXPECT_EQ(image->alpha(), 1.0f) << "solid while loading";
    engine->runFrames(2);  // the load task completes, then the tween begins
    const double start = engine->time().time;
    EXPECT_NEAR(image->alpha(), 1.0f, 0.05f);
    ASSERT_TRUE(runUntil([&] { return screenClear(); }));
    EXPECT_NEAR(engine->time().time - start, 0.6, 0.05);
    EXPECT_EQ(image->alpha(), 0.0f);
}

// One outcome of a continue with level 2 saved. nextScene must agree with levelAfter: it is the
// name at levelAfter % 3 in the list of three.
struct ContinueCase {
    const char* what;
    bool won;
    const char* logLine;
    Json report;
    int levelAfter;
    const char* nextScene;
    friend void PrintTo(const ContinueCase& c, std::ostream* out) { *out << c.what; }
};

class GameManagerContinue : public GameManagerTest,
                            public ::testing::WithParamInterface<ContinueCase> {};

// The test starts on level_c, since 2 % 3 is 2, and waits for a clear screen so that the whole
// chain begins from normal play.
TEST_P(GameManagerContinue, ReportsFadesOutUnloadsAndLoadsTheNextLevelInThatOrder) {
    const ContinueCase& c = GetParam();
    startGame(R"(["level_a", "level_b", "level_c"])", true, 2);
    ASSERT_TRUE(runUntil([&] { return screenClear(); }));
    PlayerData::currentMoney = 80;  // coins collected during the level
    // Drops the entry of the first load, so that two entries mean exactly one unload and one load.
    LevelProbe::journal().clear();
    // Starts after the first load for a reason: a loss loads level 2 again and logs the same
    // "Current Level" line, which would otherwise be counted twice.
    kiln::LogCapture capture;

    Vantorel::PostGameUIController::onClickedContinue.raise(c.won);

    EXPECT_EQ(capture.count(c.logLine), 1u);
    // Both conditions are needed. Right after the event the screen is still clear from before, so
    // screenClear alone would end the wait at once.
    ASSERT_TRUE(runUntil([&] { return LevelProbe::journal().size() == 2 && screenClear(); }));
    EXPECT_THAT(LevelProbe::journal(),
                ElementsAre("level_c unloaded, screen alpha 1.00",
                            std::string(c.nextScene) + " loaded, screen alpha 1.00"))
        << c.what << ": the old level goes behind a solid screen, then the next one comes";
    EXPECT_TRUE(levelLoaded(c.nextScene)) << c.what;
    EXPECT_EQ(GameManager::instance(*engine)->currentSceneName(), c.nextScene);
    EXPECT_EQ(capture.count("Current Level: " + std::to_string(c.levelAfter) +
                            " all levels count: 3 Index: " + std::to_string(c.levelAfter % 3)),
              1u);

    // The first record comes from the start of the game. The second is the only one the continue
    // may add.
    const std::vector<Json> records = orbel_test::analyticsRecords(env);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], Json({{"report", "setUp"}}));
    EXPECT_EQ(records[1], c.report);

    EXPECT_EQ(PlayerData::currentLevel, c.levelAfter);
    // Opens the file anew, so the checks see what was written to disk and not the engine's copy in
    // memory. The default of -1 shows a missing key. A win stores the 80 coins; a loss leaves the
    // 50.
    kiln::Preferences stored(env.preferencesFile());
    EXPECT_EQ(stored.getInt("currentLevel", -1), c.levelAfter) << c.what;
    EXPECT_EQ(stored.getInt("currentMoney", -1), c.won ? 80 : 50) << c.what;
}

// The reports name level 2 in both cases, the level that was played, even though the win raises
// the saved level to 3. 3 % 3 is 0, so the win wraps round to level_a, while the loss loads
// level_c again.
INSTANTIATE_TEST_SUITE_P(
    WinAndLoss, GameManagerContinue,
    ::testing::Values(ContinueCase{"a win", true, "IS WON?: True",
                                   Json{{"report", "missionComplete"},
                                        {"parameters", {{"Game 2 Victory", "Level 2"}}}},
                                   3, "level_a"},
                      ContinueCase{"a loss", false, "IS WON?: False",
                                   Json{{"report", "missionFailed"},
                                        {"parameters", {{"Game 2 Fails", "Level 2"}}}},
                                   2, "level_c"}),
    [](const auto& info) { return info.param.won ? "Win" : "Loss"; });

// Each frame is put into a short text, with a letter for each loaded level and the state of the
// screen, and only changes are kept. An overlap of the two levels would show up as "ab", and an
// unload during the fade as "-- not solid". Both would break the expected list.
TEST_F(GameManagerTest, TheFadeOutEndsBeforeTheUnloadAndTheUnloadBeforeTheLoad) {
    startGame(R"(["level_a", "level_b"])");
    ASSERT_TRUE(runUntil([&] { return screenClear(); }));
    std::vector<std::string> timeline;
    std::string last;
    Vantorel::PostGameUIController::onClickedContinue.raise(true);
    for (int i = 0; i < 200; ++i) {
        engine->frame();
        std::string state = std::string(levelLoaded("level_a") ? "a" : "-") +
                            (levelLoaded("level_b") ? "b" : "-") + " " +
                            (image->alpha() >= 1.0f && !screenClear() ? "solid" : "not solid");
        if (state != last) timeline.push_back(state);
        last = state;
    }
    EXPECT_THAT(timeline,
                ElementsAre("a- not solid", "a- solid", "-- solid", "-b solid", "-b not solid"));
}

// With no names there is nothing to take the modulo by, so the logged index is the saved level
// itself, 2. The 60 frames are longer than a whole fade, so a fade in started by mistake would be
// seen.
TEST_F(GameManagerTest, AnEmptyListStopsTheStartWithAnErrorAndTheScreenStaysSolid) {
    kiln::LogCapture capture;
    startGame("[]", true, 2);
    engine->runFrames(60);
    EXPECT_EQ(capture.count("Current Level: 2 all levels count: 0 Index: 2"), 1u);
    EXPECT_EQ(capture.countContaining("m_levelSceneNames"), 1u) << "one error line names the list";
    EXPECT_FALSE(levelLoaded("level_a") || levelLoaded("level_b") || levelLoaded("level_c"));
    EXPECT_EQ(image->alpha(), 1.0f);
    EXPECT_FALSE(screenClear());
}

// Level 1 of two names is the missing scene. The wait both finds the error screen and stores it in
// `screen`. Pressing the button closes the error screen and loads level_a, the first name, but the
// saved level stays 1 in memory and in the preferences.
TEST_F(GameManagerTest, AFailedLevelShowsAnErrorScreenWhoseButtonGoesBackToTheMainMenu) {
    kiln::LogCapture capture;
    startGame(R"(["level_a", "no_such_level"])", true, 1);
    LoadErrorScreen* screen = nullptr;
    ASSERT_TRUE(runUntil([&] { return (screen = engine->findObjectOfType<LoadErrorScreen>()); }));
    EXPECT_EQ(screen->message(), "The level 'no_such_level' could not be loaded.");
    EXPECT_EQ(capture.count("Scene 'no_such_level' could not be loaded"), 1u);
    EXPECT_EQ(engine->failedSceneLoads(), 1);
    kiln::SceneNode* button = screen->gameObject().node().find("Panel/Back");
    ASSERT_NE(button, nullptr);
    button->object().getComponent<kiln::ui::Button>()->onClick.raise();

    ASSERT_TRUE(runUntil([&] { return levelLoaded("level_a") && screenClear(); }));
    EXPECT_EQ(engine->findObjectOfType<LoadErrorScreen>(), nullptr);
    EXPECT_EQ(PlayerData::currentLevel, 1) << "the saved progress stays";
    EXPECT_EQ(engine->preferences().getInt("currentLevel"), 1);
}

// Values above 1,000,000 or below 0 are brought to the nearer limit. The capture is made inside
// the loop, so each value has to bring its own single warning.
TEST_F(GameManagerTest, ASavedLevelOutOfRangeIsClampedWithAWarning) {
    for (const auto& [saved, used] : {std::pair{INT_MAX, 1'000'000}, std::pair{-5, 0}}) {
        kiln::LogCapture capture;
        engine->preferences().setInt("currentLevel", saved);
        PlayerData::Initialize(true);
        EXPECT_EQ(PlayerData::currentLevel, used) << saved;
        EXPECT_EQ(capture.countContaining("is out of range; using " + std::to_string(used)), 1u);
    }
}

// With the loader off no level scene is loaded: the main scene counts as the level, and the fade
// starts within two frames because there is no load to wait for.
TEST_F(GameManagerTest, WithoutTheSceneLoaderTheActiveSceneIsTheLevelAndFadesInAtOnce) {
    startGame(R"(["level_a"])", false);
    engine->runFrames(2);
    EXPECT_EQ(GameManager::instance(*engine)->currentSceneName(), "main");
    EXPECT_LT(image->alpha(), 1.0f) << "the fade has begun";
    EXPECT_FALSE(levelLoaded("level_a"));
}

// levelInPlayAfter and savedAfter differ while replays go on. nextScene follows levelInPlayAfter,
// modulo the list.
struct ReplayCase {
    const char* what;
    int chosen;  // the saved level is 2 of levels a, b, c
    bool won;
    Json report;
    int savedAfter;
    int moneyAfter;
    const char* nextScene;
    int levelInPlayAfter;
    friend void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.what; }
};

class GameManagerReplay : public GameManagerTest,
                          public ::testing::WithParamInterface<ReplayCase> {};

// Plays two rounds: first the choice of a level, then a continue from it. The journal is cleared
// before each, so the same wait for two entries works for both.
TEST_P(GameManagerReplay, AChosenLevelPlaysThroughTheFlowAndNeverLowersTheSavedLevel) {
    const ReplayCase& c = GetParam();
    startGame(R"(["level_a", "level_b", "level_c"])", true, 2);
    ASSERT_TRUE(runUntil([&] { return levelLoaded("level_c") && screenClear(); }));
    LevelProbe::journal().clear();

    GameManager::instance(*engine)->PlayLevel(c.chosen);
    // Builds the scene name from the number, so 0 gives level_a. This holds for the chosen levels
    // 0 to 2 used here.
    const std::string chosenScene = std::string("level_") + char('a' + c.chosen);
    ASSERT_TRUE(runUntil([&] { return LevelProbe::journal().size() == 2 && screenClear(); }));
    EXPECT_THAT(LevelProbe::journal(), ElementsAre("level_c unloaded, screen alpha 1.00",
                                                   chosenScene + " loaded, screen alpha 1.00"))
        << c.what << ": the same fade, unload and load as a continue";
    EXPECT_EQ(PlayerData::levelInPlay(), c.chosen);

    PlayerData::currentMoney = 80;  // coins collected during the level
    LevelProbe::journal().clear();
    Vantorel::PostGameUIController::onClickedContinue.raise(c.won);
    ASSERT_TRUE(runUntil([&] { return LevelProbe::journal().size() == 2 && screenClear(); }));
    EXPECT_TRUE(levelLoaded(c.nextScene)) << c.what;
    EXPECT_EQ(PlayerData::levelInPlay(), c.levelInPlayAfter) << c.what;

    // Two records for the whole test: choosing a level sends no report, and the one continue sends
    // one.
    const std::vector<Json> records = orbel_test::analyticsRecords(env);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], c.report) << c.what << ": the report names the level played";
    EXPECT_EQ(PlayerData::currentLevel, c.savedAfter) << c.what;
    kiln::Preferences stored(env.preferencesFile());
    EXPECT_EQ(stored.getInt("currentLevel", -1), c.savedAfter) << c.what;
    EXPECT_EQ(stored.getInt("currentMoney", -1), c.moneyAfter) << c.what;
}

// With level 2 saved, winning level 0 leads to 1, still a replay. Winning 1 leads to 2, which is
// the saved level, so the replays end. Winning 2 is ordinary progress: the saved level becomes 3
// and 3 % 3 loads level_a. A loss repeats the level and drops the coins.
INSTANTIATE_TEST_SUITE_P(
    PastAndCurrentLevels, GameManagerReplay,
    ::testing::Values(
        ReplayCase{
            "a past level won: saved level kept, money added, the next past level follows", 0, true,
            Json{{"report", "missionComplete"}, {"parameters", {{"Game 0 Victory", "Level 0"}}}}, 2,
            80, "level_b", 1},
        ReplayCase{
            "the last past level won: back to the saved level", 1, true,
            Json{{"report", "missionComplete"}, {"parameters", {{"Game 1 Victory", "Level 1"}}}}, 2,
            80, "level_c", 2},
        ReplayCase{"a past level lost: its money dropped, the same level again", 0, false,
                   Json{{"report", "missionFailed"}, {"parameters", {{"Game 0 Fails", "Level 0"}}}},
                   2, 50, "level_a", 0},
        ReplayCase{
            "the saved level chosen and won: the saved level goes up", 2, true,
            Json{{"report", "missionComplete"}, {"parameters", {{"Game 2 Victory", "Level 2"}}}}, 3,
            80, "level_a", 3}),
    [](const auto& info) {
        // Test names have to be unique and free of spaces, so the outcome and number are used,
        // such as Won0 and Lost0, instead of the long description.
        return std::string(info.param.won ? "Won" : "Lost") + std::to_string(info.param.chosen);
    });

// With level 1 saved, levels 0 and 1 may be chosen. Level 2 is refused although its scene is in
// the list, because it has not been reached yet.
TEST_F(GameManagerTest, ALevelPastTheSavedOneOrASecondChoiceOnTheWayIsRefused) {
    startGame(R"(["level_a", "level_b", "level_c"])", true, 1);
    ASSERT_TRUE(runUntil([&] { return levelLoaded("level_b") && screenClear(); }));
    kiln::LogCapture capture;
    GameManager::instance(*engine)->PlayLevel(2);
    GameManager::instance(*engine)->PlayLevel(-1);
    GameManager::instance(*engine)->PlayLevel(7);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                   "Level 2 not started: it is not among the levels reached",
                                   "Level -1 not started: it is not among the levels reached",
                                   "Level 7 not started: it is not among the levels reached"}));
    // Gives a change that was wrongly started the time to show itself.
    engine->runFrames(60);
    EXPECT_TRUE(levelLoaded("level_b")) << "nothing was unloaded";
    EXPECT_TRUE(screenClear());

    // Level 1 would be allowed by its number, so the second call is refused only because the first
    // is still under way. The first choice then completes undisturbed.
    GameManager::instance(*engine)->PlayLevel(0);
    GameManager::instance(*engine)->PlayLevel(1);
    EXPECT_EQ(capture.count("Level 1 not started: another level is on its way"), 1u);
    ASSERT_TRUE(runUntil([&] { return levelLoaded("level_a") && screenClear(); }));
    EXPECT_FALSE(levelLoaded("level_b"));
}

}  // namespace
