// orbel: loads the project and its main scene, then runs frames.
#include <iostream>

#include "app/command_line.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/log.h"
#include "kiln/core/user_data.h"

namespace {

int countObjects(const kiln::SceneNode& node) {
    int count = 1;
    for (const kiln::SceneNode* child : node.children()) count += countObjects(*child);
    return count;
}

int runHeadless(const CommandLine& line) {
    kiln::EngineConfig config;
    config.assetsRoot = line.assetsDir.empty() ? ORBEL_ASSETS_DIR : line.assetsDir;
    config.randomSeed = line.seed;
    kiln::Engine engine(config);
    if (!engine.loadProjectSettings()) return 1;
    const std::string mainScene = engine.project().mainScene;
    if (!engine.LoadScene(mainScene)) return 1;
    engine.runFrames(line.frames < 0 ? 1 : line.frames);

    for (const kiln::Scene* scene : engine.loadedScenes()) {
        int objects = 0;
        for (const kiln::SceneNode* root : scene->roots()) objects += countObjects(*root);
        kiln::log::info("Scene '" + scene->name() + "': " + std::to_string(objects) + " objects");
    }
    kiln::log::info("Ran " + std::to_string(engine.time().frameCount) + " frames");
    engine.quit();
    engine.preferences().save();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto line = parseCommandLine({argv + 1, argv + argc}, error);
    if (!line) {
        std::cerr << "orbel: " << error << "\n" << kUsage;
        return 2;
    }
    if (line->help) {
        std::cout << kUsage;
        return 0;
    }
    kiln::log::setConsoleLevel(line->consoleLevel);
    kiln::log::openFile(kiln::userDataDir() / "orbel.log");
    return runHeadless(*line);
}
