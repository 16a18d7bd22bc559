/*
 * Checks the level-select screen inside a small main scene: which buttons it lists, which are
 * locked, how they are laid out and what a press does. The list is filled in three ways:
 * TestLevels makes ten sample entries, InitializeLevelSelect appends as many as it is told, and
 * OpenLevelSelect replaces the list with the game's own levels and shows the screen. The tests
 * read the result back through the controller's buttons, while presses are clicks at screen
 * positions, so the screen must be shown and a frame run before them. A choice is seen in the log,
 * in the closed screen and in PlayerData::replayLevel.
 */
#include "game/ui/level_select/level_select_ui_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/camera/camera_drag.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "kiln/anim/anim_types.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/rect_node.h"
#include "ui/widgets/ui_test_fixture.h"

namespace {

// The set-up leaves the screen closed and its list unfilled, with five levels known to the game
// and the saved level at index 2.
class LevelSelectUIControllerTest : public orbel_test::UiFixture {
protected:
    void SetUp() override {
        // Scenes and templates name their components by type, so these types are registered before
        // anything is loaded.
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        ship({"templates/ui/level_select/level_select.json",
              "templates/ui/level_select/level_button.json", "fonts/DejaVuSans-Bold.ttf",
              "animations/level_select_overview.json", "sprites/ui/circle.png",
              "sprites/ui/icon_close.png", "sprites/ui/icon_lock.png"});
        // Pictures for two of the three levels: level_c has none.
        for (const char* level : {"level_a", "level_b"}) {
            // A level's picture is found by its scene name: level_a uses
            // sprites/levels/level_a.png. Any valid image will do here, so the coin is copied
            // under both names.
            const auto to = env.assets().path() / "sprites/levels" / (std::string(level) + ".png");
            std::filesystem::create_directories(to.parent_path());
            // Overwriting keeps the copy from throwing when the target file already exists.
            std::filesystem::copy_file(
                std::filesystem::path(ORBEL_ASSETS_DIR) / "sprites/ui/coin.png", to,
                std::filesystem::copy_options::overwrite_existing);
        }
        // The saved level is written before the scene loads, so that the game flow finds it when
        // it starts.
        engine->preferences().setInt("currentLevel", kSavedLevel);
        // The same size as the canvas's reference resolution, so the interface is drawn at full
        // scale unless a test changes it.
        engine->input().setScreenSize({1080, 1920});
        mainCamera();
        // Five levels, the first three scenes listed again, with the game's flow around them; the
        // level in play is the main scene itself.
        env.assets().write("scenes/main.json", R"({"objects": [
            {"name": "Managers", "components": [
                {"type": "GameManager", "fields": {"m_useSceneLoader": false,
                    "m_levelSceneNames": ["level_a", "level_b", "level_c", "level_a", "level_b"]}},
                {"type": "SceneLoader"}, {"type": "SornManager", "fields": {"useSorn": false}}]},
            {"name": "Fader", "components": [
                {"type": "ScreenFader", "fields": {"m_blackScreenImg": "Fader/Black"}}],
             "children": [{"name": "Black", "components": [
                {"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]}]},
            {"name": "Canvas", "components": [{"type": "RectNode"}, {"type": "Canvas"},
                {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920]}}]},
            {"name": "Levels", "components": [{"type": "Vantorel.LevelSelectUIController",
                "fields": {"_canvas": "Canvas",
                           "m_levelSelectUIModel": "templates/ui/level_select/level_select.json",
                           "m_levelButton": "templates/ui/level_select/level_button.json"}}]}]})");
        ASSERT_TRUE(engine->loadScene("main"));
        controller =
            engine->findObject("Levels")->getComponent<Vantorel::LevelSelectUIController>();
        ASSERT_NE(controller, nullptr);
        // One frame lets the scene's components start; only then is the controller expected to be
        // initialized.
        engine->frame();
        ASSERT_TRUE(controller->isInitialized);
    }
    // Counted from zero: index 2 is the third level, so the buttons numbered 1 to 3 are open.
    static constexpr int kSavedLevel = 2;

    std::vector<std::string> shownNumbers() const {
        std::vector<std::string> numbers;
        for (const auto& button : controller->buttons())
            numbers.push_back(button->txtLevel->text());
        return numbers;
    }
    // One flag per button, in the list's order, so that a whole pattern of locks can be compared
    // at once.
    std::vector<bool> pressable() const {
        std::vector<bool> flags;
        for (const auto& button : controller->buttons()) {
            flags.push_back(button->myButton->isInteractable());
        }
        return flags;
    }
    // Clicks the middle of the button showing `number` (counted from 1).
    void press(int number) {
        // Number 1 is index 0. Using at() makes a number past the list throw instead of reading
        // beyond its end.
        const glm::vec4 area = controller->buttons()
                                   .at(number - 1)
                                   ->gameObject()
                                   .getComponent<kiln::ui::RectNode>()
                                   ->screenRect();
        // The rectangle holds x, y, width and height, so half the size is added to the corner to
        // reach the middle.
        clickAt({area.x + area.z / 2, area.y + area.w / 2});
    }

    Vantorel::LevelSelectUIController* controller = nullptr;
};

TEST_F(LevelSelectUIControllerTest, TheScreenIsSavedClosedAndOpensOnShowUI) {
    EXPECT_FALSE(controller->IsShowing());
    controller->ShowUI();
    EXPECT_TRUE(controller->IsShowing());
}

TEST_F(LevelSelectUIControllerTest, BehindTheListTheDragCameraZoomsOutOverTheLevelAndPans) {
    controller->ShowUI();
    kiln::SceneObject* overview = engine->findObject("Overview Camera");
    ASSERT_NE(overview, nullptr);
    CameraDrag& drag = *overview->getComponent<CameraDrag>();
    // The starting angle is 50 degrees; after 1.5 s of running the camera must have reached 60.
    EXPECT_EQ(drag.initialFov(), 50.0f);
    engine->runFor(1.5f);
    EXPECT_TRUE(drag.isEnabled()) << "the screen's opening started the zoom-out";
    EXPECT_FLOAT_EQ(drag.cam->fieldOfView, 60.0f);
}

TEST_F(LevelSelectUIControllerTest, TestLevelsListsTenLevelsAndOpensTheFirstSix) {
    controller->TestLevels();
    EXPECT_EQ(shownNumbers(),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(pressable(),
              (std::vector<bool>{true, true, true, true, true, true, false, false, false, false}));
    // findObject sees only active objects, so the content is missing while the screen is closed
    // and is looked up again after ShowUI.
    kiln::SceneNode* content =
        engine->findObject("Content") ? &engine->findObject("Content")->node() : nullptr;
    ASSERT_EQ(content, nullptr) << "the screen is closed, so its content is not found active";
    controller->ShowUI();
    content = &engine->findObject("Content")->node();
    ASSERT_EQ(content->childCount(), 10u);
    for (int i = 0; i < 10; ++i) {
        // Addresses are compared, so child i must be the very node of button i. The layout depends
        // on this order.
        EXPECT_EQ(&content->child(i), &controller->buttons()[i]->node()) << "in creation order";
    }
}

TEST_F(LevelSelectUIControllerTest, PressingALevelLogsItsIndexCountedFromZero) {
    controller->TestLevels();
    controller->ShowUI();
    engine->frame();
    kiln::LogCapture log;
    press(3);
    // The button numbered 3 reports index 2. Comparing the whole log also shows that the press
    // wrote nothing else.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Level 2 Selected"});
    // The selection line is logged at error level, so the one error counted here is that line and
    // not a failure.
    EXPECT_EQ(log.countLevel(kiln::LogLevel::Error), 1u);
    controller->ShowUI();  // the choice closed it
    engine->frame();
    press(6);
    EXPECT_EQ(log.count("Level 5 Selected"), 1u);
}

// 7 is the first locked number and 10 the last, so both ends of the locked range are tried.
TEST_F(LevelSelectUIControllerTest, ALockedLevelCannotBePressed) {
    controller->TestLevels();
    controller->ShowUI();
    engine->frame();
    kiln::LogCapture log;
    press(7);
    press(10);
    EXPECT_TRUE(log.texts().empty());
}

// Disabling the controller cuts the buttons off from it, and enabling it again does not connect
// the existing ones.
TEST_F(LevelSelectUIControllerTest, AfterTheControllerWasDisabledPressesLogNothing) {
    controller->TestLevels();
    controller->ShowUI();
    controller->setEnabled(false);
    controller->setEnabled(true);
    engine->frame();
    kiln::LogCapture log;
    press(1);
    EXPECT_TRUE(log.texts().empty());
}

// A button is open when its index is not above the current level. Index 0 is already above -1, so
// even the first stays locked.
TEST_F(LevelSelectUIControllerTest, ANegativeCurrentLevelLocksEveryLevel) {
    controller->InitializeLevelSelect(3, -1);
    EXPECT_EQ(pressable(), (std::vector<bool>{false, false, false}));
}

// Zero and negative counts add nothing. Each later call numbers its buttons from 1 and locks them
// by its own current level: (2, 0) opens one of two, (2, 1) opens both, and the earlier buttons
// keep their locks.
TEST_F(LevelSelectUIControllerTest, EachCallAppendsAndNoLevelsMakeNoButtons) {
    controller->InitializeLevelSelect(0, 0);
    controller->InitializeLevelSelect(-4, 0);
    EXPECT_TRUE(controller->buttons().empty());
    controller->InitializeLevelSelect(2, 0);
    controller->InitializeLevelSelect(2, 1);
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>{"1", "2", "1", "2"}));
    EXPECT_EQ(pressable(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(LevelSelectUIControllerTest, TheListLaysTheButtonsOutInRowsInsideThePanel) {
    // Half the reference size: the canvas draws at half scale.
    engine->input().setScreenSize({540, 960});
    // The frame lets the canvas take up the new screen size before the list is filled.
    engine->frame();
    controller->TestLevels();
    controller->ShowUI();
    engine->frame();
    const glm::vec4 panel =
        engine->findObject("Panel")->getComponent<kiln::ui::RectNode>()->screenRect();
    std::vector<glm::vec4> areas;
    for (const auto& button : controller->buttons()) {
        areas.push_back(button->gameObject().getComponent<kiln::ui::RectNode>()->screenRect());
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const glm::vec4 a = areas[i];
        EXPECT_GE(a.x, panel.x);
        EXPECT_LE(a.x + a.z, panel.x + panel.z);
        EXPECT_GE(a.y, panel.y);
        EXPECT_LE(a.y + a.w, panel.y + panel.w);
        // Comparing each button only with the earlier ones covers every pair once, 45 pairs for
        // ten buttons.
        for (std::size_t j = 0; j < i; ++j) {
            const glm::vec4 b = areas[j];
            // Two rectangles are apart when one lies wholly to one side of the other. The
            // comparison is >=, so buttons may touch along an edge.
            const bool apart =
                a.x >= b.x + b.z || b.x >= a.x + a.z || a.y >= b.y + b.w || b.y >= a.y + a.w;
            EXPECT_TRUE(apart) << "buttons " << j + 1 << " and " << i + 1 << " overlap";
        }
    }
    // Four to a row, the first row on top, left to right.
    EXPECT_FLOAT_EQ(areas[0].y, areas[3].y);
    EXPECT_LT(areas[0].x, areas[1].x);
    // Screen y grows upwards, so the first row has the larger y. Index 4 begins the second row,
    // and ten buttons make rows of 4, 4 and 2.
    EXPECT_GT(areas[0].y, areas[4].y);
}

// What a player can see of one button, gathered into a value so that a whole list is checked in a
// single comparison.
struct Shown {
    std::string number;
    bool pressable;
    bool locked;      // the lock shows
    bool dimmed;      // the picture is darker than it was drawn
    bool hasPicture;  // the level's own picture, on both of its images
    // The defaulted operator compares all five members, so a field added later is included without
    // further work.
    friend bool operator==(const Shown&, const Shown&) = default;
    // Found by GoogleTest through argument-dependent lookup, so a mismatch is printed in words.
    friend void PrintTo(const Shown& s, std::ostream* out) {
        *out << s.number << (s.pressable ? " pressable" : " locked") << (s.locked ? " lock" : "")
             << (s.dimmed ? " dimmed" : "") << (s.hasPicture ? " picture" : " no picture");
    }
};

std::vector<Shown> shownButtons(const Vantorel::LevelSelectUIController& controller) {
    std::vector<Shown> shown;
    for (const auto& button : controller.buttons()) {
        // Both images must carry the same sprite. A button with no sprite, or with a mask showing
        // a different one, counts as having no picture.
        const bool picture =
            button->img->sprite() != nullptr && button->imgMask->sprite() == button->img->sprite();
        // The values follow the order of the members in Shown. Four of them are bools, so a swap
        // would compile without complaint. Dimming is judged by the red channel of the tint alone.
        shown.push_back({button->txtLevel->text(), button->myButton->isInteractable(),
                         button->imgLock->gameObject().activeSelf(), button->img->tint().r < 1.0f,
                         picture});
    }
    return shown;
}

// With index 2 saved, the first three rows are open and the last two locked and dimmed. Row 3 is
// level_c, which has no picture; rows 4 and 5 list level_a and level_b again and so share their
// pictures.
TEST_F(LevelSelectUIControllerTest, OpeningListsEveryLevelWithItsPictureAndLocksThosePastTheSaved) {
    kiln::LogCapture log;
    controller->OpenLevelSelect();
    EXPECT_TRUE(controller->IsShowing());
    EXPECT_EQ(shownButtons(*controller), (std::vector<Shown>{{"1", true, false, false, true},
                                                             {"2", true, false, false, true},
                                                             {"3", true, false, false, false},
                                                             {"4", false, true, true, true},
                                                             {"5", false, true, true, true}}));
    // The whole log is compared: one line for level_c and none for the other levels.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Level select: no picture of level level_c: "
                                                    "assets/sprites/levels/level_c.png: no such "
                                                    "file"});
}

TEST_F(LevelSelectUIControllerTest, EachOpeningListsTheLevelsOnceWithTheLocksOfTheSavedLevelThen) {
    controller->TestLevels();  // a designer's filling beforehand is replaced too
    controller->OpenLevelSelect();
    controller->OnClickClose();
    EXPECT_FALSE(controller->IsShowing());
    // The locks must be worked out anew at each opening: index 3 now opens four buttons, where the
    // first opening had three.
    PlayerData::currentLevel = 3;  // a level won meanwhile
    // Started after the first opening, which already reported level_c, so a repeated report would
    // show up here.
    kiln::LogCapture log;
    controller->OpenLevelSelect();
    // The frame gives the replaced buttons time to leave the scene before the content's children
    // are counted.
    engine->frame();
    EXPECT_EQ(shownNumbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(pressable(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(engine->findObject("Content")->node().childCount(), 5u) << "the old buttons are gone";
    EXPECT_TRUE(log.texts().empty()) << "a missing picture is reported once, not per opening";
}

// The empty log tells closing apart from choosing, since a choice also closes the screen but logs
// its level.
TEST_F(LevelSelectUIControllerTest, TheCloseButtonClosesTheScreenAndChoosesNothing) {
    controller->OpenLevelSelect();
    engine->frame();
    const glm::vec4 close =
        engine->findObject("Close")->getComponent<kiln::ui::RectNode>()->screenRect();
    kiln::LogCapture log;
    clickAt({close.x + close.z / 2, close.y + close.w / 2});
    EXPECT_FALSE(controller->IsShowing());
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(LevelSelectUIControllerTest, ChoosingALevelClosesTheScreenAndPlaysIt) {
    controller->OpenLevelSelect();
    engine->frame();
    kiln::LogCapture log;
    press(2);
    // The line is counted, not compared with the whole log, since starting the level may write
    // lines of its own.
    EXPECT_EQ(log.count("Level 1 Selected"), 1u);
    EXPECT_FALSE(controller->IsShowing());
    // The button numbered 2 sets index 1 for replay, and levelInPlay returns that in place of the
    // saved index 2.
    EXPECT_EQ(PlayerData::replayLevel, 1);
    EXPECT_EQ(PlayerData::levelInPlay(), 1);

    // A locked level is not pressed at all.
    controller->OpenLevelSelect();
    engine->frame();
    // The log still holds the line of the first choice, which would make the final check fail.
    log.clear();
    // Number 5 is index 4, above the saved 2, so the press must neither close the screen nor log
    // anything.
    press(5);
    EXPECT_TRUE(controller->IsShowing());
    EXPECT_TRUE(log.texts().empty());
}

}  // namespace
