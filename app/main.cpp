// orbel: loads the project and its main scene, then runs frames until the player closes the
// window or the command line's limits are met.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "app/all_types.h"
#include "app/autoplay.h"
#include "app/check_assets.h"
#include "app/command_line.h"
#include "app/demo_overlay.h"
#include "app/run_report.h"
#include "app/stop_signals.h"
#include "game/core/player_data.h"
#include "kiln/app/application.h"
#include "kiln/app/demo_scene.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/base/user_data.h"
#include "kiln/core/engine.h"
#include "kiln/input/input_recording.h"

namespace {

// Exit codes besides 0 (done) and 1 (the run failed); 2, a bad argument, comes from the parser.
// A window was asked for and no display could show one: play.sh runs offscreen instead.
constexpr int kExitNoDisplay = 3;
// What the player won or changed could not all be saved; the error lines say why.
constexpr int kExitNotSaved = 4;

int countObjects(const kiln::SceneNode& node) {
    int count = 1;
    for (const kiln::SceneNode* child : node.children()) count += countObjects(*child);
    return count;
}

void logScenes(const kiln::Engine& engine) {
    for (const kiln::Scene* scene : engine.loadedScenes()) {
        int objects = 0;
        for (const kiln::SceneNode* root : scene->roots()) objects += countObjects(*root);
        kiln::log::info("Scene '" + scene->name() + "': " + std::to_string(objects) + " objects");
    }
}

// A run in which a level failed to load did not do what was asked, even if it went on.
bool reportFailedLoads(const kiln::Engine& engine) {
    if (engine.failedSceneLoads() == 0) return false;
    kiln::log::error(std::to_string(engine.failedSceneLoads()) +
                     " scene load(s) failed during the run");
    return true;
}

// --data-dir: made if missing, and from now on where the preferences, analytics and log go.
bool useDataDir(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (!ec) std::filesystem::create_directories(absolute, ec);
    if (ec) {
        std::cerr << "orbel: --data-dir " << dir << ": " << ec.message() << "\n";
        return false;
    }
    kiln::setUserDataDir(absolute);
    return true;
}

kiln::AppSettings appSettings(const CommandLine& line) {
    kiln::AppSettings settings;
    settings.mode = line.noRender   ? kiln::AppMode::NoGraphics
                    : line.headless ? kiln::AppMode::Offscreen
                                    : kiln::AppMode::Windowed;
    settings.size = line.size;
    settings.fullscreen = line.fullscreen;
    settings.gl = line.gles ? kiln::GlApi::Es30 : kiln::defaultGlApi();
    // Waiting for the screen would hold back a run meant to go as fast as it can.
    settings.vsync = !line.fixedDt;
    settings.frames = line.frames;
    if (line.windowless()) {
        // No one listens or holds the phone: sound and vibrations are only journalled.
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
    }
    return settings;
}

// Who plays: the window's player, a replayed recording or the autopilot.
struct Players {
    std::unique_ptr<kiln::InputReplay> replay;
    InputSource source;
};

std::optional<Players> choosePlayers(const CommandLine& line, kiln::Engine& engine) {
    Players players;
    if (!line.replayFile.empty()) {
        std::string error;
        auto recording = kiln::readInputRecording(line.replayFile, error);
        if (!recording) {
            kiln::log::error("--replay: " + error);
            return std::nullopt;
        }
        players.replay = std::make_unique<kiln::InputReplay>(std::move(*recording));
        // What the recorded run had before its first frame (its screen size) is there from the
        // start here too, for the scenes about to load.
        players.replay->pump(engine.input(), 0);
        players.source = [replay = players.replay.get()](kiln::Input& input, std::uint64_t frame) {
            replay->pump(input, frame);
        };
    } else if (line.autoplay) {
        players.source = makeAutoplayInput(engine, line.autoplayGates);
        if (!players.source) return std::nullopt;
    }
    return players;
}

// Frames until the app stops (window closed, quit, --frames), --levels levels have ended (or a
// level could not load), a replayed recording is over or a signal asks to stop; screenshots on
// the way and of the last frame.
int runFrames(const CommandLine& line, kiln::Application& app, kiln::Engine& engine,
              RunReport& report, const kiln::InputReplay* replay) {
    if (line.frames == 0) return 0;
    double nextShotTime = 0.0;
    int shotsTaken = 0;
    const float frameSeconds = engine.config().frameDuration;
    bool lastFrameShot = false;
    while (true) {
        const std::uint64_t frame = engine.time().frameCount + 1;
        if (line.screenshotEvery > 0 && engine.time().time + frameSeconds >= nextShotTime) {
            char name[32];
            std::snprintf(name, sizeof name, "shot-%04d.png", ++shotsTaken);
            app.requestScreenshot(std::filesystem::path(line.screenshotDir) / name);
            nextShotTime += line.screenshotEvery;
        }
        lastFrameShot = line.frames > 0 && static_cast<std::uint64_t>(line.frames) == frame;
        if (lastFrameShot && !line.screenshot.empty()) app.requestScreenshot(line.screenshot);
        const bool levelFailed = engine.failedSceneLoads() > 0;
        const bool goOn = app.step();
        report.addFrameTime(app.lastFrameCpuSeconds());
        if (!goOn || stopSignal() != 0) break;
        if (line.levels > 0 && report.levelsEnded() >= line.levels) break;
        // A level that cannot load brings up the load error screen in the frame after, and the
        // screen waits for the player: the levels asked for would never end.
        if (line.levels > 0 && levelFailed) break;
        if (replay && replay->finished(engine.time().frameCount)) break;
    }
    // Stopped by something else than the frame count: the picture of one more frame.
    if (!lastFrameShot && !line.screenshot.empty()) {
        app.requestScreenshot(line.screenshot);
        app.step();
        report.addFrameTime(app.lastFrameCpuSeconds());
    }
    return app.screenshotFailed() ? 1 : 0;
}

int runGame(const CommandLine& line) {
    kiln::EngineConfig config;
    config.assetsRoot = line.assetsDir.empty() ? ORBEL_ASSETS_DIR : line.assetsDir;
    config.randomSeed = line.seed;
    // On screen frames last as long as they really take, unless asked otherwise; runs with no
    // window are reproducible.
    config.deterministic = line.windowless() || line.fixedDt;
    kiln::Engine engine(config);
    engine.preferences().shareWithOtherCopies();
    kiln::Application app(appSettings(line));
    if (!app.attach(engine)) return kExitNoDisplay;
    if (!engine.loadProjectSettings()) return 1;

    std::optional<Players> players = choosePlayers(line, engine);
    if (!players) return 1;
    if (players->source) app.setInputSource(players->source);
    std::optional<kiln::InputRecorder> recorder;
    if (!line.recordFile.empty()) {
        if (!config.deterministic) {
            kiln::log::warning(
                "--record: frames in a window last as long as they take, so a replay will not "
                "repeat this run exactly; add --fixed-dt for one that does");
        }
        recorder.emplace(engine.input(), [&engine] { return engine.time().frameCount; });
    }
    RunReport report(engine);

    if (line.demo) {
        kiln::buildDemoScene(engine);
        addDemoOverlay(engine);
    } else {
        if (line.startLevel > 0) PlayerData::SaveLevelReached(line.startLevel - 1);
        if (!engine.loadScene(line.scene.empty() ? engine.project().mainScene : line.scene)) {
            return 1;
        }
    }
    int result = runFrames(line, app, engine, report, players->replay.get());

    kiln::log::info("Ran " + std::to_string(engine.time().frameCount) + " frames");
    if (stopSignal() != 0) kiln::log::info("Stopped by signal " + std::to_string(stopSignal()));
    if (line.windowless()) logScenes(engine);
    if ((line.windowless() || line.levels > 0) && reportFailedLoads(engine)) result = 1;
    engine.quit();
    kiln::Preferences& preferences = engine.preferences();
    const bool saved = preferences.save();
    if (!saved) {
        kiln::log::error("This run's progress and settings are not all saved: " +
                         preferences.saveError());
        report.setSaveError(preferences.saveError());
    }
    std::string error;
    if (recorder && !kiln::writeInputRecording(recorder->recording(), line.recordFile, error)) {
        kiln::log::error("--record: " + error);
        result = 1;
    }
    if (!line.reportFile.empty() && !report.write(line.reportFile, error)) {
        kiln::log::error("--report: " + error);
        result = 1;
    }
    if (!saved) return kExitNotSaved;
    if (result == 0 && stopSignal() != 0) return 128 + stopSignal();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = parseCommandLine({argv + 1, argv + argc});
    if (!parsed.line) {
        if (parsed.exitCode == 0) {
            std::cout << parsed.text;
        } else {
            std::cerr << "orbel: " << parsed.text << "\n";
        }
        return parsed.exitCode;
    }
    const CommandLine& line = *parsed.line;
    catchStopSignals();
    if (!line.dataDir.empty() && !useDataDir(line.dataDir)) return 1;
    kiln::log::setConsoleLevel(line.consoleLevel);
    kiln::log::openFile(kiln::userDataDir() / "orbel.log");
    registerAllTypes();
    if (line.checkAssets) {
        return runAssetCheck(
            kiln::AssetReader(line.assetsDir.empty() ? ORBEL_ASSETS_DIR : line.assetsDir),
            std::cout);
    }
    return runGame(line);
}
