// orbel: loads the project and its main scene, then runs frames.
#include <filesystem>
#include <iostream>

#include "app/all_types.h"
#include "app/check_assets.h"
#include "app/command_line.h"
#include "app/demo_overlay.h"
#include "kiln/app/application.h"
#include "kiln/app/demo_scene.h"
#include "kiln/assets/project_settings.h"
#include "kiln/audio/audio_system.h"
#include "kiln/core/engine.h"
#include "kiln/core/log.h"
#include "kiln/core/user_data.h"
#include "kiln/haptics/haptics.h"

namespace {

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

int runHeadless(const CommandLine& line) {
    kiln::EngineConfig config;
    config.assetsRoot = line.assetsDir.empty() ? ORBEL_ASSETS_DIR : line.assetsDir;
    config.randomSeed = line.seed;
    kiln::Engine engine(config);
    // No device and no window: the sound and vibrations the game asks for are only journalled.
    engine.addSystem(std::make_unique<kiln::AudioSystem>(
        config.assetsRoot, kiln::AudioSettings{.output = kiln::AudioOutput::Silent}));
    engine.addSystem(std::make_unique<kiln::Haptics>(kiln::HapticsOutput::Silent));
    if (!engine.loadProjectSettings()) return 1;
    const std::string mainScene = line.scene.empty() ? engine.project().mainScene : line.scene;
    if (!engine.loadScene(mainScene)) return 1;
    engine.runFrames(line.frames < 0 ? 1 : line.frames);
    const bool loadsFailed = reportFailedLoads(engine);
    logScenes(engine);
    kiln::log::info("Ran " + std::to_string(engine.time().frameCount) + " frames");
    engine.quit();
    engine.preferences().save();
    return loadsFailed ? 1 : 0;
}

// A window (or, headless with a screenshot, an offscreen frame) showing the game, or the
// engine's demo scene with --demo.
int runWithGraphics(const CommandLine& line) {
    kiln::EngineConfig config;
    config.assetsRoot = line.assetsDir.empty() ? ORBEL_ASSETS_DIR : line.assetsDir;
    config.randomSeed = line.seed;
    // On screen, frames last as long as they really take; offscreen runs are reproducible.
    config.deterministic = line.headless || line.fixedDt;
    kiln::Engine engine(config);
    kiln::AppSettings settings;
    settings.mode = line.headless ? kiln::AppMode::Offscreen : kiln::AppMode::Windowed;
    settings.size = line.size;
    settings.fullscreen = line.fullscreen;
    settings.gl = line.gles ? kiln::GlApi::Es30 : kiln::defaultGlApi();
    if (line.headless) {
        // No one listens or holds the phone: sound and vibrations are only journalled.
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
    }
    settings.frames = line.frames;
    settings.screenshot = line.screenshot;
    kiln::Application app(settings);
    if (!app.attach(engine)) return 1;
    if (!engine.loadProjectSettings()) return 1;
    if (line.demo) {
        kiln::buildDemoScene(engine);
        addDemoOverlay(engine);
    } else if (!engine.loadScene(line.scene.empty() ? engine.project().mainScene : line.scene)) {
        return 1;
    }
    const int result = app.run();
    kiln::log::info("Ran " + std::to_string(engine.time().frameCount) + " frames");
    const bool loadsFailed = line.headless && reportFailedLoads(engine);
    if (line.headless) logScenes(engine);
    engine.quit();
    engine.preferences().save();
    return loadsFailed ? 1 : result;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = parseCommandLine({argv + 1, argv + argc});
    if (!parsed.line) {
        (parsed.exitCode == 0 ? std::cout : std::cerr)
            << (parsed.exitCode == 0 ? "" : "orbel: ") << parsed.text
            << (parsed.exitCode == 0 ? "" : "\n");
        return parsed.exitCode;
    }
    const auto& line = parsed.line;
    kiln::log::setConsoleLevel(line->consoleLevel);
    kiln::log::openFile(kiln::userDataDir() / "orbel.log");
    registerAllTypes();
    if (line->checkAssets) {
        return runAssetCheck(
            kiln::AssetReader(line->assetsDir.empty() ? ORBEL_ASSETS_DIR : line->assetsDir),
            std::cout);
    }
    if (!line->noRender) return runWithGraphics(*line);
    return runHeadless(*line);
}
