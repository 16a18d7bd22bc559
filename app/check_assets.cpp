#include "app/check_assets.h"

#include <filesystem>
#include <set>

#include "kiln/anim/animation_assets.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_file.h"
#include "kiln/render/render_assets.h"

namespace {

bool isJson(const std::string& path) {
    return path.ends_with(".json");
}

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
    std::vector<std::string>& problems_;
    kiln::LogCapture capture_;
    std::set<std::string> seen_;
};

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
    return check;
}

int runAssetCheck(const kiln::AssetReader& assets, std::ostream& out) {
    const AssetCheck check = checkAssets(assets);
    for (const std::string& problem : check.problems) out << problem << "\n";
    out << "check-assets: " << check.scenes << " scenes, " << check.templates << " templates, "
        << check.materials << " materials, " << check.animations << " animations: ";
    if (check.problems.empty()) {
        out << "no problems\n";
    } else {
        out << check.problems.size() << (check.problems.size() == 1 ? " problem\n" : " problems\n");
    }
    return check.problems.empty() ? 0 : 1;
}
