#include "app/check_assets.h"

#include <filesystem>
#include <set>

#include "kiln/anim/animation_assets.h"
#include "kiln/audio/audio_system.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_file.h"
#include "kiln/render/render_assets.h"
#include "kiln/ui/font.h"

namespace {

bool isJson(const std::string& path) {
    return path.ends_with(".json");
}

// The folders that hold the game's fonts, pictures, sounds and meshes.
constexpr const char* kMediaFolders[] = {"audio",     "demo",    "fonts",   "meshes",
                                         "resources", "sprites", "textures"};

// Collects the error lines the loaders log while it is alive, each once: a broken template
// named by several scenes is one problem, and the console stays for the check's own lines.
class ProblemLog {
public:
    explicit ProblemLog(std::vector<std::string>& problems) : problems_(problems) {
        kiln::log::setConsoleEnabled(false);
    }
    ~ProblemLog() {
        take();
        kiln::log::setConsoleEnabled(true);
    }
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;

    // Moves the lines logged so far into the problems.
    void take() {
        for (const auto& line : capture_.lines()) {
            // `second` tells whether the text is new. Warnings and repeats are dropped here for
            // good, since the capture is cleared below.
            if (line.level == kiln::LogLevel::Error && seen_.insert(line.text).second) {
                problems_.push_back(line.text);
            }
        }
        capture_.clear();
    }
    // A problem a loader handed back instead of logging.
    void add(const std::string& problem) {
        if (seen_.insert(problem).second) problems_.push_back(problem);
    }

private:
    // Not owned, and still written to by the destructor, so the vector must be declared before the
    // log.
    std::vector<std::string>& problems_;
    kiln::LogCapture capture_;
    std::set<std::string> seen_;
};

// Every font, picture, sound and mesh, each read as the game reads it: a damaged one the scenes
// do not name yet still fails here.
void checkMedia(kiln::Engine& engine, AssetCheck& check, ProblemLog& log) {
    const kiln::AssetReader& assets = engine.assets();
    kiln::RenderAssets& render = kiln::RenderAssets::of(engine);
    kiln::AudioSettings silent;
    silent.output = kiln::AudioOutput::Silent;
    kiln::AudioSystem audio(assets, silent);  // logs a sound it cannot play, naming it
    for (const char* folder : kMediaFolders) {
        for (const std::string& path : assets.files(folder)) {
            std::string error;
            if (path.ends_with(".ttf")) {
                ++check.fonts;
                if (!kiln::ui::Font::fromAssets(assets, path, error)) log.add(error);
            } else if (path.ends_with(".png")) {
                ++check.pictures;
                if (!render.texture(path, error)) log.add(error);
            } else if (path.ends_with(".wav")) {
                ++check.sounds;
                audio.playSound(path);
            } else if (path.ends_with(".obj")) {
                ++check.meshes;
                if (!render.mesh(path, error)) log.add(error);
            }
        }
    }
    log.take();
}

}  // namespace

AssetCheck checkAssets(const kiln::AssetReader& assets) {
    AssetCheck check;
    ProblemLog log(check.problems);
    kiln::EngineConfig config;
    config.assets = assets;
    kiln::Engine engine(config);
    engine.loadProjectSettings();
    log.take();

    kiln::SceneFileReader reader(engine);
    for (const std::string& path : assets.files("scenes")) {
        if (!isJson(path)) continue;
        ++check.scenes;
        // A scene is named by its path below scenes/, without ".json".
        const std::string name = std::filesystem::path(path)
                                     .lexically_relative("scenes")
                                     .replace_extension()
                                     .generic_string();
        if (auto roots = reader.readScene(name)) {
            for (kiln::SceneObject* root : *roots) reader.discard(*root);
        }
        log.take();
    }
    for (const std::string& path : assets.files("templates")) {
        if (!isJson(path)) continue;
        ++check.templates;
        engine.loadTemplate(path);
        log.take();
    }
    kiln::RenderAssets& render = kiln::RenderAssets::of(engine);
    for (const std::string& path : assets.files("materials")) {
        if (!isJson(path)) continue;
        ++check.materials;
        std::string error;
        if (!render.material(path, error)) log.add(error);
    }
    for (const std::string& path : assets.files("animations")) {
        if (!isJson(path)) continue;
        ++check.animations;
        std::vector<std::string> errors;
        kiln::AnimationAssets::of(engine).controller(path, errors);
        for (const std::string& error : errors) log.add(error);
    }
    checkMedia(engine, check, log);
    return check;
}

int runAssetCheck(const kiln::AssetReader& assets, std::ostream& out) {
    const AssetCheck check = checkAssets(assets);
    for (const std::string& problem : check.problems) out << problem << "\n";
    out << "check-assets: " << check.scenes << " scenes, " << check.templates << " templates, "
        << check.materials << " materials, " << check.animations << " animations, " << check.fonts
        << " fonts, " << check.pictures << " pictures, " << check.sounds << " sounds, "
        << check.meshes << " meshes: ";
    if (check.problems.empty()) {
        out << "no problems\n";
    } else {
        out << check.problems.size() << (check.problems.size() == 1 ? " problem\n" : " problems\n");
    }
    return check.problems.empty() ? 0 : 1;
}
