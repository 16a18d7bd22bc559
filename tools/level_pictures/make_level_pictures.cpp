// orbel_make_level_pictures: draws every level of the main scene's GameManager list offscreen from
// its own scene, seen from above and behind its start down the road, and writes
// <assets>/sprites/levels/<scene>.png, the pictures the level select shows. Run it by hand after
// adding or changing a level; the pictures are kept in git.
//
//   SDL_VIDEODRIVER=offscreen build/release/tools/level_pictures/orbel_make_level_pictures [assets]
#include <cstdio>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "game/core/game_manager.h"
#include "game/level/level.h"
#include "kiln/app/application.h"
#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/render/camera.h"
#include "kiln/render/light.h"

namespace {

// The size of a picture, about the shape of a level button's picture.
constexpr glm::ivec2 kPictureSize{300, 200};
// Where the camera stands from the start, and how far down the road (a share of the way to the
// finish) it looks.
constexpr glm::vec3 kCameraFromStart{0.0f, 9.0f, -7.0f};
constexpr float kLookDownTheRoad = 0.1f;

kiln::EngineConfig configFor(const std::filesystem::path& assets) {
    kiln::EngineConfig config;
    config.assetsRoot = assets;
    // A throw-away preferences file: drawing pictures must not touch the player's progress.
    config.preferencesFile = std::filesystem::temp_directory_path() / "orbel-level-pictures.json";
    return config;
}

// The level scene names of the main scene's GameManager, read before the game starts.
std::vector<std::string> levelSceneNames(const std::filesystem::path& assets) {
    kiln::Engine engine(configFor(assets));
    if (!engine.loadProjectSettings() || !engine.loadScene(engine.project().mainScene)) return {};
    const GameManager* game = engine.findObjectOfType<GameManager>();
    if (!game) return {};
    return game->levelSceneNames();
}

// Draws level `scene` into `file`; false with a line on stderr when it cannot.
bool drawLevel(const std::filesystem::path& assets, const std::string& scene,
               const std::filesystem::path& file) {
    kiln::Engine engine(configFor(assets));
    kiln::AppSettings settings;
    settings.mode = kiln::AppMode::Offscreen;
    settings.size = kPictureSize;
    settings.vsync = false;
    settings.audio = kiln::AudioOutput::Silent;
    settings.haptics = kiln::HapticsOutput::Silent;
    kiln::Application app(settings);
    app.attach(engine);
    if (!app.renderer()) {
        std::fprintf(stderr, "no offscreen GL context: run with SDL_VIDEODRIVER=offscreen\n");
        return false;
    }
    if (!engine.loadProjectSettings() || !engine.loadScene(scene)) {
        std::fprintf(stderr, "%s: the level scene does not load\n", scene.c_str());
        return false;
    }
    const Level* level = engine.findObjectOfType<Level>();
    if (!level || !level->trBallStartingPos || !level->trFinishLine) {
        std::fprintf(stderr, "%s: no Level with a start and a finish line\n", scene.c_str());
        return false;
    }
    const glm::vec3 start = level->trBallStartingPos->position();
    const glm::vec3 finish = level->trFinishLine->position();

    // The sky and the sun of the main scene, which the level scene does not carry.
    kiln::SceneObject& sun = engine.createObject("Sun");
    sun.node().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<kiln::Light>().intensity = 1.1f;
    kiln::SceneObject& eye = engine.createObject("Picture Camera");
    kiln::Camera& camera = eye.addComponent<kiln::Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClipPlane = 500.0f;
    camera.backgroundColor = {0.55f, 0.74f, 0.93f, 1.0f};
    eye.node().setPosition(start + kCameraFromStart);
    eye.node().lookAt(glm::mix(start, finish, kLookDownTheRoad));

    app.step();  // the level's own start-up
    app.requestScreenshot(file);
    app.step();
    if (!std::filesystem::exists(file)) {
        std::fprintf(stderr, "%s: the picture was not written\n", file.c_str());
        return false;
    }
    std::printf("wrote %s\n", file.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = argc > 1 ? argv[1] : ORBEL_ASSETS_DIR;
    registerAllTypes();
    const std::vector<std::string> scenes = levelSceneNames(assets);
    if (scenes.empty()) {
        std::fprintf(stderr, "%s: the main scene lists no levels\n", assets.c_str());
        return 1;
    }
    const std::filesystem::path folder = assets / "sprites" / "levels";
    std::filesystem::create_directories(folder);
    bool allDrawn = true;
    std::set<std::string> drawn;  // a scene listed twice is drawn once
    for (const std::string& scene : scenes) {
        if (!drawn.insert(scene).second) continue;
        allDrawn = drawLevel(assets, scene, folder / (scene + ".png")) && allDrawn;
    }
    return allDrawn ? 0 : 1;
}
