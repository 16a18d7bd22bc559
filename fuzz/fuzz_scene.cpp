// Scene and template files: the input is read as a scene and, written out as a template file, as
// a template. Everything the reader builds is thrown away again; nothing comes to life.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/all_types.h"
#include "fuzz_support.h"
#include "kiln/base/json_fault.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_file.h"
#include "kiln/core/scene_object.h"

namespace {

// An assets folder that is the game's own, seen through links, plus the template being fuzzed.
std::filesystem::path makeAssets() {
    const std::filesystem::path root = fuzz::scratchFolder() / "assets";
    std::filesystem::create_directories(root / "templates");
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::gameAssets())) {
        if (entry.path().filename() == "templates") continue;
        std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(fuzz::gameAssets() / "templates")) {
        std::filesystem::create_symlink(entry.path(), root / "templates" / entry.path().filename());
    }
    return root;
}

kiln::Engine& engine() {
    static kiln::Engine* instance = [] {
        fuzz::silenceLog();
        registerAllTypes();
        kiln::EngineConfig config(makeAssets());
        config.preferencesFile = fuzz::scratchFolder() / "preferences.json";
        auto* e = new kiln::Engine(config);
        e->loadProjectSettings();
        return e;
    }();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiln::Engine& e = engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kiln::JsonParseFault fault;
    const auto json = kiln::parseJson(text, fault);
    if (!json) return 0;

    kiln::SceneFileReader reader(e);
    if (json->contains("objects")) {
        if (auto roots = reader.readSceneJson(*json, "fuzz")) {
            for (kiln::SceneObject* root : *roots) reader.discard(*root);
        }
    }
    if (json->contains("object")) {
        fuzz::writeFile(e.config().assetsRoot / "templates" / "fuzz.json", data, size);
        if (kiln::SceneObject* root = reader.readTemplate("templates/fuzz.json")) {
            reader.discard(*root);
        }
    }
    return 0;
}
