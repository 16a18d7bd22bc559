/*
 * Drives the application from settings to finished frames and checks what it leaves behind: PNG
 * files, log lines, saved preferences and the engine's clock. In the application tests an Engine
 * is built first, an Application is made from AppSettings and attached to it, and frames then come
 * from run(), which returns once the set number is done, or from step(), one at a time. Pauses
 * reach the application by a direct setPaused call or as SDL events pushed into the queue, which
 * the next step takes out. The last test opens a window by itself, without an application.
 */
#include "kiln/app/application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "kiln/app/demo_scene.h"
#include "kiln/app/window.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/render_system.h"
#include "kiln/render/renderer.h"
#include "kiln/render/texture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

// The assets folder is fixed when the tests are built, by a macro. Tests that look at the saved
// preferences put a file name of their own in place of this one.
EngineConfig config() {
    EngineConfig c;
    c.assetsRoot = ORBEL_ASSETS_DIR;
    c.preferencesFile = test::testFile("preferences.json");
    return c;
}

TEST(Application, OffscreenRunWritesTheLastFrame) {
    const auto shot = test::testFile("demo.png");
    // A picture left by an earlier run would let the checks below pass even if this run wrote
    // nothing.
    std::filesystem::remove(shot);
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::Offscreen;
    settings.size = {320, 180};
    settings.frames = 3;
    settings.screenshot = shot;
    Application app(settings);
    app.attach(engine);
    // Fatal checks: without a renderer there is no picture, and the checks that follow would mean
    // nothing.
    ASSERT_EQ(app.mode(), AppMode::Offscreen);
    ASSERT_NE(app.renderer(), nullptr);
    buildDemoScene(engine);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(engine.time().frameCount, 3u);
    const auto picture = Texture::loadPng(shot);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 180);
    // The demo's sky at the top, something else (the floor) at the bottom.
    const glm::u8vec4 sky = picture->texel(5, 175);
    // Texel rows count from the bottom: of 180 rows, 175 lies near the top edge and 5 near the
    // bottom one.
    const glm::u8vec4 floor = picture->texel(160, 5);
    // Only the order of two channels is compared, so the exact shades of sky and floor may change
    // without failing the test.
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(floor.r, floor.b);
    EXPECT_GT(app.renderSystem()->stats().drawCalls, 5);
}

TEST(Application, NoGraphicsRunsTheSceneWithoutGl) {
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::NoGraphics;
    settings.frames = 5;
    Application app(settings);
    app.attach(engine);
    EXPECT_EQ(app.window(), nullptr);
    EXPECT_EQ(app.renderer(), nullptr);
    buildDemoScene(engine);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(engine.time().frameCount, 5u);
    // Nothing is drawn, so the scene is not walked for a picture: no renderer comes into view.
    const auto renderers = engine.findObjectsOfType<MeshRenderer>();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(renderers.empty());
    for (const MeshRenderer* renderer : renderers) EXPECT_FALSE(renderer->isVisible());
    // The render system is there even without a renderer; it is its draw list that stays empty.
    EXPECT_TRUE(app.renderSystem()->drawList().items().empty());
}

// A replay or the autopilot in place of the player: called at the start of every frame with the
// frame's number, before the input state is read; each step's time is measured.
TEST(Application, AnInputSourceFeedsEveryFrameAndEachStepIsTimed) {
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::Offscreen;
    settings.size = {64, 64};
    Application app(settings);
    app.attach(engine);
    buildDemoScene(engine);
    std::vector<std::uint64_t> fed;
    // Space is pushed as down in frame 2 and as up in the other frames, so the source itself also
    // lets go of the key in frame 3.
    app.setInputSource([&fed](Input& input, std::uint64_t frame) {
        fed.push_back(frame);
        input.pushKey(Key::Space, frame == 2);
    });
    std::vector<bool> spaceHeld;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app.step());
        // Read after the step, so this is the key as that same frame saw it.
        spaceHeld.push_back(engine.input().getKey(Key::Space));
        EXPECT_GT(app.lastFrameCpuSeconds(), 0.0);
    }
    // Frame numbers start at 1, not 0.
    EXPECT_EQ(fed, (std::vector<std::uint64_t>{1, 2, 3}));
    // Were the source called after the input state is read, the press pushed in frame 2 would show
    // one frame late, as false, false, true.
    EXPECT_EQ(spaceHeld, (std::vector<bool>{false, true, false}));
}

TEST(Application, AWindowWithNoDisplayToShowItIsRefusedInOneLine) {
    // These variables decide which display and video driver SDL tries. They have to be in place
    // before attach, where the window is opened.
    const test::ScopedEnv display("DISPLAY", ":12345");
    const test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const test::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::Windowed;
    Application app(settings);
    // Started just before attach, so the one error counted below comes from the refused window.
    LogCapture capture;
    EXPECT_FALSE(app.attach(engine));
    ASSERT_EQ(capture.countLevel(LogLevel::Error), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(app.window(), nullptr);
}

TEST(Application, AScreenshotWithoutGraphicsIsAnError) {
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::NoGraphics;
    settings.frames = 1;
    settings.screenshot = test::testFile("none.png");
    Application app(settings);
    app.attach(engine);
    // Started after attach: the message has to come from run(), which also turns it into the exit
    // code 1.
    LogCapture capture;
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(capture.countContaining("running without graphics"), 1u);
}

TEST(Application, PausingStopsGameTimeAndSavesPreferences) {
    const auto file = test::testFile("paused_preferences.json");
    std::filesystem::remove(file);
    EngineConfig c = config();
    c.preferencesFile = file;
    Engine engine(c);
    AppSettings settings;
    settings.mode = AppMode::NoGraphics;
    Application app(settings);
    app.attach(engine);
    engine.preferences().setInt("currentLevel", 3);
    // Neither 0 nor 1, so a pause that worked by overwriting the scale and putting back 1 would be
    // caught below.
    engine.time().timeScale = 0.5f;
    app.setPaused(PauseHold::Focus, true);
    EXPECT_TRUE(app.paused());
    // Looked for before any step: the save belongs to the pause itself and does not wait for the
    // next frame.
    EXPECT_TRUE(std::filesystem::exists(file));
    const double before = engine.time().time;
    // A paused application still steps; the exact comparison below shows that no game time at all
    // passes in it.
    app.step();
    EXPECT_EQ(engine.time().time, before);
    app.setPaused(PauseHold::Focus, false);
    // The game's own time scale is kept through the pause.
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    app.step();
    EXPECT_GT(engine.time().time, before);
}

TEST(Application, EachPauseHoldIsReleasedOnItsOwn) {
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::NoGraphics;
    settings.audio = AudioOutput::Silent;
    Application app(settings);
    app.attach(engine);
    auto* audio = engine.system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Not a pure question: each call runs one more frame and reports whether game time grew in it.
    auto timeMoves = [&] {
        const double before = engine.time().time;
        app.step();
        return engine.time().time > before;
    };

    // Background, then focus lost; coming to the foreground still leaves the focus away.
    app.setPaused(PauseHold::Background, true);
    // Two holds are now on at once. With a single paused flag, releasing Background on the next
    // line would resume the game while the focus is still away.
    app.setPaused(PauseHold::Focus, true);
    app.setPaused(PauseHold::Background, false);
    EXPECT_TRUE(app.paused());
    EXPECT_TRUE(audio->paused());
    EXPECT_FALSE(timeMoves());
    app.setPaused(PauseHold::Focus, false);
    EXPECT_FALSE(app.paused());
    EXPECT_FALSE(audio->paused());
    EXPECT_TRUE(timeMoves());

    // The game's own pause (its pause screen) is not the platform's: the app coming back leaves
    // it held, and it does not hold the sound.
    engine.setPauseHold(PauseHold::Game, true);
    app.setPaused(PauseHold::Focus, true);
    app.setPaused(PauseHold::Focus, false);
    // paused() tells of the platform's holds, so it is false here although game time stands still
    // under the game's hold.
    EXPECT_FALSE(app.paused());
    EXPECT_FALSE(audio->paused());
    EXPECT_FALSE(timeMoves());
    engine.setPauseHold(PauseHold::Game, false);
    EXPECT_TRUE(timeMoves());
}

TEST(Application, ItAddsAudioAndHapticsAndHoldsTheSoundWhilePaused) {
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::NoGraphics;
    settings.audio = AudioOutput::Silent;
    settings.haptics = HapticsOutput::Silent;
    Application app(settings);
    app.attach(engine);
    auto* audio = engine.system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Nothing in the test adds these two systems to the engine; attach does.
    ASSERT_NE(engine.system<Haptics>(), nullptr);
    app.setPaused(PauseHold::Focus, true);
    EXPECT_TRUE(audio->paused());
    app.setPaused(PauseHold::Focus, false);
    EXPECT_FALSE(audio->paused());
}

// Counts the low-memory calls it gets and says it dropped two things each time.
struct MemoryProbe : Component {
    int calls = 0;
    // The returned number is what the application adds up for its log line, read back in the
    // low-memory test as "dropped 2".
    int OnLowMemory() override {
        ++calls;
        return 2;
    }
};

// The phone's lifecycle through SDL's own queue, as a phone's SDL delivers it.
class ApplicationLifecycle : public ::testing::Test {
protected:
    // The old preferences file goes first, so a file found later was written by the test. A fatal
    // failure in here keeps the test body from running.
    void SetUp() override {
        std::filesystem::remove(file);
        EngineConfig c = config();
        c.preferencesFile = file;
        engine = std::make_unique<Engine>(c);
        AppSettings settings;
        settings.mode = AppMode::Offscreen;
        settings.size = {64, 48};
        settings.audio = AudioOutput::Silent;
        app = std::make_unique<Application>(settings);
        ASSERT_TRUE(app->attach(*engine));
        ASSERT_EQ(app->mode(), AppMode::Offscreen);
    }
    static void push(Uint32 type) {
        // Zeroed because these lifecycle events carry nothing but their type.
        SDL_Event event{};
        event.type = type;
        // SDL gives 1 for a queued event, 0 for one that was filtered out and a negative number on
        // failure. A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    const std::filesystem::path file = test::testFile("lifecycle_preferences.json");
    // Declared before app, so it is destroyed after it: the application never outlives the engine
    // it is attached to.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Application> app;
};

TEST_F(ApplicationLifecycle, BackgroundPausesAndSavesForegroundResumes) {
    engine->preferences().setInt("currentMoney", 120);
    EXPECT_TRUE(app->step());
    push(SDL_APP_WILLENTERBACKGROUND);
    // The event waits in the queue until this step, which pauses and saves before it returns.
    EXPECT_TRUE(app->step());
    EXPECT_TRUE(app->paused());
    EXPECT_TRUE(engine->system<AudioSystem>()->paused());
    ASSERT_TRUE(std::filesystem::exists(file));
    // A second Preferences object reads the file anew, so this checks the disk and not the
    // engine's copy in memory.
    EXPECT_EQ(Preferences(file).getInt("currentMoney"), 120);
    const double before = engine->time().time;
    EXPECT_TRUE(app->step());
    EXPECT_EQ(engine->time().time, before);

    push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(app->step());
    EXPECT_FALSE(app->paused());
    // Time is compared after one more full step, not after the one that took in the resume event.
    EXPECT_TRUE(app->step());
    EXPECT_GT(engine->time().time, before);
}

TEST_F(ApplicationLifecycle, TerminatingSavesAndStops) {
    engine->preferences().setInt("currentLevel", 7);
    push(SDL_APP_TERMINATING);
    // False tells the caller to stop stepping; the preferences are already saved by then.
    EXPECT_FALSE(app->step());
    EXPECT_EQ(Preferences(file).getInt("currentLevel"), 7);
}

TEST_F(ApplicationLifecycle, LowMemoryAsksEveryComponentInOneLine) {
    auto& probe = engine->createObject("Probe").addComponent<MemoryProbe>();
    LogCapture capture;
    push(SDL_APP_LOWMEMORY);
    EXPECT_TRUE(app->step());
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(capture.countContaining("low on memory"), 1u);
    // The space after the 2 keeps a number such as 20 from matching.
    EXPECT_EQ(capture.countContaining("dropped 2 "), 1u)
        << ::testing::PrintToString(capture.texts());
}

TEST(Application, ScreenshotOnDemand) {
    const auto shot = test::testFile("on_demand.png");
    std::filesystem::remove(shot);
    Engine engine(config());
    AppSettings settings;
    settings.mode = AppMode::Offscreen;
    settings.size = {64, 48};
    Application app(settings);
    app.attach(engine);
    app.step();
    // A step with no request pending writes no picture, so the file found at the end comes from
    // the request.
    EXPECT_FALSE(std::filesystem::exists(shot));
    app.requestScreenshot(shot);
    app.step();
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(Window, OffscreenReportsItsSize) {
    WindowSettings settings;
    settings.mode = WindowMode::Offscreen;
    settings.size = {200, 100};
    auto window = Window::open(settings);
    ASSERT_NE(window, nullptr);
    // The drawable size is the size asked for, with no scaling between the two.
    EXPECT_EQ(window->drawableSize(), glm::ivec2(200, 100));
    EXPECT_FALSE(window->fullscreen());
    window->toggleFullscreen();  // offscreen windows stay as they are
    EXPECT_FALSE(window->fullscreen());
    EXPECT_NE(window->glDescription().find("Core"), std::string::npos);
}

}  // namespace
}  // namespace kiln
