// An assets folder for tests that read scene and template files: a throw-away folder with a
// scenes folder and a project.json naming the game's own physics layers, read from
// assets/project.json so that tests name the same layers the game has.
#pragma once

#include <stdexcept>
#include <string>

#include "kiln/assets/asset_reader.h"
#include "kiln/assets/project_settings.h"
#include "support/temp_dir.h"

namespace kiln::test {

// The game's layers as assets/project.json lists them, as a JSON array ("[\"Default\", ...]"),
// so tests name the same layers the game has.
inline std::string projectLayers() {
    const auto settings = ProjectSettings::load(AssetReader(ORBEL_ASSETS_DIR));
    if (!settings) throw std::runtime_error("assets/project.json cannot be read");
    std::string list;
    for (const std::string& name : settings->layers()) {
        list += (list.empty() ? "\"" : ", \"") + name + "\"";
    }
    return "[" + list + "]";
}

// An assets folder with a project.json naming the game's physics layers, and a scenes folder.
class TempAssets : public TempDir {
public:
    TempAssets() {
        std::filesystem::create_directories(path() / "scenes");
        write("project.json", "{\"layers\": " + projectLayers() + "}");
    }
    const std::filesystem::path& root() const { return path(); }
};

}  // namespace kiln::test
