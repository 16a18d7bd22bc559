// The game as a phone drives it, through SDL's own event queue: the main scene and the first level
// run in an offscreen window the size of an upright phone, and every event is pushed with
// SDL_PushEvent, so it takes the same road as on a phone (SDL, the app's event loop, the input,
// the game). Going to the background pauses and saves, coming back resumes; the back key (and
// Escape) opens the pause screen during play and backs out of the open screens; two fingers, and
// a finger with the mouse events SDL makes up from it, steer as one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ball/gesture_controller.h"
#include "game/ball/orbel_controller.h"
#include "game/core/game_manager.h"
#include "game/level/breakable_glass.h"
#include "game/ui/main_menu/main_menu_ui_view.h"
#include "game/ui/pause/pause_ui_controller.h"
#include "game/ui/settings/settings_ui_controller.h"
#include "game/ui/widgets/button_sound.h"
#include "game_test_env.h"
#include "kiln/anim/anim_types.h"
#include "kiln/app/application.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/ui_system.h"

namespace {

// A 1080 x 2340 phone at a quarter of its pixels: the same layout, cheaper to draw.
constexpr glm::ivec2 kWindow{270, 585};
constexpr SDL_TouchID kTouchScreen = 1;

struct SwipeRecorder {
    std::vector<glm::vec2> steps;
    void OnSwipe(float x, float y) { steps.emplace_back(x, y); }
    glm::vec2 sum() const {
        glm::vec2 total(0.0f);
        for (glm::vec2 step : steps) total += step;
        return total;
    }
};

struct ClickRecorder {
    int clicks = 0;
    void OnClicked() { ++clicks; }
};

class PhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.deterministic = true;
        config.preferencesFile = env.preferencesFile();
        engine = std::make_unique<kiln::Engine>(config);
        kiln::AppSettings settings;
        settings.mode = kiln::AppMode::Offscreen;
        settings.size = kWindow;
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
        app = std::make_unique<kiln::Application>(settings);
        ASSERT_TRUE(app->attach(*engine));
        ASSERT_EQ(app->mode(), kiln::AppMode::Offscreen);
        ASSERT_TRUE(engine->loadProjectSettings());
        ASSERT_TRUE(engine->loadScene("main"));
        ASSERT_TRUE(stepUntil([this] { return levelReady(); }, 300));
        pause = engine->findObjectOfType<Vantorel::PauseUIController>();
        settingsScreen = engine->findObjectOfType<Vantorel::SettingsUIController>();
        ball = engine->findObjectOfType<OrbelController>();
        ASSERT_TRUE(pause && settingsScreen && ball);
    }

    bool levelReady() const {
        const kiln::SceneObject* black = engine->findObject("Black");
        return engine->getSceneByName("level01") && engine->findObjectOfType<OrbelController>() &&
               (!black || !black->activeInHierarchy());
    }
    bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) app->step();
        return done();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->step();
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void pushApp(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        push(event);
    }
    // A key press and release in one frame, as a phone's back key arrives.
    void pressKey(SDL_Scancode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = code;
            push(event);
        }
        step();
    }
    // `pixels` from the window's bottom-left, as the game counts them.
    static void pushFinger(Uint32 type, SDL_FingerID finger, glm::vec2 pixels) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = kTouchScreen;
        event.tfinger.fingerId = finger;
        event.tfinger.x = pixels.x / static_cast<float>(kWindow.x);
        event.tfinger.y = 1.0f - pixels.y / static_cast<float>(kWindow.y);
        push(event);
    }
    // The mouse events SDL makes up from the first finger (SDL_TOUCH_MOUSEID), in window points
    // from the top-left.
    static void pushTouchMouse(Uint32 type, glm::vec2 pixels) {
        SDL_Event event{};
        event.type = type;
        const int x = static_cast<int>(pixels.x);
        const int y = kWindow.y - static_cast<int>(pixels.y);
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = SDL_TOUCH_MOUSEID;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = SDL_TOUCH_MOUSEID;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    // A finger tap, with the made-up mouse press and release SDL adds to it.
    void tap(glm::vec2 pixels) {
        pushFinger(SDL_FINGERDOWN, 7, pixels);
        pushTouchMouse(SDL_MOUSEBUTTONDOWN, pixels);
        step();
        pushFinger(SDL_FINGERUP, 7, pixels);
        pushTouchMouse(SDL_MOUSEBUTTONUP, pixels);
        step();
    }
    void tap(const kiln::ui::Button& button) {
        kiln::ui::UiSystem::of(*engine).layout();
        const glm::vec4 rect = button.gameObject().getComponent<kiln::ui::RectNode>()->screenRect();
        tap(glm::vec2(rect.x + rect.z / 2, rect.y + rect.w / 2));
    }
    // Open ground: below the main menu's title, above its buttons.
    static glm::vec2 openGround() { return glm::vec2(kWindow) * glm::vec2(0.5f, 0.45f); }

    bool timeRuns() {
        const double before = engine->time().time;
        step();
        return engine->time().time > before;
    }
    PauseUIModel& pauseModel() const {
        return *engine->findObject("PauseUIView")->getComponent<PauseUIView>()->UIModel();
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::Application> app;
    Vantorel::PauseUIController* pause = nullptr;
    Vantorel::SettingsUIController* settingsScreen = nullptr;
    OrbelController* ball = nullptr;
};

TEST_F(PhoneTest, BackgroundPausesAndSavesForegroundResumes) {
    tap(openGround());
    ASSERT_TRUE(pause->CanPause());
    engine->preferences().setInt("settingsMusic", 0);
    std::filesystem::remove(env.preferencesFile());

    pushApp(SDL_APP_WILLENTERBACKGROUND);
    step();
    EXPECT_TRUE(app->paused());
    ASSERT_TRUE(std::filesystem::exists(env.preferencesFile()));
    EXPECT_EQ(kiln::Preferences(env.preferencesFile()).getInt("settingsMusic", 1), 0);
    EXPECT_FALSE(timeRuns());
    // The pause is the platform's: the game's pause screen stays shut.
    EXPECT_FALSE(pause->IsShowing());

    pushApp(SDL_APP_DIDENTERFOREGROUND);
    step();
    EXPECT_FALSE(app->paused());
    EXPECT_TRUE(timeRuns());
}

// The phone's back key and a desktop's Escape do the same.
class BackKeyTest : public PhoneTest, public ::testing::WithParamInterface<SDL_Scancode> {};

TEST_P(BackKeyTest, OpensThePauseScreenDuringPlayAndBacksOutOfScreens) {
    const SDL_Scancode back = GetParam();
    // On the main menu, before the level starts, there is nothing to pause.
    pressKey(back);
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_FALSE(engine->paused());

    tap(openGround());
    pressKey(back);
    ASSERT_TRUE(pause->IsShowing());
    EXPECT_TRUE(engine->pauseHeld(kiln::PauseHold::Game));
    EXPECT_FALSE(timeRuns());

    // A swipe under the pause screen does not reach the ball.
    const glm::vec3 velocity = ball->RigidBody().velocity();
    pushFinger(SDL_FINGERDOWN, 3, {135, 100});
    step();
    for (int k = 1; k <= 4; ++k) {
        pushFinger(SDL_FINGERMOTION, 3, {135, 100 + 40.0f * k});
        step();
    }
    pushFinger(SDL_FINGERUP, 3, {135, 260});
    step();
    EXPECT_EQ(ball->RigidBody().velocity(), velocity);

    // Back again resumes.
    pressKey(back);
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_TRUE(timeRuns());

    // Settings over the pause screen: back closes the settings, then resumes.
    pressKey(back);
    tap(*pauseModel().btnSettings);
    ASSERT_TRUE(settingsScreen->IsShowing());
    pressKey(back);
    EXPECT_FALSE(settingsScreen->IsShowing());
    EXPECT_TRUE(pause->IsShowing());
    EXPECT_FALSE(timeRuns());
    tap(*pauseModel().btnResume);
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_TRUE(timeRuns());

    // Restart from the pause screen: it shuts, time runs for the fade, and the level starts
    // again straight into play, where back pauses it once more.
    pressKey(back);
    tap(*pauseModel().btnRestart);
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_TRUE(GameManager::instance(*engine)->isLeavingLevel());
    EXPECT_TRUE(timeRuns());
    ASSERT_TRUE(
        stepUntil([this] { return !GameManager::instance(*engine)->isLeavingLevel(); }, 300));
    ASSERT_TRUE(stepUntil([this] { return levelReady(); }, 300));
    step();  // the restarted level starts on the frame after its load
    EXPECT_TRUE(pause->CanPause());
    pressKey(back);
    EXPECT_TRUE(pause->IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Keys, BackKeyTest,
                         ::testing::Values(SDL_SCANCODE_AC_BACK, SDL_SCANCODE_ESCAPE),
                         [](const auto& info) {
                             return info.param == SDL_SCANCODE_AC_BACK ? "PhoneBack" : "Escape";
                         });

TEST_F(PhoneTest, NoPauseScreenOnceTheLevelIsDecided) {
    tap(openGround());
    // The glass panel gave up: the post-game screen is on its way and restart is off the table.
    BreakableGlass::onGameOver.raise();
    pressKey(SDL_SCANCODE_AC_BACK);
    EXPECT_FALSE(pause->IsShowing());
    EXPECT_FALSE(engine->paused());
}

TEST_F(PhoneTest, TwoFingersAndTheMadeUpMouseSteerAsOne) {
    SwipeRecorder swipes;
    ClickRecorder clicks;
    Orbel::GestureController::onSwipe.add(&swipes, &SwipeRecorder::OnSwipe);
    ButtonSound::onClicked.add(&clicks, &ClickRecorder::OnClicked);

    // A tap on the main menu's gear, with its made-up mouse press and release, is one click.
    auto* menu = engine->findObject("MainMenuUIView")->getComponent<MainMenuUIView>();
    tap(*menu->UIModel()->btnSettings);
    EXPECT_EQ(clicks.clicks, 1);
    EXPECT_TRUE(settingsScreen->IsShowing());
    pressKey(SDL_SCANCODE_AC_BACK);
    EXPECT_FALSE(settingsScreen->IsShowing());
    swipes.steps.clear();

    // The first finger goes down with SDL's mouse press; a second finger lands elsewhere.
    glm::vec2 first(135, 250);
    glm::vec2 second(60, 400);
    pushFinger(SDL_FINGERDOWN, 1, first);
    pushTouchMouse(SDL_MOUSEBUTTONDOWN, first);
    step();
    pushFinger(SDL_FINGERDOWN, 2, second);
    step();
    // Both move every frame, each far past the swipe threshold; the made-up mouse follows the
    // first finger, off by a point, as SDL rounds it.
    for (int k = 0; k < 5; ++k) {
        first += glm::vec2(0, 24);
        second += glm::vec2(30, -10);
        pushFinger(SDL_FINGERMOTION, 1, first);
        pushTouchMouse(SDL_MOUSEMOTION, first + glm::vec2(1, 1));
        pushFinger(SDL_FINGERMOTION, 2, second);
        step();
    }
    // The first finger lifts; the second goes on moving and steers nothing.
    pushFinger(SDL_FINGERUP, 1, first);
    pushTouchMouse(SDL_MOUSEBUTTONUP, first);
    step();
    for (int k = 0; k < 3; ++k) {
        second += glm::vec2(30, 30);
        pushFinger(SDL_FINGERMOTION, 2, second);
        step();
    }
    pushFinger(SDL_FINGERUP, 2, second);
    step();

    // One step a frame, of the first finger alone: start minus end, up the screen is negative,
    // in the layout's reference pixels.
    const auto* scaler = engine->findObject("UI")->getComponent<kiln::ui::CanvasScaler>();
    const float pixelsPerUnit = scaler->scaleFactorFor(glm::vec2(kWindow));
    ASSERT_EQ(swipes.steps.size(), 5u);
    EXPECT_NEAR(swipes.sum().x, 0.0f, 0.5f);
    EXPECT_NEAR(swipes.sum().y, -5 * 24.0f / pixelsPerUnit, 0.5f);

    Orbel::GestureController::onSwipe.remove(&swipes, &SwipeRecorder::OnSwipe);
    ButtonSound::onClicked.remove(&clicks, &ClickRecorder::OnClicked);
}

}  // namespace
